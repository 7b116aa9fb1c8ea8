// "Формат": a value as display text, by a format code of one of three
// families: the amount in words ("ЧСП"), a date layout (codes beginning with
// "Д"), or a number layout with 0 to 3 decimals, optionally right-aligned
// and grouped by thousands.
#pragma once
#include <string>
#include <string_view>

#include "core/symbols.h"

namespace tivar {

// The decimal digits of a magnitude: integer digits without leading zeros
// ("0" at least) and the fraction digits.
struct DecimalDigits {
    std::string integer = "0";
    std::string fraction;
};

// The digits of a finite magnitude x >= 0 to nine decimals (the precision of
// a number's text).
DecimalDigits decimalDigitsOf(double x);
// Rounds half up to `places` decimals, exactly on the digits: afterwards the
// fraction has exactly `places` digits (a carry may lengthen the integer).
void roundDecimal(DecimalDigits& v, int places);

// The number layouts: `value` is the text of the value, `code` the format
// code; only its first three and its last characters matter. A space as the
// second character right-aligns, one more before or after it groups the
// thousands; a last character 0..3 gives the decimals.
std::string formatNumberText(std::string_view value, std::string_view code);

enum class FormatResult {
    kDone,
    kAmountTooLarge,  // the amount has no words (amounts.h)
    kTooLong,         // the result would exceed the text limit of a value
};

// "Формат" of a value text by a code (both CP1251).
FormatResult formatValue(std::string_view value, std::string_view code, std::string& out);

// Registers "Формат" (operation 67).
void installFormatHandlers(OperationHandler* table, ModuleDispatcher* dispatchers);

}  // namespace tivar
