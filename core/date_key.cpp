// The fields of date texts and DateKey (see numbers.h).
#include <cstdio>

#include "core/numbers.h"

namespace tivar {

int readDateField(std::string_view text, std::size_t from, std::size_t len, int* digits) {
    // substr throws when the start lies past the end, so a text that is too short yields an empty
    // field and the value 0.
    std::string_view part = from < text.size() ? text.substr(from, len) : std::string_view();
    std::size_t i = 0;
    while (i < part.size() && (part[i] == ' ' || (part[i] >= '\t' && part[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < part.size() && (part[i] == '+' || part[i] == '-')) negative = part[i++] == '-';
    int value = 0;
    int count = 0;
    while (i < part.size() && part[i] >= '0' && part[i] <= '9') {
        value = value * 10 + (part[i++] - '0');
        ++count;
    }
    // The count tells a missing field from a written zero: both return 0, but "00" reports two
    // digits.
    if (digits) *digits = count;
    return negative ? -value : value;
}

void dateKey(std::string& text) {
    // The length picks the year's form: ten characters hold four digits, eight hold two with 2000
    // added, and any other length gives year 0. "05.03.24" becomes "20240305"; the separators are
    // not checked.
    int year = text.size() == 10 ? readDateField(text, 6, 4) : text.size() == 8 ? readDateField(text, 6, 2) + 2000 : 0;
    int month = readDateField(text, 3, 2);
    int day = readDateField(text, 0, 2);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, month, day);
    text = buf;
}

}  // namespace tivar
