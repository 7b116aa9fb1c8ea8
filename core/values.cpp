// Values and the ValueStack (see values.h).
#include "core/values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/string_pool.h"

namespace tivar {

// Converts between numbers and text and holds the values on the stack. A StackSlot can keep a
// value as a number, as its own text or as a view of StringPool bytes, and form_ tells which of
// these are current; asking for a missing form computes and keeps it. Setting or changing the text
// drops the cached number. ValueStack owns the slots and repeats their address and size in base_
// and capacity_, which must be renewed after each resize.
ValueStack valueStack;
double numericResult = 0;
std::string textResult;
int currentArgCount = 0;

void formatNumber(double x, std::string& out) {
    // The longest "%.9f" result has a sign, 309 digits, the point and 9 decimals, 320 characters
    // in all, so it fits.
    char buf[400];
    double t = std::trunc(x);
    // An integral value that fits in 32 bits prints as an integer; any other
    // with "%.9f" and its trailing zeros (and point) removed.
    if (x - t == 0 && t >= -2147483648.0 && t <= 2147483647.0) {
        // The common case, written out without the formatter.
        long long v = static_cast<long long>(t);
        char* end = buf + sizeof buf;
        char* p = end;
        // Negating -2147483648 does not overflow, because v is wider than 32 bits.
        unsigned long long u = v < 0 ? static_cast<unsigned long long>(-v) : static_cast<unsigned long long>(v);
        do *--p = static_cast<char>('0' + u % 10);
        while (u /= 10);
        if (v < 0) *--p = '-';
        out.assign(p, static_cast<std::size_t>(end - p));
        return;
    } else if (std::isnan(x)) {
        out.assign("nan");
        return;
    } else if (std::isinf(x)) {
        out.assign(x > 0 ? "inf" : "-inf");
        return;
    } else {
        std::snprintf(buf, sizeof buf, "%.9f", x);
        char* end = buf + std::strlen(buf);
        while (end > buf && end[-1] == '0') --end;
        // 2.500000000 becomes 2.5. For 3000000000 the zeros are removed only as far as the point,
        // so those of the integer part survive.
        if (end > buf && end[-1] == '.') --end;
        *end = 0;
    }
    out.assign(buf);
}

std::string formatNumber(double x) {
    std::string s;
    formatNumber(x, s);
    return s;
}

double parseNumber(std::string_view text) {
    // Leading blanks, a sign, digits, a decimal point (not a comma), an
    // exponent; anything else ends the number, and no number reads as 0.
    std::size_t n = text.size(), i = 0;
    while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    std::size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    // A lone sign or point is not a number, but .5 and 5. are, since digits on both sides of the
    // point are counted.
    if (digits == 0) return 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        // An exponent without digits is left out, so 2e+ reads as 2.
        if (j < n && text[j] >= '0' && text[j] <= '9') {
            while (j < n && text[j] >= '0' && text[j] <= '9') ++j;
            i = j;
        }
    }
    char small[128];
    std::size_t len = i - start;
    // strtod needs a terminating zero, which a view does not promise, so the number is copied; a
    // short one needs no allocation.
    if (len < sizeof small) {
        std::memcpy(small, text.data() + start, len);
        small[len] = 0;
        return std::strtod(small, nullptr);
    }
    std::string copy(text.substr(start, len));
    return std::strtod(copy.c_str(), nullptr);
}

double StackSlot::readNumber() const {
    number_ = parseNumber(text());
    // The text form stays current beside the number, so later reads of either cost nothing.
    form_ |= kHasNumber;
    return number_;
}

std::string_view StackSlot::text() const {
    if (form_ & kInPool) return stringPool.bytes(poolOffset_, poolLength_);
    if (!(form_ & kHasText)) {
        formatNumber(number_, text_);
        form_ |= kHasText;
    }
    return text_;
}

std::string& StackSlot::mutableText() {
    if (form_ & kInPool) {
        std::string_view v = stringPool.bytes(poolOffset_, poolLength_);
        text_.assign(v.data(), v.size());
    } else if (!(form_ & kHasText)) {
        formatNumber(number_, text_);
    }
    // Whoever changes the text changes what its number reads.
    form_ = kHasText;
    return text_;
}

void StackSlot::detach() {
    if (!(form_ & kInPool)) return;
    std::string_view v = stringPool.bytes(poolOffset_, poolLength_);
    text_.assign(v.data(), v.size());
    // The text has only changed its place, so a number already read from it still holds.
    form_ = static_cast<std::uint8_t>((form_ & kHasNumber) | kHasText);
}

void StackSlot::setText(std::string_view t, std::uint8_t k, std::int32_t ref) {
    text_.assign(t.data(), t.size());
    form_ = kHasText;
    kind = k;
    varRef = ref;
}

void StackSlot::takeText(std::string& t, std::uint8_t k, std::int32_t ref) {
    // The swap avoids a copy and leaves the slot's former text in t.
    text_.swap(t);
    form_ = kHasText;
    kind = k;
    varRef = ref;
}

void StackSlot::setPoolText(std::uint32_t entry, std::uint32_t offset, std::uint32_t len, std::uint8_t k,
                            std::int32_t ref) {
    // No bytes are copied, so the slot depends on the pool until detach or a new value.
    poolEntry_ = entry;
    poolOffset_ = offset;
    poolLength_ = len;
    form_ = kInPool;
    kind = k;
    varRef = ref;
}

bool ValueStack::reset(std::size_t capacity) {
    slots_.clear();
    slots_.resize(capacity);
    base_ = slots_.data();
    capacity_ = static_cast<int>(slots_.size());
    top = 0;
    return true;
}

void ValueStack::grow() {
    // Keeps index top + 10 inside the stack: with top at 30 and 32 slots, need is 40 and the size
    // doubles to 64. The slots may move, so references taken before the call no longer hold.
    std::size_t need = static_cast<std::size_t>(top < 0 ? 0 : top) + 10;
    if (need < slots_.size()) return;
    std::size_t cap = slots_.empty() ? 32 : slots_.size();
    while (cap <= need) cap *= 2;
    slots_.resize(cap);
    base_ = slots_.data();
    capacity_ = static_cast<int>(slots_.size());
}

void ValueStack::adoptPending(std::uint32_t entry) {
    for (StackSlot& s : slots_) s.adoptPending(entry);
}

void ValueStack::detachPool(std::uint32_t entry) {
    // Entry 0 means every pool view. Slots above top are visited too, since they can still hold
    // one.
    for (StackSlot& s : slots_)
        if (s.viewsPool() && (entry == 0 || s.poolEntry() == entry)) s.detach();
}

}  // namespace tivar
