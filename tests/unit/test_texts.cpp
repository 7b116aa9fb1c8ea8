// The text helpers at a limit no program can reach without building it: a
// replacement that would grow past the longest text is refused before it is
// built. The text built-ins themselves are held by the program test
// tests/programs/texts.v.
#include <gtest/gtest.h>

#include <string>

#include "core/values.h"
#include "library/texts.h"

namespace tivar {
namespace {

TEST(TextHelpers, ReplaceStopsGrowingAtTheLimit) {
    // A result that would be 2^34 bytes is refused without being built.
    std::string s(kSlotTextLimit, 'a'), by(kSlotTextLimit, 'b'), out;
    EXPECT_FALSE(textReplace(s, "a", by, out));
    EXPECT_LE(out.size(), kSlotTextLimit);
    EXPECT_TRUE(textReplace("xyz", "y", "12345", out, 7));
    EXPECT_EQ(out, "x12345z");
    EXPECT_FALSE(textReplace("xyz", "y", "123456", out, 7));
    EXPECT_FALSE(textReplace("xyzz", "q", "1", out, 3));  // even unchanged, a text beyond the limit is not passed on
}

}  // namespace
}  // namespace tivar
