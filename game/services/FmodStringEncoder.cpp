/*
 * Converts text to the kit's byte strings and back with two buffers that are reused from call to
 * call. Both directions write encodedBuffer from its start, so StringFromNative overwrites what
 * BytesFromString returned. Each conversion settles the capacity before it writes, trying a cheap
 * upper bound first and counting exactly only when that bound does not fit.
 */
#include "game/services/FmodStringEncoder.h"

#include <cstring>
#include <limits>
#include <mutex>

#include "framework/base/Errors.h"
#include "framework/base/Utf8.h"
#include "game/services/FmodStringMarshal.h"

namespace game {

namespace {

// Each malformed byte of the text becomes the three bytes of U+FFFD.
constexpr std::size_t WorstBytesPerTextByte = 3;

// Decodes just as BytesFromString does, so the sum matches what is written there: one, two and
// three-byte characters give 1 + 2 + 3 = 6, and a malformed byte counts 3 for its replacement.
std::size_t ExactEncodedSize(std::string_view text) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = fw::utf8::DecodeAt(text, pos);
        count += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
    return count;
}

// The limit is 2^30 - 1, the largest value NextPowerOfTwo accepts.
std::int32_t ToSize(std::size_t n) {
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 2)) {
        throw fw::ArgumentOutOfRangeError("text of " + std::to_string(n) + " bytes is too long for the audio kit");
    }
    return static_cast<std::int32_t>(n);
}

}  // namespace

FmodStringEncoder::FmodStringEncoder() : encodedBuffer(InitialSize), decodedBuffer(InitialSize) {}

std::int32_t FmodStringEncoder::NextPowerOfTwo(std::int32_t n) {
    if (n < 1) {
        return 1;
    }
    if (n >= (1 << 30)) {
        throw fw::ArgumentOutOfRangeError("no 32-bit power of two is greater than " + std::to_string(n));
    }
    std::int32_t power = 1;
    // Equality doubles once more: 127 gives 128, but 128 gives 256. The check above keeps the last
    // doubling at 2^30, inside 32 bits.
    while (power <= n) {
        power *= 2;
    }
    return power;
}

const char* FmodStringEncoder::BytesFromString(std::optional<std::string_view> text) {
    if (!text) {
        return nullptr;
    }
    // The worst case only spares counting when the buffer is surely large enough.
    if (text->size() * WorstBytesPerTextByte + 1 > encodedBuffer.size()) {
        // With 128 bytes, a text of 42 needs at most 127 and skips this count; one of 43 might
        // need 130, so it is counted, and if it is plain ASCII its 44 bytes leave the buffer as it
        // is.
        const std::size_t exact = ExactEncodedSize(*text);
        if (exact + 1 > encodedBuffer.size()) {
            encodedBuffer.assign(static_cast<std::size_t>(NextPowerOfTwo(ToSize(exact + 1))), '\0');
        }
    }
    std::size_t n = 0;
    std::size_t pos = 0;
    while (pos < text->size()) {
        const std::size_t start = pos;
        const char32_t c = fw::utf8::DecodeAt(*text, pos);
        // The decoder answers U+FFFD for a malformed byte and for a real one alike, so the number
        // of bytes consumed tells them apart.
        if (c != fw::utf8::ReplacementCharacter || pos - start == 3) {
            // Well-formed (a literal U+FFFD is three bytes too): copied as it stands.
            std::memcpy(encodedBuffer.data() + n, text->data() + start, pos - start);
            n += pos - start;
        } else {
            std::memcpy(encodedBuffer.data() + n, "\xEF\xBF\xBD", 3);
            n += 3;
        }
    }
    encodedBuffer[n] = '\0';
    return encodedBuffer.data();
}

const char* FmodStringEncoder::PinnedFromString(std::optional<std::string_view> text) {
    const char* bytes = BytesFromString(text);
    // A missing text gives null here, which leaves the encoder unpinned.
    pin = bytes;
    return bytes;
}

std::string FmodStringEncoder::StringFromNative(const char* native) {
    if (native == nullptr) {
        return {};
    }
    const std::size_t length = std::strlen(native);
    if (length == 0) {
        return {};
    }
    // No room is kept for the 0, since the length travels in the view: 128 bytes fit a buffer of
    // 128.
    if (length > encodedBuffer.size()) {
        encodedBuffer.assign(static_cast<std::size_t>(NextPowerOfTwo(ToSize(length))), '\0');
    }
    std::memcpy(encodedBuffer.data(), native, length);
    const std::string_view bytes(encodedBuffer.data(), length);
    // At most one code point per byte; the exact count only when the buffer might be short.
    if (length > decodedBuffer.size()) {
        const std::size_t exact = fw::utf8::Length(bytes);
        if (exact > decodedBuffer.size()) {
            decodedBuffer.assign(static_cast<std::size_t>(NextPowerOfTwo(ToSize(exact))), U'\0');
        }
    }
    std::size_t n = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        decodedBuffer[n++] = fw::utf8::DecodeAt(bytes, pos);
    }
    return fw::utf8::Encode(std::u32string_view(decodedBuffer.data(), n));
}

void FmodStringEncoder::Release() {
    // The pin is cleared before the flag, because once inUse is false another thread may take this
    // encoder and set a pin of its own.
    pin = nullptr;
    std::lock_guard guard(FmodStringMarshal::Lock());
    inUse = false;
}

}  // namespace game
