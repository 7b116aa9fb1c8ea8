// The member call «X:Член(аргументы)»: the registers it fills for the
// module dispatchers, and the call of a module file's action as a member.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tivar {

constexpr int kArgumentLimit = 15;

// Filled for every member call; buffer 1 holds the last argument and buffer
// argumentCount the first.
extern int argumentCount;
extern std::string argumentTexts[kArgumentLimit + 1];
extern std::uint8_t argumentKinds[kArgumentLimit + 1];
extern int objectArguments[kArgumentLimit + 1];  // automation objects: Variable indices
extern int currentInstance;
// The member name of the call in progress, for the module dispatchers.
extern std::string currentMember;

// Chooses the dispatcher (or the module file's action) for the instance held
// by Variable v; returns its result code. `entered` tells that a module-file
// action now runs (its return gives the result).
int callMember(int v, const std::string& member, bool& entered);

void installMemberCall();

// The argument conversions of member routines. An integer argument is the
// leading decimal integer of the text (blanks skipped, a sign, digits up to
// the first other character, accumulated modulo 2^32; 0 without digits); a
// fractional argument is the leading decimal number, with an optional
// fraction and exponent. k counts from the last argument (1) backwards;
// core/member_arguments.h names both ways of counting.
std::int32_t integerArgument(int k);
double fractionalArgument(int k);
std::int32_t integerOfText(std::string_view text);

}  // namespace tivar
