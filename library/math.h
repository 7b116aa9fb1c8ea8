// Mathematics and conversions: roots, logarithms, trigonometry, rounding,
// the random number generator, colour values, the pause, and the
// conversions between numbers and texts ("Строка", "Число").
#pragma once
#include <cstdint>
#include <string_view>

#include "core/symbols.h"

namespace tivar {

// Puts the handlers of the mathematical built-ins into the OperationTable.
void installMathHandlers(OperationHandler* table, ModuleDispatcher* dispatchers);

// The random number generator: one unsigned 32-bit word. Start-up seeds it
// once with minute x millisecond of the UTC time.
void seedRandom(unsigned state);
unsigned randomState();
// One step: state = state * 214013 + 2531011; the output is bits 16-30 of
// the new state, 0..32767.
int randomStep();

// 1, 0 or -1; a value that compares unordered (not a number) gives -1.
double signOf(double x);
// The colour value r + 256 g + 65536 b of the low bytes of the truncated
// components (256 contributes 0, -1 contributes 255).
std::int32_t rgbColour(double r, double g, double b);
// The number of "Булево": 1 when the value's number is not 0 or its text is
// the word for yes or true of the current language (either case), else 0.
double booleanOf(double number, std::string_view text);

// Suspends the interpreter's thread; a count of 0 or less does not wait.
void sleepMilliseconds(std::int32_t ms);

}  // namespace tivar
