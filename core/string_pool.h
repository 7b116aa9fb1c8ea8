// The StringPool: the texts of Variables, back to back in one data block,
// addressed by entry numbers (which programs can see through apostrophe
// literals). A replaced longer text moves to a new entry and the old one
// dies; dead space is reclaimed by compaction.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tivar {

struct PoolEntry {
    std::uint32_t offset;
    std::uint32_t length;  // 32 bits: a stored text is never cut
    std::uint8_t dead;
    std::uint32_t owner;   // Variable index, 0 for none
};

class StringPool {
public:
    void reset();

    std::uint32_t count() const { return static_cast<std::uint32_t>(entries_.size() - 1); }
    const PoolEntry& entry(std::uint32_t n) const { return entries_[n]; }
    void setOwner(std::uint32_t n, std::uint32_t owner) { entries_[n].owner = owner; }

    // The bytes of entry n (len of them); valid until the next end of Sentence.
    std::string_view view(std::uint32_t n, std::uint32_t len) const {
        return {data_.get() + entries_[n].offset, len};
    }
    std::string_view text(std::uint32_t n) const { return view(n, entries_[n].length); }

    // Puts a text into entry n (0 = a new entry); returns the entry that now
    // holds it, or -1 after a report.
    long long store(std::uint32_t n, std::string_view text, std::uint32_t owner);

    std::uint64_t deadLength() const { return deadLength_; }
    bool compactionRequested() const { return compactionRequested_; }
    // Whether the end of a Sentence has work here (compaction, retired blocks).
    bool needsAttention() const { return compactionRequested_ || !retired_.empty(); }
    void compact();
    // Frees data blocks given up by growth or compaction; called where no
    // handler can still hold a view of them.
    void releaseRetired() {
        if (!retired_.empty()) retired_.clear();
    }

private:
    long long append(std::string_view text, std::uint32_t owner, bool replacement);
    bool ensureData(std::size_t extra, bool replacement);

    std::unique_ptr<char[]> data_;
    std::size_t used_ = 0, capacity_ = 0;
    std::vector<PoolEntry> entries_{PoolEntry{}};
    std::vector<std::unique_ptr<char[]>> retired_;
    std::uint64_t deadLength_ = 0;
    bool compactionRequested_ = false;
};

extern StringPool stringPool;

constexpr std::uint64_t kCompactionThreshold = 10485760;

}  // namespace tivar
