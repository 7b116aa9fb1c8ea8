// The four reporting operations (see errors.h).
#include "core/errors.h"

#include "codepage/cp1251.h"
#include "core/locations.h"
#include "core/vocabulary.h"
#include "platform/platform.h"

namespace tivar {

int errorChecking = 1;
unsigned reportCount = 0;
void (*printReportPlace)(const std::string& path, unsigned line, const std::string& message) = nullptr;
void (*reportSink)(const std::string& path, unsigned line, const std::string& message) = nullptr;

namespace {

// Counts the report; false when it is not shown (reports switched off, or
// a follow-on of the Sentence's first report; a report that memory ran
// short is never one). `at` gets its place.
bool reportingOn(ReportPlace& at, bool always = false) {
    ++reportCount;
    if ((errorChecking & 0xFF) == 0) return false;
    at = placeOfReport();
    return at.shown || always;
}

constexpr int kOutOfMemory = 5;

// Whether a report of our own text says that memory ran short (they all
// name it: «Невозможно выделить память …», «Недостаточно памяти»): it is
// shown also as a follow-on.
bool aboutMemory(const std::string& text) {
    static const std::string word = cp("памят");
    return text.find(word) != std::string::npos;
}

std::string question() {
    return languageMode == kEnglish ? "\nContinue program?" : cp("\nПродолжить выполнение программы?");
}

std::string questionWithDetail() {
    return languageMode == kEnglish ? "\nContinue program? \nAdditional information:"
                                    : cp("\nПродолжить выполнение программы? \nДополнительная информация:  ");
}

// The message on one line, for the console: its line breaks become blanks.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

int show(const ReportPlace& at, const std::string& message, const std::string& said) {
    // Once "No" has been answered the program is ending: no further boxes.
    if (reportSink) {
        reportSink(at.path, at.number, said);
        reportShown();
        return rc::kNone;
    }
    if (platform::quitPosted()) return rc::kNone;
    if (printReportPlace && !at.path.empty() && at.number > 0) printReportPlace(at.path, at.number, oneLine(said));
    bool yes = platform::showErrorBox(cp("ТИВАР-5"), message);
    reportShown();
    if (!yes) platform::postQuit(0);
    return rc::kNone;
}

std::string shortenedDetail(const std::string& detail, std::size_t fixed) {
    if (fixed + detail.size() <= kMessageLimit) return detail;
    std::size_t room = fixed < kMessageLimit ? kMessageLimit - fixed : 0;
    return room > 3 ? detail.substr(0, room - 3) + "..." : detail.substr(0, room);
}

}  // namespace

std::string buildReportMessage(const std::string& head, const std::string& question, const std::string& detail) {
    return head + shortenedDetail(detail, head.size() + question.size()) + question;
}

std::string buildLocatedMessage(const std::string& head, const std::string& detail, const std::string& location,
                                const std::string& question, bool detailLast) {
    std::size_t fixed = head.size() + question.size();
    std::string place = location.empty() ? std::string() : "\n" + location;
    // The location gives way before the message and the question, the
    // detail before the location.
    if (fixed + place.size() > kMessageLimit) place.clear();
    std::string shown = shortenedDetail(detail, fixed + place.size());
    return detailLast ? head + place + question + shown : head + shown + place + question;
}

int reportError(int n) {
    ReportPlace at;
    if (!reportingOn(at, n == kOutOfMemory)) return rc::kNone;
    return show(at, buildLocatedMessage(errorText(n), "", at.line, question(), false), errorText(n));
}

int reportText(const std::string& text) {
    ReportPlace at;
    if (!reportingOn(at, aboutMemory(text))) return rc::kNone;
    std::string shown = inProgramLanguage(text), q = question();
    // A text of our own that is too long loses its end, never the question.
    if (shown.size() + q.size() > kMessageLimit) return show(at, buildReportMessage("", q, shown), shown);
    return show(at, buildLocatedMessage(shown, "", at.line, q, false), shown);
}

int reportTextWithDetail(const std::string& text, const std::string& detail) {
    ReportPlace at;
    if (!reportingOn(at, aboutMemory(text))) return rc::kNone;
    std::string q = question();
    std::string shown = inProgramLanguage(text);
    std::string head = shown.size() + q.size() > kMessageLimit ? shown.substr(0, kMessageLimit - q.size()) : shown;
    return show(at, buildLocatedMessage(head, detail, at.line, q, false), shown + detail);
}

int reportErrorWithDetail(int n, const std::string& detail) {
    ReportPlace at;
    if (!reportingOn(at, n == kOutOfMemory)) return rc::kNone;
    // The detail comes after the additional-information suffix.
    return show(at, buildLocatedMessage(errorText(n), detail, at.line, questionWithDetail(), true),
                errorText(n) + " " + detail);
}

}  // namespace tivar
