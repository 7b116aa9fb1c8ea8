// Amounts in words (see amounts.h).
#include "library/amounts.h"

#include <cmath>

#include "codepage/cp1251.h"
#include "core/vocabulary.h"
#include "library/format.h"
#include "platform/platform.h"

namespace tivar {
namespace {

// Numbers of the words of amounts.
constexpr int kZeroRubles = 300;     // "ноль рублей"
// A base is used only with the digits named beside it, so 309 means nine rubles and no ten or
// teen. Taken together the numbers run from 300 to 397 without a gap; moving one base shifts its
// words into another range.
constexpr int kUnitRubles = 300;     // + 1..9: "один рубль" .. "девять рублей"
constexpr int kRubles = 310;         // "рублей"
constexpr int kTens = 309;           // + 2..9: "двадцать" .. "девяносто"
constexpr int kTeenRubles = 309;     // + 10..19: "десять рублей" .. "девятнадцать рублей"
constexpr int kHundreds = 328;       // + 1..9: "сто" .. "девятьсот"
constexpr int kUnitThousands = 337;  // + 1..9
constexpr int kThousands = 347;      // "тысяч"
constexpr int kTeenThousands = 338;  // + 10..19
constexpr int kUnitMillions = 357;   // + 1..9
constexpr int kMillions = 367;       // "миллионов"
constexpr int kTeenMillions = 358;   // + 10..19
constexpr int kUnitMilliards = 377;  // + 1..9
constexpr int kMilliards = 387;      // "миллиардов"
constexpr int kTeenMilliards = 378;  // + 10..19

// Word n: from the vocabulary, or, where the program's language has none
// (the words exist only in Russian), the Russian text of the string table.
std::string amountWord(int n) {
    const std::string& w = word(n);
    return w.empty() ? platform::loadResourceString(n) : w;
}

}  // namespace

// Puts the word of the i-th digit from the right into slot i and joins the slots from 11 down to
// 1. For 1234.56 the slots 4 to 1 take words 338, 330, 312 and 304, and the kopecks follow in
// figures.
bool amountInWords(double x, std::string& out) {
    out.clear();
    if (!std::isfinite(x)) return false;
    DecimalDigits v = decimalDigitsOf(std::fabs(x));
    roundDecimal(v, 2);
    const std::string& n = v.integer;
    // Tested after rounding, which can add a digit: 99999999999.999 becomes 100000000000.00, with
    // twelve digits, and has no words.
    if (n.size() > 11) return false;

    // d(i): the i-th digit from the right (1 = units), 0 beyond the number.
    auto d = [&](std::size_t i) { return i <= n.size() ? n[n.size() - i] - '0' : 0; };
    // Digit 1 gives nothing here, since 10 to 19 have words of their own.
    auto tens = [&](int digit) { return digit >= 2 ? amountWord(kTens + digit) : std::string(); };
    auto hundreds = [&](int digit) { return digit >= 1 ? amountWord(kHundreds + digit) : std::string(); };
    std::size_t len = n.size();
    std::string slot[12];

    if (x == 0) {
        slot[1] = amountWord(kZeroRubles);
    } else {
        slot[1] = d(1) == 0 ? amountWord(kRubles) : amountWord(kUnitRubles + d(1));
        if (len >= 2) {
            int t = d(2) * 10 + d(1);
            slot[2] = tens(d(2));
            // A teen takes one word for both digits, the noun included: 15 gives word 324 in slot
            // 2, and slot 1 has to be emptied or its five rubles would follow.
            if (t >= 10 && t <= 19) {
                slot[2] = amountWord(kTeenRubles + t);
                slot[1].clear();
            }
        }
        if (len >= 3) slot[3] = hundreds(d(3));
        if (len >= 4) slot[4] = d(4) == 0 ? amountWord(kThousands) : amountWord(kUnitThousands + d(4));
        if (len >= 5) {
            int t = d(5) * 10 + d(4);
            slot[5] = tens(d(5));
            if (t >= 10 && t <= 19) {
                slot[5] = amountWord(kTeenThousands + t);
                slot[4].clear();
            }
        }
        if (len >= 6) slot[6] = hundreds(d(6));
        if (len >= 7) {
            // A thousands group of three zeros loses its noun, so 1000000 gets no thousands. A
            // shorter number can't have such a group, as its leading digit isn't zero. The rubles
            // are not treated this way: their noun must stay.
            if (d(6) == 0 && d(5) == 0 && d(4) == 0) slot[4].clear(), slot[5].clear(), slot[6].clear();
            slot[7] = d(7) == 0 ? amountWord(kMillions) : amountWord(kUnitMillions + d(7));
        }
        if (len >= 8) {
            int t = d(8) * 10 + d(7);
            slot[8] = tens(d(8));
            if (t >= 10 && t <= 19) {
                slot[8] = amountWord(kTeenMillions + t);
                slot[7].clear();
            }
        }
        if (len >= 9) slot[9] = hundreds(d(9));
        if (len >= 10) {
            if (d(9) == 0 && d(8) == 0 && d(7) == 0) slot[7].clear(), slot[8].clear(), slot[9].clear();
            slot[10] = d(10) == 0 ? amountWord(kMilliards) : amountWord(kUnitMilliards + d(10));
        }
        if (len >= 11) {
            int t = d(11) * 10 + d(10);
            slot[11] = tens(d(11));
            if (t >= 10 && t <= 19) {
                slot[11] = amountWord(kTeenMilliards + t);
                slot[10].clear();
            }
        }
    }

    std::string words;
    // Looks at the rounded digits, so -0.001 gets no minus.
    bool zero = n == "0" && v.fraction == "00";
    if (x < 0 && !zero) words = cp("минус");
    for (int i = 11; i >= 1; --i) {
        if (slot[i].empty()) continue;
        if (!words.empty()) words += ' ';
        words += slot[i];
    }
    std::size_t start = words.find_first_not_of(' ');
    std::size_t end = words.find_last_not_of(' ');
    words = start == std::string::npos ? std::string() : words.substr(start, end - start + 1);
    // CP1251 has one byte per letter, so changing the first byte is enough.
    if (!words.empty()) words[0] = static_cast<char>(upperChar(static_cast<unsigned char>(words[0])));

    const std::string& k = v.fraction;  // the kopecks, two digits
    // The tens digit is tested first: 11 to 14 take the same form as 10, while 21 and 22 go by
    // their last digit.
    const char* ending = k[0] == '1'                                   ? " копеек"
                         : k[1] == '1'                                 ? " копейка"
                         : (k[1] == '2' || k[1] == '3' || k[1] == '4') ? " копейки"
                                                                       : " копеек";
    out = words + " " + k + cp(ending);
    return true;
}

}  // namespace tivar
