// Number conversions shared by the core, the library and the modules.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tivar {

// Truncation toward zero to a 32-bit integer as the processor does it: a
// value outside the range (or not a number) becomes INT32_MIN.
inline std::int32_t truncToInt32(double x) {
#if defined(__SSE2__)
    return _mm_cvttsd_si32(_mm_set_sd(x));  // the processor's own truncation
#else
    if (!(x > -2147483649.0 && x < 2147483648.0)) return INT32_MIN;
    return static_cast<std::int32_t>(x);
#endif
}

// The zero of x's sign. (The compiler's own where it has one: one C
// library makes copysign a function on the number's bytes in memory, and
// the executor's loop then keeps its values in memory.)
inline double zeroSignedAs(double x) {
#if defined(__GNUC__)
    return __builtin_copysign(0.0, x);
#else
    return std::copysign(0.0, x);
#endif
}

// «Остаток» of whole numbers of 32 bits, b not 0 (the commonest case), by
// the integer remainder, which is the same as the general formula below
// (their double quotient truncates exactly) and quicker; false for other
// numbers. (INT32_MIN, whose remainder by -1 overflows, is left out.)
inline bool remainderOfWhole(double a, double b, double& r) {
    const std::int32_t x = truncToInt32(a), y = truncToInt32(b);
    if (static_cast<double>(x) != a || static_cast<double>(y) != b || x == INT32_MIN || y == 0) return false;
    const std::int32_t whole = x % y;
    r = whole == 0 ? zeroSignedAs(a) : static_cast<double>(whole);
    return true;
}

// «Остаток»: a - b * trunc(a / b), with the sign of a; NaN for b = 0. (A
// quotient below 2^31 is truncated through a 32-bit integer; the zero's sign
// it loses cannot show in the result, which is a, or 0 signed as a.)
inline double remainderOf(double a, double b) {
    double r;
    if (remainderOfWhole(a, b, r)) return r;
    const double q = a / b;
    // (Not std::fabs: one C library makes it an x87 instruction.)
    const double whole =
        q > -2147483648.0 && q < 2147483648.0 ? static_cast<double>(static_cast<std::int32_t>(q)) : std::trunc(q);
    r = a - b * whole;
    return r == 0 ? zeroSignedAs(a) : r;
}

// "To integer" of the library: truncation toward zero, then the low 32 bits
// (3000000000 gives -1294967296).
// Magnitudes of 2^63 and more keep their low 32 bits too (such a double is
// an integer, and its remainder by 2^32 is exact); not-a-number and the
// infinities give 0.
inline std::int32_t toInt32Low(double x) {
    if (x > -9223372036854775808.0 && x < 9223372036854775808.0)
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(x))));
    if (!std::isfinite(x)) return 0;
    double low = std::fmod(x, 4294967296.0);
    if (low < 0) low += 4294967296.0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(low));
}

// Round half up: f = floor(x); f + 1 when x - f >= 0.5, else f; then to integer.
inline std::int32_t roundHalfUp(double x) {
    double f = std::floor(x);
    return toInt32Low(x - f >= 0.5 ? f + 1 : f);
}

// One field of a date text «ДД.ММ.ГГГГ»: the decimal integer at the start of
// text[from, from + len), read as atoi reads it (leading blanks, a sign,
// digits; 0 when there are none). `digits`, when given, receives the number
// of digits read. The library's readDate and DateKey both read their fields
// with it.
int readDateField(std::string_view text, std::size_t from, std::size_t len, int* digits = nullptr);

// DateKey, in place: a date text becomes "%04d%02d%02d" of its year, month
// and day, so that two dates compare as integers. Ten characters give the
// year from characters 7-10, eight characters from 7-8 plus 2000, any other
// length the year 0; month from characters 4-5, day from 1-2.
void dateKey(std::string& text);

}  // namespace tivar
