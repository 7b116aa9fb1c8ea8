// The string table compiled from strings.txt, looked up by number.
#include "resources/string_table.h"

#include <algorithm>
#include <vector>

namespace tivar {
namespace {

const ResourceString kStrings[] = {
#include "strings_table.inc"
    {0, ""}};

// Sorts pointers on the first call, so kStrings itself keeps its order; entries numbered zero or
// below are left out.
const std::vector<const ResourceString*>& byNumber() {
    static const std::vector<const ResourceString*> index = [] {
        std::vector<const ResourceString*> v;
        for (const ResourceString& s : kStrings)
            if (s.number > 0) v.push_back(&s);
        std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->number < b->number; });
        return v;
    }();
    return index;
}

}  // namespace

const ResourceString* resourceStrings(std::size_t& count) {
    // The closing {0, ""} entry is not counted.
    count = sizeof kStrings / sizeof kStrings[0] - 1;
    return kStrings;
}

const char* findResourceString(int n) {
    const auto& v = byNumber();
    // Finds the first number not below n, hence the equality check: with 5 and 9 stored, 7 lands
    // on 9 and gives null.
    auto it = std::lower_bound(v.begin(), v.end(), n, [](auto* s, int k) { return s->number < k; });
    return it != v.end() && (*it)->number == n ? (*it)->utf8 : nullptr;
}

}  // namespace tivar
