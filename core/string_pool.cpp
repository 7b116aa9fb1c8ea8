// The StringPool (see string_pool.h).
#include "core/string_pool.h"

#include <cstring>
#include <new>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/values.h"

namespace tivar {

// Stores texts back to back in one block and reaches them through numbered entries. The first
// used_ bytes belong to entries, while a pending text may run past them until store either takes
// it over or settles it. store then overwrites an entry whose text is long enough, or appends a
// new entry and marks the old one dead. Enough dead bytes raise a request for compact, which
// copies the live texts into a fresh block. Replaced blocks wait in retired_ until releaseRetired,
// so views taken earlier stay readable.
StringPool stringPool;

namespace {
// Unit of growth and also the free room asked for behind the data. For a first text of 10 bytes,
// 131072 is not above 10 + 131072, so the first block gets 262144 bytes.
constexpr std::size_t kStep = 128 * 1024;
}

void StringPool::reset() {
    pending_ = false;
    pendingLength_ = 0;
    data_.reset();
    used_ = capacity_ = 0;
    // Entry 0 is a placeholder that must exist: count() subtracts it, and store takes 0 to mean a
    // new entry.
    entries_.assign(1, PoolEntry{});
    retired_.clear();
    deadLength_ = 0;
    compactionRequested_ = false;
    noteAttention();
}

// Copies used_ bytes and no pending tail, so store settles the pending text before it comes here
// through append. On failure the old block is left untouched.
bool StringPool::ensureData(std::size_t extra, bool replacement) {
    if (used_ + extra + kStep < capacity_) return true;
    std::size_t cap = capacity_ ? capacity_ : kStep;
    // Replacements grow the block by single steps, new texts by doubling.
    if (capacity_) cap = replacement ? capacity_ + kStep : capacity_ * 2;
    while (cap <= used_ + extra + kStep) cap += replacement ? kStep : cap;
    std::unique_ptr<char[]> bigger(new (std::nothrow) char[cap]);
    if (!bigger) return false;
    if (used_) std::memcpy(bigger.get(), data_.get(), used_);
    // Views handed out earlier in this operation stay readable until released.
    if (data_) retired_.push_back(std::move(data_));
    noteAttention();
    data_ = std::move(bigger);
    capacity_ = cap;
    return true;
}

void StringPool::settlePending(std::string_view& text, std::string& keep) {
    if (!pending_) return;
    const char* freeStart = data_.get() + used_;
    // Copies `text` only if it reads bytes past used_, because the next append writes there. Views
    // inside the used part need no copy.
    if (text.data() < freeStart + pendingLength_ && text.data() + text.size() > freeStart) {
        keep.assign(text.data(), text.size());
        text = keep;
    }
    valueStack.detachPool(kPendingEntry);
    pending_ = false;
    pendingLength_ = 0;
}

bool StringPool::extendInPlace(std::uint32_t offset, std::uint32_t length, std::string_view more) {
    if (more.empty()) return false;
    // With used_ 100, appending 5 bytes to (90, 10) gives pendingStart_ 90 and pendingLength_ 5.
    // Appending 3 more to (90, 15) starts at 105 and makes pendingLength_ 8. used_ stays 100 until
    // store takes the text over.
    bool pending = isPending(offset, length);
    if (!pending && (pending_ || std::size_t(offset) + length != used_)) return false;
    std::size_t end = used_ + (pending ? pendingLength_ : 0);
    // What is appended must not come from the free space it is written to.
    const char* freeStart = data_.get() + used_;
    if (data_ && more.data() < freeStart + pendingLength_ + more.size() && more.data() + more.size() > freeStart)
        return false;
    if (end + more.size() + kStep > capacity_) {
        std::size_t cap = capacity_ ? capacity_ : kStep;
        while (cap <= end + more.size() + kStep) cap *= 2;
        std::unique_ptr<char[]> bigger(new (std::nothrow) char[cap]);
        if (!bigger) return false;
        // Copies up to `end`, not used_, so that an existing pending tail moves along.
        if (end) std::memcpy(bigger.get(), data_.get(), end);
        if (data_) retired_.push_back(std::move(data_));  // `more` may still be read from it
        noteAttention();
        data_ = std::move(bigger);
        capacity_ = cap;
    }
    std::memcpy(data_.get() + end, more.data(), more.size());
    pending_ = true;
    pendingStart_ = offset;
    pendingLength_ = end + more.size() - used_;
    return true;
}

long long StringPool::append(std::string_view text, std::uint32_t owner, bool replacement) {
    // An empty text needs no room, but the first entry still makes sure that a block exists.
    bool checks = !text.empty() || entries_.size() == 1;
    if (checks && !ensureData(text.size(), replacement)) return reportError(31);
    if (entries_.size() == entries_.capacity()) {
        try {
            // Reserving before any byte is written means push_back below cannot fail and leave
            // used_ advanced without an entry.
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
    // «т = т & х»: entry n ends the data and the pending text is its text
    // followed by more. The new entry takes the pending bytes where they are;
    // entry n dies, its bytes living on at the start of the new one.
    if (pending_ && n != 0 && text.data() == data_.get() + pendingStart_ &&
        text.size() == used_ + pendingLength_ - pendingStart_ && entries_[n].dead == 0 &&
        entries_[n].offset == pendingStart_ && std::size_t(entries_[n].offset) + entries_[n].length == used_) {
        PoolEntry fresh{pendingStart_, static_cast<std::uint32_t>(text.size()), 0, owner};
        try {
            entries_.push_back(fresh);
        } catch (const std::bad_alloc&) {
            return reportError(31);
        }
        // deadLength_ is not raised, since the bytes still serve the new entry. An entry (90, 10)
        // with 5 pending bytes yields (90, 15), and used_ becomes 105.
        entries_[n].dead = 1;
        used_ = pendingStart_ + text.size();
        pending_ = false;
        pendingLength_ = 0;
        std::uint32_t e = static_cast<std::uint32_t>(entries_.size() - 1);
        valueStack.adoptPending(e);
        return e;
    }
    std::string keep;
    settlePending(text, keep);
    if (n == 0) return append(text, owner, false);
    PoolEntry& e = entries_[n];
    if (text.empty()) {
        valueStack.detachPool(n);
        e.offset = 0;
        e.length = 0;
        e.owner = owner;
        return n;
    }
    // The text is written over the old one, so readers are detached first, and memmove allows
    // `text` to overlap the target. A 10-byte entry given 4 bytes keeps its offset and has length
    // 4; the other 6 bytes stay unused until compaction, and a later 8-byte text goes to append.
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
    // Looked up again because append may have reallocated entries_, which would leave `e`
    // dangling.
    PoolEntry& old = entries_[n];
    // An entry that is already dead is not counted twice.
    if (old.dead == 0) deadLength_ += old.length;
    old.dead = 1;
    if (deadLength_ > kCompactionThreshold) compactionRequested_ = true;
    noteAttention();
    return fresh;
}

void StringPool::compact() {
    std::string_view none;
    std::string keep;
    // The pending tail belongs to no entry, so the copy loop below would lose it.
    settlePending(none, keep);
    std::size_t live = 0;
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        if (entries_[i].dead > 1) reportText(cp("Ошибка!"));
        if (entries_[i].dead != 1) live += entries_[i].length;
    }
    valueStack.detachPool(0);
    std::unique_ptr<char[]> fresh(new (std::nothrow) char[capacity_ ? capacity_ : kStep]);
    // Without memory the old block and its offsets stay valid, and the request flag stays set.
    if (!fresh) return;
    std::size_t at = 0;
    // Entries keep their numbers and order, only offsets move: lengths 5 (dead), 3 and 4 end at
    // offsets 0, 0 and 3, with used_ 7.
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        PoolEntry& e = entries_[i];
        if (e.dead == 1) {
            // Its bytes are gone: an apostrophe reference reads it as empty.
            e.offset = 0;
            e.length = 0;
            continue;
        }
        std::memcpy(fresh.get() + at, data_.get() + e.offset, e.length);
        e.offset = static_cast<std::uint32_t>(at);
        at += e.length;
    }
    retired_.push_back(std::move(data_));
    data_ = std::move(fresh);
    used_ = live;
    deadLength_ = 0;
    compactionRequested_ = false;
    noteAttention();
}

}  // namespace tivar
