#pragma once

#include <string_view>
#include <vector>

namespace game {

// Text prepared once as the kit reads it: UTF-8 bytes and a terminating 0, handed over unchanged on
// every call (names used on every sound bypass the encoders).
class FmodByteString {
public:
    FmodByteString() : bytes_(1, '\0') {}
    // Malformed UTF-8 in the text becomes U+FFFD.
    static FmodByteString FromText(std::string_view text);

    const char* Data() const noexcept { return bytes_.data(); }
    std::string_view View() const noexcept { return {bytes_.data(), bytes_.size() - 1}; }

private:
    std::vector<char> bytes_;
};

}  // namespace game
