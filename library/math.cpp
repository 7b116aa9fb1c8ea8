// Mathematics and conversions (see math.h). Every handler reads either the
// number or the text of its arguments and never looks at their kinds, and
// none of them reports: values outside a function's domain give the IEEE
// not-a-number or infinite results, which travel on as numbers.
#include "library/math.h"

#include <cmath>

#include "codepage/cp1251.h"
#include "core/handler_api.h"
#include "core/arrays.h"
#include "core/compiled_code.h"
#include "core/executor.h"
#include "core/numbers.h"
#include "platform/system.h"

namespace tivar {

namespace {

std::uint32_t generatorState = 0;

}  // namespace

void seedRandom(unsigned state) { generatorState = static_cast<std::uint32_t>(state); }
unsigned randomState() { return generatorState; }

int randomStep() {
    generatorState = generatorState * 214013u + 2531011u;
    return static_cast<int>((generatorState >> 16) & 0x7FFF);
}

double signOf(double x) {
    // Three comparisons in this order, so that NaN ends as -1.
    double s = 0;
    if (x > 0) s = 1;
    if (x == 0) s = 0;
    if (!(x >= 0)) s = -1;
    return s;
}

std::int32_t rgbColour(double r, double g, double b) {
    std::int32_t red = toInt32Low(r) & 0xFF, green = toInt32Low(g) & 0xFF, blue = toInt32Low(b) & 0xFF;
    return red + 256 * green + 65536 * blue;
}

double booleanOf(double number, std::string_view text) {
    if (number != 0) return 1;
    if (!text.empty() && (equalsNoCase(text, word(vs::kYes)) || equalsNoCase(text, word(vs::kTrue)))) return 1;
    return 0;
}

void sleepMilliseconds(std::int32_t ms) { platform::sleepMilliseconds(ms); }

namespace {

// --- 38-51: numeric functions -------------------------------------------------

int opSquareRoot() { return returnNumber(std::sqrt(argNumber(1))); }
// The remainder of a division by zero is reported as the division is.
int opRemainder() {
    if (argNumber(2) == 0) return reportError(1);
    return returnNumber(remainderOf(argNumber(1), argNumber(2)));
}
// The same on numbers alone, for the executor's compiled expressions (which
// compute it with core's remainderOf in place while this is registered).
bool remainderOfNumbers(double a, double b, double& result) {
    if (b == 0) return false;
    result = remainderOf(a, b);
    return true;
}
int opSign() { return returnNumber(signOf(argNumber(1))); }
int opAbs() {
    double x = argNumber(1);
    return returnNumber(x >= 0 ? x : -x);
}
int opLogarithm() { return returnNumber(std::log(argNumber(1))); }
int opLogarithm10() { return returnNumber(std::log10(argNumber(1))); }
int opExp() { return returnNumber(std::exp(argNumber(1))); }
// The argument is not read: every call is one step of the generator.
int opRandom() { return returnNumber(randomStep() / 32768.0); }
int opSine() { return returnNumber(std::sin(argNumber(1))); }
int opCosine() { return returnNumber(std::cos(argNumber(1))); }
int opTangent() { return returnNumber(std::tan(argNumber(1))); }
int opArctangent() { return returnNumber(std::atan(argNumber(1))); }
int opInteger() { return returnNumber(toInt32Low(argNumber(1))); }
int opRound() { return returnNumber(roundHalfUp(argNumber(1))); }

// "Массив2"(array; rows; columns): declares (or resizes) an array of
// rows × columns elements, element (i, j) being «array[(i - 1) × columns + j]»;
// 1, as "Массив" gives.
int opArray2() {
    int v = arg(1).varRef;
    if (v <= 0) return reportErrorWithDetail(14, std::string(argText(1)));
    double n = std::trunc(argNumber(2)) * std::trunc(argNumber(3));
    if (!(n >= 0)) n = 0;
    if (n > 2147483647.0) n = 2147483647.0;
    if (!declareArray(v, static_cast<std::int64_t>(n), executor.runtimeScope)) return rc::kNone;
    return returnNumber(1);
}

// --- 91-93 ------------------------------------------------------------------------

// "Выбор"(condition; a; b): a when the condition is not 0, otherwise b,
// each with its own kind.
int opChoose() {
    int chosen = argNumber(1) != 0 ? 2 : 3;
    if (argKind(chosen) == kText) return returnText(argText(chosen));
    return returnNumber(argNumber(chosen));
}

int opRgb() { return returnNumber(rgbColour(argNumber(1), argNumber(2), argNumber(3))); }

int opSleep() {
    sleepMilliseconds(toInt32Low(argNumber(1)));
    return returnNumber(0);
}

// --- 101-105: conversions -------------------------------------------------------

int opString() { return returnText(argText(1)); }
// The text's decimal reading, also for a number (read from its formatted form).
int opNumber() { return returnNumber(parseNumber(argText(1))); }
int opBoolean() { return returnNumber(booleanOf(argNumber(1), argText(1))); }
// "Пусто"(): the empty text (whose number reads 0).
int opNull() { return returnText({}); }

}  // namespace

void installMathHandlers(OperationHandler* table, ModuleDispatcher*) {
    table[Op::SquareRoot] = &opSquareRoot;
    table[Op::Remainder] = &opRemainder;
    registerNumberFunction(Op::Remainder, &opRemainder, &remainderOfNumbers);
    table[Op::Sign] = &opSign;
    table[Op::Abs] = &opAbs;
    table[Op::Logarithm] = &opLogarithm;
    table[Op::Logarithm10] = &opLogarithm10;
    table[Op::Exp] = &opExp;
    table[Op::Random] = &opRandom;
    table[Op::Sine] = &opSine;
    table[Op::Cosine] = &opCosine;
    table[Op::Tangent] = &opTangent;
    table[Op::Arctangent] = &opArctangent;
    table[Op::Integer] = &opInteger;
    table[Op::Round] = &opRound;
    table[Op::Array2] = &opArray2;
    table[Op::Choose] = &opChoose;
    table[Op::Rgb] = &opRgb;
    table[Op::Sleep] = &opSleep;
    table[Op::String] = &opString;
    table[Op::Number] = &opNumber;
    table[Op::Boolean] = &opBoolean;
    table[Op::Null] = &opNull;
}

}  // namespace tivar
