// Texts (see texts.h). Counts and positions are the arguments' numbers cut
// to 32-bit integers; whatever they hold (negative, beyond the text, huge,
// not a number), no operation reads or writes outside its texts.
#include "library/texts.h"

#include "codepage/cp1251.h"
#include "core/handler_api.h"
#include "core/numbers.h"

namespace tivar {

namespace {

constexpr unsigned char kSpace = ' ';

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::int32_t argCount(int i) { return truncToInt32(argNumber(i)); }

// The one report of a negative count of "Подстрока", "СтрСлева" and
// "СтрСправа": the result is then the text unchanged. The box may run event
// actions on the same ValueStack, so the text is looked up again afterwards.
int negativeCount() {
    int first = valueStack.top - currentArgCount + 1;
    reportText(cp("Функция Подстрока: длина подстроки меньше нуля"));
    return returnText(valueStack[first].text());
}

}  // namespace

std::string characterOfCode(std::string_view text) {
    std::size_t i = 0, n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Only the low 8 bits matter, so the reading wraps instead of overflowing.
    std::uint32_t value = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    if (negative) value = 0u - value;
    unsigned char code = static_cast<unsigned char>(value & 0xFF);
    return code ? std::string(1, static_cast<char>(code)) : std::string();
}

std::string_view textPart(std::string_view s, std::int32_t start, std::int32_t length) {
    std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (from >= s.size() || length <= 0) return {};
    return s.substr(from, static_cast<std::size_t>(length));
}

std::string_view textLeft(std::string_view s, std::int32_t n) {
    return n <= 0 ? std::string_view() : s.substr(0, static_cast<std::size_t>(n));
}

std::string_view textRight(std::string_view s, std::int32_t n) {
    if (n <= 0) return {};
    std::size_t k = static_cast<std::size_t>(n);
    return k >= s.size() ? s : s.substr(s.size() - k);
}

std::string_view textTrimLeft(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) == kSpace) ++i;
    return s.substr(i);
}

std::string_view textTrimRight(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) == kSpace) --n;
    return s.substr(0, n);
}

std::string_view textTrim(std::string_view s) { return textTrimRight(textTrimLeft(s)); }

std::int32_t textFind(std::string_view s, std::string_view what, std::int32_t start) {
    std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (from > s.size()) return 0;
    std::size_t at = s.find(what, from);
    return at == std::string_view::npos ? 0 : static_cast<std::int32_t>(at + 1);
}

bool textReplace(std::string_view s, std::string_view what, std::string_view by, std::string& out, std::size_t limit) {
    out.clear();
    if (what.empty()) {
        if (s.size() > limit) return false;
        out.assign(s.data(), s.size());
        return true;
    }
    std::size_t from = 0;
    for (;;) {
        std::size_t at = s.find(what, from);
        std::size_t keep = (at == std::string_view::npos ? s.size() : at) - from;
        // Checked before every append, so a growing text stops at the limit.
        if (out.size() + keep > limit) return false;
        out.append(s.data() + from, keep);
        if (at == std::string_view::npos) return true;
        if (out.size() + by.size() > limit) return false;
        out.append(by.data(), by.size());
        from = at + what.size();
    }
}

namespace {

int opLength() { return returnNumber(static_cast<double>(argText(1).size())); }
int opCharacter() { return returnText(characterOfCode(argText(1))); }
int opCharacterCode() {
    std::string_view s = argText(1);
    return returnNumber(s.empty() ? 0 : static_cast<unsigned char>(s[0]));
}

int opUpperCase() {
    textResult = toUpper(argText(1));
    return rc::kText;
}
int opLowerCase() {
    textResult = toLower(argText(1));
    return rc::kText;
}

// Подстрока(s; start; length): an empty s gives the empty text whatever the
// numbers are.
int opSubstring() {
    std::string_view s = argText(1);
    if (s.empty()) return returnText(s);
    std::int32_t length = argCount(3);
    if (length < 0) return negativeCount();
    return returnText(textPart(s, argCount(2), length));
}

int opStrLeft() {
    std::string_view s = argText(1);
    if (s.empty()) return returnText(s);
    std::int32_t n = argCount(2);
    if (n < 0) return negativeCount();
    return returnText(textLeft(s, n));
}

int opStrRight() {
    std::string_view s = argText(1);
    if (s.empty()) return returnText(s);
    std::int32_t n = argCount(2);
    if (n < 0) return negativeCount();
    return returnText(textRight(s, n));
}

int opTrim() { return returnText(textTrim(argText(1))); }
int opTrimLeft() { return returnText(textTrimLeft(argText(1))); }
int opTrimRight() { return returnText(textTrimRight(argText(1))); }

int opFind() { return returnNumber(textFind(argText(1), argText(2), argCount(3))); }

int opReplace() {
    std::string out;
    if (!textReplace(argText(1), argText(2), argText(3), out)) return reportText(cp("Слишком длинная строка. "));
    textResult.swap(out);
    return rc::kText;
}

}  // namespace

void installTextHandlers(OperationHandler* table, ModuleDispatcher*) {
    table[Op::Length] = &opLength;
    table[Op::Character] = &opCharacter;
    table[Op::CharacterCode] = &opCharacterCode;
    table[Op::UpperCase] = &opUpperCase;
    table[Op::LowerCase] = &opLowerCase;
    table[Op::Substring] = &opSubstring;
    table[Op::StrLeft] = &opStrLeft;
    table[Op::StrRight] = &opStrRight;
    table[Op::Trim] = &opTrim;
    table[Op::TrimLeft] = &opTrimLeft;
    table[Op::TrimRight] = &opTrimRight;
    table[Op::Find] = &opFind;
    table[Op::Replace] = &opReplace;
}

}  // namespace tivar
