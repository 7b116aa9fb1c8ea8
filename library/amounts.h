// Amounts of money in Russian words: «Одна тысяча двести тридцать четыре
// рубля 56 копеек». The words are the vocabulary texts 300-397.
#pragma once
#include <string>

namespace tivar {

// The largest amount that has words: 99 999 999 999 rubles 99 kopecks (the
// word table ends with the tens of milliards).
constexpr double kLargestAmountInWords = 99999999999.99;

// Writes x (rounded half up to kopecks from its decimal form) in words
// (CP1251). A negative amount begins with «Минус». Returns false, leaving
// `out` empty, when x has no words: beyond kLargestAmountInWords in
// magnitude, or not a finite number.
bool amountInWords(double x, std::string& out);

}  // namespace tivar
