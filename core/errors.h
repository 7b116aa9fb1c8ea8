// Error reporting: every failure of the interpreter, the library and the
// modules is shown through these four operations in a task-modal Yes/No box
// titled "ТИВАР-5"; "No" ends the program once control is back in the
// message loop. An English program gets their English texts. A report made
// while a Sentence is translated or runs has a line saying where: the
// action, the file, the line and the Sentence's first words
// (core/locations.h). Each returns rc::kNone so that a handler can return its report.
#pragma once
#include <string>

#include "core/codes.h"

namespace tivar {

// The error checking switch: reports are shown while its low 8 bits are not 0.
extern int errorChecking;
// Counts every report made, shown or not (the executor sees by it that an
// operation failed).
extern unsigned reportCount;

int reportError(int n);
int reportText(const std::string& text);
int reportTextWithDetail(const std::string& text, const std::string& detail);
int reportErrorWithDetail(int n, const std::string& detail);

// The message a report would show (exposed for tests): `head` and `question`
// are kept whole, `detail` is shortened to fit the 255 characters.
std::string buildReportMessage(const std::string& head, const std::string& question, const std::string& detail);

// The same with the location line of the report (empty: none) after the
// message and its detail, or, with `detailLast`, after the message and
// before the question that the detail follows. The message and the question
// stay whole; the detail is shortened first, then the location left out.
std::string buildLocatedMessage(const std::string& head, const std::string& detail, const std::string& location,
                                const std::string& question, bool detailLast);

// Set by the native runner: a shown report made in a Sentence of a file is
// also told as «FILE:LINE: message» (CP1251; the message on one line).
extern void (*printReportPlace)(const std::string& path, unsigned line, const std::string& message);

// Set by the checker: reports go there (with their place) instead of a box.
extern void (*reportSink)(const std::string& path, unsigned line, const std::string& message);

constexpr int kMessageLimit = 255;

// The English form of one of the interpreter's own messages (CP1251): the
// whole message, or its fixed beginning with the rest (a name, a number)
// kept; a text not in the table is returned as it is (english_messages.cpp).
std::string englishMessage(const std::string& text);
// The message as the program in force shows it: its English form in an
// English program, the text itself otherwise. Reports apply it themselves.
std::string inProgramLanguage(const std::string& text);

}  // namespace tivar
