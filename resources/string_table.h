// The compiled-in string table: every text of strings.txt by number, UTF-8.
#pragma once
#include <cstddef>

namespace tivar {

struct ResourceString {
    int number;
    const char* utf8;
};

// Entries in file order; `count` receives their number.
const ResourceString* resourceStrings(std::size_t& count);

// The UTF-8 text of string n, or nullptr when the table has none.
const char* findResourceString(int n);

}  // namespace tivar
