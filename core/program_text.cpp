// Program text operations (see program_text.h).
#include "core/program_text.h"

#include "codepage/cp1251.h"
#include "core/errors.h"

namespace tivar {

// Finds and edits program text held in strings that the caller owns. The functions share no state,
// and spaceOperators is built on findOutsideQuotes and trimSpaces. A comment ends at a line feed,
// so removeComments has to run before replaceLineBreaks, or the first "//" would take the rest of
// the text with it.
long findOutsideQuotes(std::string_view needle, std::string_view text, std::size_t start) {
    if (start > text.size()) return -1;
    std::size_t match = text.find(needle, start);
    if (match == std::string_view::npos) return -1;
    // Quotes are walked in pairs up to the match. In `a "b.c" d.` the dot at 4 lies between the
    // quotes at 2 and 6, so the search resumes at 6 and returns 9. A quote without a partner does
    // not hide the match.
    std::size_t cursor = start;
    for (;;) {
        std::size_t open = text.find('"', cursor + 1);
        if (open == std::string_view::npos || open >= match) return static_cast<long>(match);
        std::size_t close = text.find('"', open + 1);
        if (close == std::string_view::npos) return static_cast<long>(match);
        cursor = close;
        if (close > match) {  // the match lies inside quotes: search on after them
            match = text.find(needle, close);
            if (match == std::string_view::npos) return -1;
        }
    }
}

bool replaceChar(std::string& text, char from, char to) {
    if (text.empty()) {
        reportError(8);
        return false;
    }
    for (char& c : text)
        if (c == from) c = to;
    return true;
}

void insertChar(std::string& text, std::size_t at, char c) {
    if (text.empty() || at > text.size()) return;
    text.insert(text.begin() + static_cast<long>(at), c);
}

void removeChar(std::string& text, char c) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == c) text.erase(i, 1);
        ++i;  // steps on, so the next of two adjacent ones stays
    }
}

void trimSpaces(std::string& text) {
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) {
        text.clear();
        return;
    }
    std::size_t e = text.find_last_not_of(' ');
    text = text.substr(b, e - b + 1);
}

bool replaceText(std::string& text, std::string_view from, std::string_view to) {
    if (text.empty() || from.empty()) {
        reportError(8);
        return false;
    }
    // The result is built aside and swapped in last, so `from` and `to` may be views of `text`
    // itself. Inserted text is not searched again.
    std::string out;
    std::size_t pos = 0;
    for (std::size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(text, pos, hit - pos);
        out.append(to);
    }
    out.append(text, pos, std::string::npos);
    text.swap(out);
    return true;
}

void removeComments(std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (std::size_t hit; (hit = text.find("//", pos)) != std::string::npos;) {
        out.append(text, pos, hit - pos);
        std::size_t eol = text.find('\n', hit);
        pos = eol == std::string::npos ? text.size() : eol;
    }
    out.append(text, pos, std::string::npos);
    text.swap(out);
}

void replaceLineBreaks(std::string& text) {
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
}

void spaceOperators(std::string& s) {
    static const char kOperators[] = "=+-/*^()<>;[]:.";
    for (const char* op = kOperators; *op; ++op) {
        std::size_t at = 0;
        long hit;
        while ((hit = findOutsideQuotes(std::string_view(op, 1), s, at)) >= 0) {
            std::size_t p = static_cast<std::size_t>(hit);
            // p++ keeps p on the operator after the insertion: "a=b" becomes "a =b" with p at 2,
            // then "a = b".
            if (p > 0 && s[p - 1] != ' ') s.insert(p++, 1, ' ');
            if (p + 1 >= s.size() || s[p + 1] != ' ') s.insert(p + 1, 1, ' ');
            // Resuming on the space behind the operator avoids finding it twice, and a quote right
            // after that space still counts as an opening one.
            at = p + 1;
        }
    }
    trimSpaces(s);
}

}  // namespace tivar
