// The conversion of texts at the Win32 boundary (platform/win32/win32_text.h):
// every byte checked against the system's own code page 1251, zero
// characters kept, empty and long texts, and characters the code page lacks
// on the way back.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/win32_text.h"

namespace tivar {
namespace {

using namespace std::string_literals;

// The system's conversion, for comparison.
std::wstring systemWide(const std::string& cp1251) {
    int n = MultiByteToWideChar(1251, 0, cp1251.data(), static_cast<int>(cp1251.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(1251, 0, cp1251.data(), static_cast<int>(cp1251.size()), &out[0], n);
    return out;
}

TEST(Text, EveryByteAsTheSystemsCodePageHasIt) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    std::wstring wide = wideText(all);
    std::wstring system = systemWide(all);
    ASSERT_EQ(wide.size(), all.size());
    ASSERT_EQ(system.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(static_cast<unsigned>(wide[i]), static_cast<unsigned>(system[i])) << "byte " << i + 1;
    EXPECT_EQ(narrowText(wide), all);
    EXPECT_EQ(wideText(cp("Ёж ёж №")), L"\u0401\u0436 \u0451\u0436 \u2116");
}

TEST(Text, ZeroCharactersAreKeptAndCutOnlyOnRequest) {
    std::string text = "ab\0cd"s;
    std::wstring wide = wideText(text);
    ASSERT_EQ(wide.size(), 5u);
    EXPECT_EQ(wide, L"ab\0cd"s);
    EXPECT_EQ(narrowText(wide), text);
    EXPECT_EQ(narrowText(wide.data(), wide.size()), text);
    // A zero-terminated buffer ends at its zero.
    EXPECT_EQ(narrowText(wide.c_str()), "ab");

    // A call taking a zero-terminated string sees the text up to its zero.
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    SetWindowTextW(window, wide.c_str());
    wchar_t shown[16] = L"";
    GetWindowTextW(window, shown, 16);
    EXPECT_STREQ(shown, L"ab");
    DestroyWindow(window);

    EXPECT_EQ(upToZero(text), "ab");
    EXPECT_EQ(wideText(upToZero(text)), L"ab");
    EXPECT_EQ(upToZero("\0x"s), "");
    EXPECT_EQ(upToZero("whole"), "whole");
}

TEST(Text, EmptyTexts) {
    EXPECT_TRUE(wideText("").empty());
    EXPECT_TRUE(wideText(std::string()).empty());
    EXPECT_EQ(narrowText(L"", 0), "");
    EXPECT_EQ(narrowText(std::wstring()), "");
    EXPECT_EQ(narrowText(static_cast<const wchar_t*>(nullptr)), "");
    EXPECT_EQ(wideText("\0"s), L"\0"s);
}

TEST(Text, LongTextsWhole) {
    std::string text;
    for (std::size_t i = 0; i < (1u << 20) + 7; ++i) text += static_cast<char>(i * 7 % 256);
    std::wstring wide = wideText(text);
    ASSERT_EQ(wide.size(), text.size());
    EXPECT_EQ(wide, systemWide(text));
    EXPECT_EQ(narrowText(wide), text);
}

TEST(Text, CharactersOutsideTheCodePageGoingBack) {
    struct Case {
        std::wstring wide;
        std::string cp1251;
    };
    const Case cases[] = {
        {L"\u20AC", "\x88"},        // the euro sign has its byte
        {L"\u00E9t\u00E9", "?t?"},  // Latin letters with accents have none
        {L"\u4E2D\u6587", "??"},    // nor CJK characters
        {L"a\U0001F600b", "a?b"},   // a surrogate pair is one character
        {L"\xD83D"
         L"A",
         "?A"},              // a lone first half takes nothing with it
        {L"x\xDE00", "x?"},  // nor does a lone second half
        {L"\xD83D", "?"},    // a first half at the end
        {L"\u0416\0\u0436"s, cp("Ж") + "\0"s + cp("ж")},
    };
    for (const Case& c : cases) EXPECT_EQ(narrowText(c.wide), c.cp1251) << c.cp1251;
}

}  // namespace
}  // namespace tivar
