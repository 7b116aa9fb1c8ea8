// Scrambled texts (see scramble.h).
#include "library/scramble.h"

namespace tivar {

void negateBytes(char* data, std::size_t n) {
    // Byte 65 becomes 191, and 191 becomes 65 again; for 0, the cast wraps 256 back to 0.
    for (std::size_t i = 0; i < n; ++i)
        data[i] = static_cast<char>(static_cast<unsigned char>(256 - static_cast<unsigned char>(data[i])));
}

std::string unscrambleText(std::string_view scrambled) {
    // Without this, substr would throw std::out_of_range on input shorter than the header.
    if (scrambled.size() <= kScrambleHeaderSize) return {};
    std::string text(scrambled.substr(kScrambleHeaderSize));
    negateBytes(text.data(), text.size());
    return text;
}

std::string scrambleText(std::string_view text) {
    std::string out(kScrambleHeader);
    out.append(text.data(), text.size());
    // Starts past the header, which must stay plain to be recognised.
    negateBytes(out.data() + kScrambleHeaderSize, text.size());
    return out;
}

}  // namespace tivar
