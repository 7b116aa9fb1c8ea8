// "Формат" (see format.h).
#include "library/format.h"

#include <cmath>
#include <cstdio>

#include "codepage/cp1251.h"
#include "core/handler_api.h"
#include "library/amounts.h"
#include "library/dates.h"
#include "resources/word_ids.h"

namespace tivar {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The magnitude of the number at the start of a value text, as its digits.
// A plain decimal numeral is taken digit for digit; a numeral with an
// exponent through its value. False when that value is not finite.
bool readMagnitude(std::string_view text, DecimalDigits& v) {
    std::size_t n = text.size(), i = 0;
    while (i < n && isBlank(text[i])) ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t intStart = i;
    while (i < n && isDigit(text[i])) ++i;
    std::size_t intEnd = i, fracStart = i, fracEnd = i;
    if (i < n && text[i] == '.') {
        fracStart = ++i;
        while (i < n && isDigit(text[i])) ++i;
        fracEnd = i;
    }
    bool anyDigit = intEnd > intStart || fracEnd > fracStart;
    if (anyDigit && i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && isDigit(text[j])) {
            double x = std::fabs(parseNumber(text));
            if (!std::isfinite(x)) return false;
            v = decimalDigitsOf(x);
            return true;
        }
    }
    while (intStart < intEnd && text[intStart] == '0') ++intStart;
    v.integer = intStart < intEnd ? std::string(text.substr(intStart, intEnd - intStart)) : std::string("0");
    v.fraction = std::string(text.substr(fracStart, fracEnd - fracStart));
    return true;
}

// Thousands grouping of a right-aligned layout: in the reversed text a space
// goes in at `first`, then at every fourth position of the text as changed
// so far, as long as the text reaches the position and no "-" stands there
// or before it. So the padding of a positive number takes spaces too
// («    1 234 567»), that of a negative one does not («   -123 456»).
void groupThousands(std::string& s, std::size_t first) {
    std::string r;
    r.reserve(s.size() + s.size() / 3 + 1);
    std::size_t next = first;  // the next position, in the text as changed so far
    for (auto c = s.rbegin(); c != s.rend(); ++c) {
        if (r.size() == next) {
            if (*c == '-') {
                next = std::string::npos;
            } else {
                r += ' ';
                next += 4;
            }
        }
        r += *c;
        if (*c == '-') next = std::string::npos;
    }
    s.assign(r.rbegin(), r.rend());
}

}  // namespace

DecimalDigits decimalDigitsOf(double x) {
    DecimalDigits v;
    if (!std::isfinite(x) || x <= 0) return v;
    char buf[400];  // the longest finite double has 309 integer digits
    std::snprintf(buf, sizeof buf, "%.9f", x);
    std::string_view s(buf);
    std::size_t point = s.find('.');
    std::string_view integer = s.substr(0, point);
    while (integer.size() > 1 && integer[0] == '0') integer.remove_prefix(1);
    v.integer = std::string(integer);
    if (point != std::string_view::npos) v.fraction = std::string(s.substr(point + 1));
    return v;
}

void roundDecimal(DecimalDigits& v, int places) {
    std::size_t keep = places > 0 ? static_cast<std::size_t>(places) : 0;
    bool up = keep < v.fraction.size() && v.fraction[keep] >= '5';
    v.fraction.resize(keep, '0');
    if (!up) return;
    for (std::size_t i = keep; i-- > 0;) {
        if (v.fraction[i] != '9') {
            ++v.fraction[i];
            return;
        }
        v.fraction[i] = '0';
    }
    for (std::size_t i = v.integer.size(); i-- > 0;) {
        if (v.integer[i] != '9') {
            ++v.integer[i];
            return;
        }
        v.integer[i] = '0';
    }
    v.integer.insert(v.integer.begin(), '1');
}

