// CP1251 case mapping, ordering and conversions (see cp1251.h).
#include "codepage/cp1251.h"

#include <array>

namespace tivar {
namespace {

// Unicode of the bytes 0x80-0xBF (0xC0-0xFF are U+0410-U+044F in order).
constexpr char16_t kHigh[64] = {0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
                                0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
                                0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
                                0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
                                0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Pairs (lower, upper) of the Cyrillic letters outside 0xC0-0xFF.
constexpr unsigned char kCasePairs[][2] = {{0x90, 0x80}, {0x83, 0x81}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D},
                                           {0x9E, 0x8E}, {0x9F, 0x8F}, {0xA2, 0xA1}, {0xBC, 0xA3}, {0xB4, 0xA5},
                                           {0xB8, 0xA8}, {0xBA, 0xAA}, {0xBF, 0xAF}, {0xB3, 0xB2}, {0xBE, 0xBD}};

// Full 256-byte maps let each case change be one lookup. Every byte first maps to itself, and the
// letters then overwrite their places, so digits, signs and caseless bytes pass through unchanged.
struct CaseTables {
    std::array<unsigned char, 256> upper{}, lower{};
    CaseTables() {
        for (int c = 0; c < 256; ++c) upper[c] = lower[c] = static_cast<unsigned char>(c);
        for (int c = 'a'; c <= 'z'; ++c) {
            upper[c] = static_cast<unsigned char>(c - 32);
            lower[c - 32] = static_cast<unsigned char>(c);
        }
        // The main Cyrillic block has the same distance of 32 as Latin: 0xE0 maps to 0xC0 and
        // back.
        for (int c = 0xE0; c <= 0xFF; ++c) {
            upper[c] = static_cast<unsigned char>(c - 32);
            lower[c - 32] = static_cast<unsigned char>(c);
        }
        // The remaining letters follow no fixed distance, so they come from the pair list: 0xB8
        // maps to 0xA8.
        for (auto& p : kCasePairs) {
            upper[p[0]] = p[1];
            lower[p[1]] = p[0];
        }
    }
};

// Built on the first call, so the tables are ready even when a static object of another file asks
// for them during its own initialisation.
const CaseTables& tables() {
    static const CaseTables t;
    return t;
}

// Sort weight of a byte, case already folded to upper.
int alphabeticWeight(unsigned char c) {
    // The bands 0x100, 0x200, 0x300 and 0x400 do not overlap, so symbols sort before digits,
    // digits before Latin, and Latin before Cyrillic.
    if (c >= '0' && c <= '9') return 0x200 + c;
    if (c >= 'A' && c <= 'Z') return 0x300 + c;
    // Doubling the Cyrillic weights leaves odd numbers free between neighbours: Е (0xC5) weighs
    // 0x40A, Ё 0x40B and Ж (0xC6) 0x40C.
    if (c == 0xA8) return 0x400 + 2 * (0xC5 - 0xC0) + 1;  // Ё right after Е
    if (c >= 0xC0 && c <= 0xDF) return 0x400 + 2 * (c - 0xC0);
    return 0x100 + c;  // punctuation, symbols and other letters first
}

// The lead byte carries the length and the top bits, and each following byte six more: U+0410
// becomes 0xD0 0x90.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when invalid.
std::size_t decodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte alone fixes the length. A continuation byte or one from 0xF8 up matches no
    // pattern and gives 0.
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the text is invalid, and this check keeps the loop below
    // inside the view.
    if (len == 0 || i + len > s.size()) return 0;
    cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 2) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest value each length may encode, indexed by length. It refuses overlong forms:
    // 0xC0 0x80 decodes to 0, below the 0x80 that two bytes require. Surrogate halves are refused
    // as well.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

unsigned char upperChar(unsigned char c) { return tables().upper[c]; }
unsigned char lowerChar(unsigned char c) { return tables().lower[c]; }

std::string toUpper(std::string_view s) {
    std::string r(s);
    // The cast matters where char is signed: a Cyrillic byte would otherwise be a negative index.
    for (char& c : r) c = static_cast<char>(upperChar(static_cast<unsigned char>(c)));
    return r;
}

std::string toLower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(lowerChar(static_cast<unsigned char>(c)));
    return r;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    // Case folding replaces one byte by one byte, so texts of different length cannot be equal.
    if (a.size() != b.size()) return false;
    const auto& up = tables().upper;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (up[static_cast<unsigned char>(a[i])] != up[static_cast<unsigned char>(b[i])]) return false;
    return true;
}

// The first differing weight decides. Distinct upper-case bytes have distinct weights, so the
// result is 0 exactly when equalsNoCase is true.
int compareAlphabetic(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        int wa = alphabeticWeight(upperChar(static_cast<unsigned char>(a[i])));
        int wb = alphabeticWeight(upperChar(static_cast<unsigned char>(b[i])));
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    // With a common beginning the shorter text comes first.
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

char16_t cp1251ToUnicode(unsigned char c) {
    if (c < 0x80) return c;
    if (c >= 0xC0) return static_cast<char16_t>(0x0410 + (c - 0xC0));
    return kHigh[c - 0x80];
}

// Undoes cp1251ToUnicode for every byte. The two direct ranges are tried before the table search,
// and a character with no CP1251 byte becomes '?', which cannot be turned back.
unsigned char unicodeToCp1251(char32_t cp) {
    if (cp < 0x80) return static_cast<unsigned char>(cp);
    if (cp >= 0x0410 && cp <= 0x044F) return static_cast<unsigned char>(0xC0 + (cp - 0x0410));
    for (int i = 0; i < 64; ++i)
        if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
    return '?';
}

bool isValidUtf8(std::string_view s) {
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = decodeUtf8(s, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

// Each sequence becomes one byte, so the result is never longer than the input and the reserve
// suffices.
std::string utf8ToCp1251(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = decodeUtf8(s, i, cp);
        if (len == 0) {  // not UTF-8 here: keep the byte as it is
            // Advancing by a single byte lets decoding pick up again at the next one. In 0xCF
            // 0xF0, the first byte looks like a two-byte lead, but 0xF0 does not continue it, so
            // 0xCF is kept.
            out += s[i++];
            continue;
        }
        out += static_cast<char>(unicodeToCp1251(cp));
        i += len;
    }
    return out;
}

std::string cp1251ToUtf8(std::string_view s) {
    std::string out;
    // Two bytes per character suit Cyrillic; signs such as U+20AC take three, and the string then
    // grows as needed.
    out.reserve(s.size() * 2);
    for (char c : s) appendUtf8(out, cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

// Each byte gives exactly one UTF-16 unit, as no CP1251 character needs a surrogate pair.
std::u16string cp1251ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (char c : s) out += cp1251ToUnicode(static_cast<unsigned char>(c));
    return out;
}

std::string utf16ToCp1251(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // A pair is one character; a lone half is a character of its own.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // Joining the pair makes it one '?' in the result instead of two.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        out += static_cast<char>(unicodeToCp1251(cp));
    }
    return out;
}

// A short name for converting UTF-8 literals of the source where a CP1251 text is needed.
std::string cp(std::string_view utf8) { return utf8ToCp1251(utf8); }

}  // namespace tivar
