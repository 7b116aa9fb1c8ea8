// The arguments of the member call in progress, named for the way they are
// counted. The call keeps them last first (argumentTexts[1] is the last
// argument, argumentTexts[argumentCount] the first), so a member with the
// arguments (x; y; width; height) finds height at 1 and x at 4 counted from
// the last, or x at 1 of 4 counted in order.
#pragma once
#include <cstdint>
#include <string>

#include "core/member_call.h"

namespace tivar {

// k = 1 is the last argument, 2 the one before it; an empty text (and 0)
// for k outside 1-15.
inline const std::string& textFromLast(int k) {
    static const std::string none;
    return k >= 1 && k <= kArgumentLimit ? argumentTexts[k] : none;
}
inline std::int32_t integerFromLast(int k) { return integerArgument(k); }
inline double fractionalFromLast(int k) { return fractionalArgument(k); }

// i = 1 is the first argument of a member that takes n of them.
inline int fromLastOf(int i, int n) { return n - i + 1; }
inline const std::string& textInOrder(int i, int n) { return textFromLast(fromLastOf(i, n)); }
inline std::int32_t integerInOrder(int i, int n) { return integerFromLast(fromLastOf(i, n)); }

}  // namespace tivar