std::string formatNumberText(std::string_view valueText, std::string_view code) {
    std::string value(valueText);
    for (char& c : value)
        if (c == ',') c = '.';

    // The last character of the code gives the decimals (and the padding
    // width of the fraction); any other gives no decimals and no width.
    int decimals = 0;
    bool hasWidth = false;
    if (!code.empty() && code.back() >= '0' && code.back() <= '3') {
        decimals = code.back() - '0';
        hasWidth = true;
    }

    // A value written with a three-digit exponent.
    if (value.size() >= 5 && value[value.size() - 5] == 'e') return "0.00";

    bool negative = !value.empty() && value[0] == '-';
    DecimalDigits v;
    if (!readMagnitude(value, v)) return formatNumber(parseNumber(value));
    roundDecimal(v, decimals);
    std::string sign = negative ? "-" : "";

    if (code.size() >= 2 && code[1] == ' ') {
        // Right-aligned: the signed integer part in at least ten characters.
        // A space also before or after the second character («  2»,
        // «x  2») groups the thousands, for 0 and 2 decimals.
        std::string s = sign + v.integer;
        if (s.size() < 10) s.insert(0, 10 - s.size(), ' ');
        if (decimals > 0) s += "." + v.fraction;
        bool grouped = code[0] == ' ' || (code.size() >= 3 && code[2] == ' ');
        if (grouped && (decimals == 0 || decimals == 2)) groupThousands(s, decimals == 0 ? 3 : 6);
        return s;
    }
    if (hasWidth && decimals == 0) return sign + v.integer;
    // Without a width the fraction is printed unpadded: with no decimals it is 0.
    return sign + v.integer + "." + (decimals > 0 ? v.fraction : std::string("0"));
}

FormatResult formatValue(std::string_view value, std::string_view code, std::string& out) {
    out.clear();
    // The amount-in-words code: "ЧСП", or in English "CHSP" and its
    // shortened form "CHS".
    const std::string& amountCode = word(wd::kChsp);
    bool amount =
        !amountCode.empty() && (code == amountCode || (amountCode.size() > 3 && code == amountCode.substr(0, 3)));
    if (amount) {
        if (!amountInWords(parseNumber(value), out)) return FormatResult::kAmountTooLarge;
        return FormatResult::kDone;
    }
    unsigned char first = code.empty() ? 0 : static_cast<unsigned char>(code[0]);
    if (first == 0xC4 || first == 0xE4) {  // "Д" or "д": a date layout
        out = writeDate(readDate(value), code);
        return FormatResult::kDone;
    }
    out = formatNumberText(value, code);
    if (out.size() > kSlotTextLimit) {
        out.clear();
        return FormatResult::kTooLong;
    }
    return FormatResult::kDone;
}

namespace {

int opFormat() {
    std::string out;
    // An overflowed number (infinity, or no number at all) has no digits to
    // show: reported, as the amounts above the largest are. A text is read
    // digit for digit, so only one written with an exponent can overflow.
    DecimalDigits digits;
    bool overflowed = argKind(1) == kText ? !readMagnitude(argText(1), digits) : !std::isfinite(argNumber(1));
    if (overflowed) {
        const std::string& amountCode = word(wd::kChsp);
        if (!amountCode.empty() && argText(2) == amountCode)
            return reportText(cp("Сумма прописью не может быть больше 99 999 999 999,99. "));
        return reportTextWithDetail(cp("Переполнение: число вне допустимых пределов. "), std::string(argText(1)));
    }
    switch (formatValue(argText(1), argText(2), out)) {
    case FormatResult::kDone: break;
    case FormatResult::kAmountTooLarge:
        return reportText(cp("Сумма прописью не может быть больше 99 999 999 999,99. "));
    case FormatResult::kTooLong: return reportText(cp("Слишком длинная строка. "));
    }
    textResult.swap(out);
    return rc::kText;
}

}  // namespace

void installFormatHandlers(OperationHandler* table, ModuleDispatcher*) { table[Op::Format] = &opFormat; }

}  // namespace tivar
