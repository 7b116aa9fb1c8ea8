// The four reporting operations (see errors.h).
#include "core/errors.h"

#include "codepage/cp1251.h"
#include "core/vocabulary.h"
#include "platform/platform.h"

namespace tivar {

int errorChecking = 1;
unsigned reportCount = 0;

namespace {

bool reportingOn() {
    ++reportCount;
    return (errorChecking & 0xFF) != 0;
}

std::string question() {
    return languageMode == kEnglish ? "\nContinue program?" : cp("\nПродолжить выполнение программы?");
}

std::string questionWithDetail() {
    return languageMode == kEnglish ? "\nContinue program? \nAdditional information:"
                                    : cp("\nПродолжить выполнение программы? \nДополнительная информация:  ");
}

int show(const std::string& message) {
    // Once "No" has been answered the program is ending: no further boxes.
    if (platform::quitPosted()) return rc::kNone;
    if (!platform::showErrorBox(cp("ТИВАР-5"), message)) platform::postQuit(0);
    return rc::kNone;
}

}  // namespace

std::string buildReportMessage(const std::string& head, const std::string& question,
                               const std::string& detail) {
    std::size_t fixed = head.size() + question.size();
    std::string shown = detail;
    if (fixed + shown.size() > kMessageLimit) {
        std::size_t room = fixed < kMessageLimit ? kMessageLimit - fixed : 0;
        shown = room > 3 ? shown.substr(0, room - 3) + "..." : shown.substr(0, room);
    }
    return head + shown + question;
}

int reportError(int n) {
    if (!reportingOn()) return rc::kNone;
    return show(buildReportMessage(errorText(n), question(), ""));
}

int reportText(const std::string& text) {
    if (!reportingOn()) return rc::kNone;
    // A text of our own that is too long loses its end, never the question.
    return show(buildReportMessage("", question(), inProgramLanguage(text)));
}

int reportTextWithDetail(const std::string& text, const std::string& detail) {
    if (!reportingOn()) return rc::kNone;
    std::string q = question();
    std::string shown = inProgramLanguage(text);
    std::string head = shown.size() + q.size() > kMessageLimit ? shown.substr(0, kMessageLimit - q.size()) : shown;
    return show(buildReportMessage(head, q, detail));
}

int reportErrorWithDetail(int n, const std::string& detail) {
    if (!reportingOn()) return rc::kNone;
    // The detail comes after the additional-information suffix.
    std::string head = errorText(n) + questionWithDetail();
    return show(buildReportMessage(head, "", detail));
}

}  // namespace tivar
