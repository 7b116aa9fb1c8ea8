// DateKey (see numbers.h).
#include <cstdio>

#include "core/numbers.h"

namespace tivar {
namespace {

// The decimal integer read at the start of s[from, from + len): as atoi does,
// leading blanks and a sign, then digits.
int readInt(const std::string& s, std::size_t from, std::size_t len) {
    std::string part = from < s.size() ? s.substr(from, len) : std::string();
    std::size_t i = 0;
    while (i < part.size() && (part[i] == ' ' || (part[i] >= '\t' && part[i] <= '\r'))) ++i;
    bool neg = false;
    if (i < part.size() && (part[i] == '+' || part[i] == '-')) neg = part[i++] == '-';
    long v = 0;
    while (i < part.size() && part[i] >= '0' && part[i] <= '9') v = v * 10 + (part[i++] - '0');
    return static_cast<int>(neg ? -v : v);
}

}  // namespace

void dateKey(std::string& text) {
    int year = text.size() == 10 ? readInt(text, 6, 4) : text.size() == 8 ? readInt(text, 6, 2) + 2000 : 0;
    int month = readInt(text, 3, 2);
    int day = readInt(text, 0, 2);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, month, day);
    text = buf;
}

}  // namespace tivar
