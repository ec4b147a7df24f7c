#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One reusable converter between text and the kit's 0-terminated UTF-8 byte strings. Its buffers
// only grow, in powers of two, so a steady state allocates nothing but decoded texts. One caller
// holds it at a time (FmodStringMarshal::AcquireEncoder); Release hands it back.
//
// Text is UTF-8 already: encoding copies it, malformed bytes becoming U+FFFD, and decoding goes
// through code points for the same repair.
class FmodStringEncoder {
public:
    static constexpr std::int32_t InitialSize = 128;

    FmodStringEncoder();
    FmodStringEncoder(const FmodStringEncoder&) = delete;
    FmodStringEncoder& operator=(const FmodStringEncoder&) = delete;

    bool InUse() const noexcept { return inUse; }
    void SetInUse() noexcept { inUse = true; }

    // The smallest power of two strictly greater than n; 1 for n below 1.
    static std::int32_t NextPowerOfTwo(std::int32_t n);

    // Null for no text; otherwise the encoder's own buffer holding the text and a 0, valid until
    // the encoder's next use.
    const char* BytesFromString(std::optional<std::string_view> text);
    // The same, held in place until Release.
    const char* PinnedFromString(std::optional<std::string_view> text);
    // The text of a 0-terminated UTF-8 string; empty for null or an empty string.
    std::string StringFromNative(const char* native);
    // Ends the pin, then hands the encoder back to the pool.
    void Release();

    std::size_t EncodedBufferSize() const noexcept { return encodedBuffer.size(); }
    std::size_t DecodedBufferSize() const noexcept { return decodedBuffer.size(); }
    bool IsPinned() const noexcept { return pin != nullptr; }

private:
    std::vector<char> encodedBuffer;
    std::vector<char32_t> decodedBuffer;
    bool inUse = false;
    // The pinned buffer's address while the kit reads it (the buffer does not move while pinned).
    const char* pin = nullptr;
};

}  // namespace game
