// Values: the ValueKind, the StackSlot of the ValueStack on which every
// operation works, the NumericResult and TextResult registers, and the two
// conversions between numbers and texts.
//
// A slot holds its number, kind and variable reference; its text is made
// only when someone reads it (the formatted number), and a text pushed from
// a Variable is read in place from the StringPool until it must change.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tivar {

enum ValueKind : std::uint8_t {
    kUntyped = 0,   // a number not yet given a kind (also ДА/НЕТ)
    kInstance = 1,  // a number: module instances, results of "Модуль" and "Это"
    kNumber = 2,
    kText = 3,
    kLabel = 4,
    kArray = 5,
};

// The longest text a slot or TextResult holds.
constexpr std::size_t kSlotTextLimit = 131072;

std::string formatNumber(double x);
void formatNumber(double x, std::string& out);
double parseNumber(std::string_view text);

// The variable reference of a slot that stands for a failed operation.
constexpr std::int32_t kFailedValue = -2;

class alignas(64) StackSlot {
public:
    std::int32_t varRef = -1;  // Variable the value was loaded from; -1 = temporary
    std::uint8_t kind = kUntyped;

    // A text's number is read once, when needed.
    double number() const { return (form_ & kHasNumber) ? number_ : readNumber(); }
    std::string_view text() const;  // a number's text is formatted once, when needed
    std::string& mutableText();     // the slot's own copy, to change in place

    void setNumber(double v, std::uint8_t k, std::int32_t ref = -1) {
        number_ = v;
        form_ = kHasNumber;
        kind = k;
        varRef = ref;
    }
    void setText(std::string_view t, std::uint8_t k = kText, std::int32_t ref = -1);
    void takeText(std::string& t, std::uint8_t k = kText, std::int32_t ref = -1);  // swaps t in
    // Text read in place from the pool: entry `entry`'s bytes at `offset`.
    void setPoolText(std::uint32_t entry, std::uint32_t offset, std::uint32_t len, std::uint8_t k, std::int32_t ref);
    std::uint32_t poolOffset() const { return poolOffset_; }
    std::uint32_t poolLength() const { return poolLength_; }
    // Makes a slot that reads the pool's pending text read entry `entry` instead.
    void adoptPending(std::uint32_t entry) {
        if (viewsPool() && poolEntry_ == 0xFFFFFFFFu) poolEntry_ = entry;
    }
    // Keeps the text but gives the slot this number (result code 4).
    void overrideNumber(double v) {
        number_ = v;
        form_ |= kHasNumber;
    }

    bool viewsPool() const { return (form_ & kInPool) != 0; }
    std::uint32_t poolEntry() const { return viewsPool() ? poolEntry_ : 0; }
    // Copies a pooled text into the slot before the pool changes under it.
    void detach();

private:
    // Which forms of the value are at hand.
    enum : std::uint8_t { kHasNumber = 1, kHasText = 2, kInPool = 4 };
    double readNumber() const;
    mutable double number_ = 0;
    mutable std::uint8_t form_ = kHasNumber;
    std::uint32_t poolEntry_ = 0;
    std::uint32_t poolOffset_ = 0;
    std::uint32_t poolLength_ = 0;
    mutable std::string text_;
};

// The ValueStack: slots 1..top (slot 0 unused). It only grows.
class ValueStack {
public:
    bool reset(std::size_t capacity = 32);
    int top = 0;
    StackSlot& operator[](int i) { return base_[i]; }
    // Keeps at least 10 slots free above the top (doubling).
    void ensureRoom() {
        if (top + 10 >= capacity_) grow();
    }
    std::size_t capacity() const { return slots_.size(); }
    StackSlot* data() { return base_; }
    int room() const { return capacity_; }
    // Detaches every slot viewing `entry` (0 = every pooled slot).
    void detachPool(std::uint32_t entry);
    // Slots reading the pool's pending text now read entry `entry`.
    void adoptPending(std::uint32_t entry);

private:
    void grow();
    std::vector<StackSlot> slots_;
    StackSlot* base_ = nullptr;  // slots_.data(), and its size
    int capacity_ = 0;
};

extern ValueStack valueStack;
extern double numericResult;
extern std::string textResult;

}  // namespace tivar
