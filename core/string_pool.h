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
    std::uint32_t owner;  // Variable index, 0 for none
};

class StringPool {
public:
    void reset();

    std::uint32_t count() const { return static_cast<std::uint32_t>(entries_.size() - 1); }
    const PoolEntry& entry(std::uint32_t n) const { return entries_[n]; }
    void setOwner(std::uint32_t n, std::uint32_t owner) { entries_[n].owner = owner; }

    // Bytes of the data (len from offset); valid until the next end of Sentence.
    std::string_view bytes(std::uint32_t offset, std::uint32_t len) const { return {data_.get() + offset, len}; }
    std::string_view text(std::uint32_t n) const { return bytes(entries_[n].offset, entries_[n].length); }

    // Appending to the text that ends the data («т = т & х»): the text to
    // append is written into the free space right after it, so the joined
    // text [offset, offset + length + more) is built without copying what
    // was there. Only one such pending text exists; every other change of the
    // pool first gives its readers copies of their own. Returns false when
    // the text at (offset, length) does not end the data.
    bool extendInPlace(std::uint32_t offset, std::uint32_t length, std::string_view more);
    // The pending text, if a view (offset, length) is exactly it.
    bool isPending(std::uint32_t offset, std::uint32_t length) const {
        return pending_ && offset == pendingStart_ && std::size_t(offset) + length == used_ + pendingLength_;
    }

    // Puts a text into entry n (0 = a new entry); returns the entry that now
    // holds it, or -1 after a report.
    long long store(std::uint32_t n, std::string_view text, std::uint32_t owner);

    std::uint64_t deadLength() const { return deadLength_; }
    bool compactionRequested() const { return compactionRequested_; }
    // Whether the end of a Sentence has work here (compaction, retired blocks).
    // (One flag, kept up to date: the executor reads it at every end.)
    bool needsAttention() const { return attention_; }
    void compact();
    // Frees data blocks given up by growth or compaction; called where no
    // handler can still hold a view of them.
    void releaseRetired() {
        if (!retired_.empty()) retired_.clear();
        noteAttention();
    }

private:
    long long append(std::string_view text, std::uint32_t owner, bool replacement);
    bool ensureData(std::size_t extra, bool replacement);
    // Ends the pending text (its readers get copies); `text` is kept readable.
    void settlePending(std::string_view& text, std::string& keep);
    void noteAttention() { attention_ = compactionRequested_ || !retired_.empty(); }

    bool pending_ = false;
    std::uint32_t pendingStart_ = 0;  // the pending text starts here, inside the data
    std::size_t pendingLength_ = 0;   // and runs this far past the used length

    std::unique_ptr<char[]> data_;
    std::size_t used_ = 0, capacity_ = 0;
    std::vector<PoolEntry> entries_{PoolEntry{}};
    std::vector<std::unique_ptr<char[]>> retired_;
    std::uint64_t deadLength_ = 0;
    bool compactionRequested_ = false;
    bool attention_ = false;
};

extern StringPool stringPool;

constexpr std::uint64_t kCompactionThreshold = 10485760;
// The entry number of slots that read the pending text of the pool.
constexpr std::uint32_t kPendingEntry = 0xFFFFFFFFu;

}  // namespace tivar
