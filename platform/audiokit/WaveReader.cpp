/*
 * Turns the bytes of a RIFF WAVE file into a WaveSound by walking its chunks in file order. The
 * fmt chunk fills in the channels and rate, the data chunk adds the samples and ends the walk, so
 * whatever follows the samples is not looked at. Offsets are checked against the end of the RIFF
 * chunk before anything is read through the small byte helpers, which do no checks of their own.
 */
#include "platform/audiokit/WaveReader.h"

#include <optional>
#include <string>

#include "platform/audiokit/KitError.h"

namespace platform::audiokit {

namespace {

// Little-endian whatever the host's byte order: 44 AC 00 00 in hex gives 44100. The caller must
// make sure that four bytes exist at the offset.
std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

bool IdIs(std::span<const std::uint8_t> bytes, std::size_t at, const char* id) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (bytes[at + i] != static_cast<std::uint8_t>(id[i])) {
            return false;
        }
    }
    return true;
}

[[noreturn]] void Bad(const std::string& what) { throw KitError(AUDIOKIT_ERR_FILE_BAD, "sound file: " + what); }

}  // namespace

WaveSound WaveReader::Read(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > MaxBytes) {
        Bad("larger than " + std::to_string(MaxBytes) + " bytes");
    }
    if (bytes.size() < 12 || !IdIs(bytes, 0, "RIFF") || !IdIs(bytes, 8, "WAVE")) {
        Bad("not a RIFF WAVE file");
    }
    // The RIFF size may claim less than the file holds (trailing bytes are ignored) but not more.
    const std::uint64_t riffEnd = 8 + static_cast<std::uint64_t>(U32(bytes, 4));
    // The stored size leaves out the 8 bytes of tag and size, hence the 8 added above, in 64 bits
    // so that a size near 4 GiB cannot wrap. An end of at least 12 also keeps the subtraction in
    // the loop below from underflowing.
    if (riffEnd < 12) {
        Bad("the RIFF chunk is too short to hold the WAVE form");
    }
    if (riffEnd > bytes.size()) {
        Bad("truncated: the RIFF chunk claims " + std::to_string(riffEnd) + " bytes, the file has " +
            std::to_string(bytes.size()));
    }
    const std::size_t end = static_cast<std::size_t>(riffEnd);
    std::optional<WaveSound> format;
    std::size_t at = 12;
    // A chunk header takes 8 bytes; a shorter remainder is ignored. The position never passes the
    // end, so the unsigned difference is sound.
    while (end - at >= 8) {
        const std::uint32_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Compared with what remains rather than added to the body offset, so a huge size cannot
        // overflow the check.
        if (size > end - body) {
            Bad("truncated: a chunk claims " + std::to_string(size) + " bytes, " + std::to_string(end - body) +
                " remain");
        }
        if (IdIs(bytes, at, "fmt ")) {
            if (format) {
                Bad("two fmt chunks");
            }
            if (size < 16) {
                Bad("the fmt chunk is shorter than 16 bytes");
            }
            const std::uint16_t tag = U16(bytes, body);
            const std::uint16_t channels = U16(bytes, body + 2);
            const std::uint32_t rate = U32(bytes, body + 4);
            const std::uint16_t blockAlign = U16(bytes, body + 12);
            const std::uint16_t bits = U16(bytes, body + 14);
            if (tag != 1 || bits != 16 || (channels != 1 && channels != 2)) {
                throw KitError(AUDIOKIT_ERR_FORMAT, "sound file: format " + std::to_string(tag) + ", " +
                                                        std::to_string(channels) + " channels, " +
                                                        std::to_string(bits) + " bits; only 16-bit PCM of "
                                                        "one or two channels plays");
            }
            if (rate < 8000 || rate > 192000) {
                throw KitError(AUDIOKIT_ERR_FORMAT, "sound file: rate " + std::to_string(rate) +
                                                        " Hz is outside 8000 to 192000");
            }
            // One frame is 2 bytes per channel: 2 for mono, 4 for stereo.
            if (blockAlign != channels * 2) {
                Bad("block align " + std::to_string(blockAlign) + " does not fit " + std::to_string(channels) +
                    " channels of 16 bits");
            }
            // Having a value here also records that a fmt chunk was seen; the samples stay empty
            // until the data chunk.
            format = WaveSound{channels, static_cast<std::int32_t>(rate), {}};
        } else if (IdIs(bytes, at, "data")) {
            if (!format) {
                Bad("the data chunk comes before the fmt chunk");
            }
            const std::size_t frameBytes = static_cast<std::size_t>(format->channels) * 2;
            // Cuts a partial last frame: a stereo chunk of 10 bytes keeps 10 - 10 % 4 = 8, and one
            // of 3 bytes keeps none and is refused.
            const std::size_t usable = size - size % frameBytes;
            if (usable == 0) {
                Bad("no samples");
            }
            format->data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                                bytes.begin() + static_cast<std::ptrdiff_t>(body + usable));
            return std::move(*format);
        }
        // Chunks are padded to even sizes; a pad byte missing at the very end is forgiven.
        at = body + size;
        // A chunk of 5 bytes is followed by one pad byte, so the next header starts 6 bytes after
        // the body.
        if (size % 2 != 0 && at < end) {
            ++at;
        }
    }
    // Bad always throws, so the function needs no return here.
    Bad(format ? "no data chunk" : "no fmt chunk");
}

}  // namespace platform::audiokit
