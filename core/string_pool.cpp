// The StringPool (see string_pool.h).
#include "core/string_pool.h"

#include <cstring>
#include <new>

#include "core/cp1251.h"
#include "core/errors.h"
#include "core/values.h"

namespace tivar {

StringPool stringPool;

namespace {
constexpr std::size_t kStep = 128 * 1024;
}

void StringPool::reset() {
    data_.reset();
    used_ = capacity_ = 0;
    entries_.assign(1, PoolEntry{});
    retired_.clear();
    deadLength_ = 0;
    compactionRequested_ = false;
}

bool StringPool::ensureData(std::size_t extra, bool replacement) {
    if (used_ + extra + kStep < capacity_) return true;
    std::size_t cap = capacity_ ? capacity_ : kStep;
    if (capacity_) cap = replacement ? capacity_ + kStep : capacity_ * 2;
    while (cap <= used_ + extra + kStep) cap += replacement ? kStep : cap;
    std::unique_ptr<char[]> bigger(new (std::nothrow) char[cap]);
    if (!bigger) return false;
    if (used_) std::memcpy(bigger.get(), data_.get(), used_);
    // Views handed out earlier in this operation stay readable until released.
    if (data_) retired_.push_back(std::move(data_));
    data_ = std::move(bigger);
    capacity_ = cap;
    return true;
}

long long StringPool::append(std::string_view text, std::uint32_t owner, bool replacement) {
    bool checks = !text.empty() || entries_.size() == 1;
    if (checks && !ensureData(text.size(), replacement)) return reportError(31);
    if (entries_.size() == entries_.capacity()) {
        try {
            entries_.reserve(entries_.size() + 32768);
        } catch (const std::bad_alloc&) {
            return reportError(31);
        }
    }
    PoolEntry e{static_cast<std::uint32_t>(used_), static_cast<std::uint32_t>(text.size()), 0, owner};
    if (!text.empty()) {
        std::memcpy(data_.get() + used_, text.data(), text.size());
        used_ += text.size();
    }
    entries_.push_back(e);
    return static_cast<long long>(entries_.size() - 1);
}

long long StringPool::store(std::uint32_t n, std::string_view text, std::uint32_t owner) {
    if (n > count()) return reportText(cp("Номер строки больше количества строк!"));
    if (n == 0) return append(text, owner, false);
    PoolEntry& e = entries_[n];
    if (text.empty()) {
        valueStack.detachPool(n);
        e.offset = 0;
        e.length = 0;
        e.owner = owner;
        return n;
    }
    if (e.length >= text.size()) {
        valueStack.detachPool(n);
        std::memmove(data_.get() + e.offset, text.data(), text.size());
        e.length = static_cast<std::uint32_t>(text.size());
        e.owner = owner;
        return n;
    }
    // The text may be a view of this very pool: growth retires the old block
    // instead of freeing it, so the view stays readable while it is copied.
    long long fresh = append(text, owner, true);
    if (fresh < 0) return fresh;
    PoolEntry& old = entries_[n];
    if (old.dead == 0) deadLength_ += old.length;
    old.dead = 1;
    if (deadLength_ > kCompactionThreshold) compactionRequested_ = true;
    return fresh;
}

void StringPool::compact() {
    std::size_t live = 0;
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        if (entries_[i].dead > 1) reportText(cp("Ошибка!"));
        if (entries_[i].dead != 1) live += entries_[i].length;
    }
    valueStack.detachPool(0);
    std::unique_ptr<char[]> fresh(new (std::nothrow) char[capacity_ ? capacity_ : kStep]);
    if (!fresh) return;
    std::size_t at = 0;
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        PoolEntry& e = entries_[i];
        if (e.dead == 1) continue;
        std::memcpy(fresh.get() + at, data_.get() + e.offset, e.length);
        e.offset = static_cast<std::uint32_t>(at);
        at += e.length;
    }
    retired_.push_back(std::move(data_));
    data_ = std::move(fresh);
    used_ = live;
    deadLength_ = 0;
    compactionRequested_ = false;
}

}  // namespace tivar
