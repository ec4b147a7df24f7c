/*
 * Turns a RIFF wave file into a sound asset. Run loads the bytes, ParseWave walks the chunks to
 * collect a 16-byte format header and the samples, and the result goes to the asset writer. An
 * extensible format is reduced to its plain tag on the way, while the chunk's longer tail is still
 * at hand. The duration is worked out last, since it needs both the header's byte rate and the
 * sample size.
 */
#include "tools/texpack/SoundPacker.h"

#include <algorithm>
#include <cstdio>

#include "framework/audio/AudioErrors.h"
#include "framework/audio/WaveLoader.h"
#include "tools/texpack/PackedFile.h"

namespace texpack {

namespace {

using testsupport::ResourceAssetWriters;

// Reads little-endian whatever the host's byte order: 44 AC 00 00 gives 44100. There is no bounds
// check, so the caller must know that four bytes follow. Each byte is widened before its shift so
// that a high top byte cannot overflow a signed int.
std::uint32_t UInt32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The sound asset's 16-byte header has no room for the extensible header's sub-format, so the
// header takes the sub-format's own tag (PCM or IEEE float).
bool ResolveExtensibleTag(std::vector<std::uint8_t>::const_iterator chunk, std::uint64_t size,
                          std::vector<std::uint8_t>& header, std::string& error) {
    // The tag is the header's first two bytes, low byte first. Any other tag leaves the header as
    // it was copied.
    if ((header[0] | (header[1] << 8)) != static_cast<int>(fw::WaveFormatTag::Extensible)) {
        return true;
    }
    if (size < static_cast<std::uint64_t>(fw::WaveLoader::ExtensibleFormatSize)) {
        error = "extensible format chunk of " + std::to_string(size) + " bytes";
        return false;
    }
    try {
        // The GUID comes from the chunk itself, since the header holds just its first 16 bytes.
        // The tag found overwrites the extensible one, so PCM is stored as 01 00 and IEEE float as
        // 03 00.
        const std::vector<std::uint8_t> guid(chunk + 24, chunk + 40);
        const std::int32_t tag = fw::WaveLoader::ExtensibleSubFormat(guid);
        header[0] = static_cast<std::uint8_t>(tag);
        header[1] = 0;
    } catch (const fw::AudioFormatError& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace

bool SoundPacker::ParseWave(const std::vector<std::uint8_t>& file, ResourceAssetWriters::SoundSource& sound,
                            std::string& error) {
    if (file.size() < 12 || std::string(file.begin(), file.begin() + 4) != "RIFF" ||
        std::string(file.begin() + 8, file.begin() + 12) != "WAVE") {
        error = "not a RIFF wave file";
        return false;
    }
    bool haveFormat = false;
    bool haveData = false;
    std::size_t at = 12;
    // The offset never exceeds the file size here, so the unsigned subtraction cannot wrap. Format
    // and data may come in either order, other chunks are skipped, and the walk stops once both
    // are found.
    while (file.size() - at >= 8 && !(haveFormat && haveData)) {
        const auto chunk = file.begin() + static_cast<std::ptrdiff_t>(at);
        const std::string id(chunk, chunk + 4);
        const std::uint64_t size = UInt32At(file, at + 4);
        at += 8;
        // Compared with the bytes left, not added to the offset, so a huge declared size cannot
        // wrap past the check.
        if (size > file.size() - at) {
            error = "chunk '" + id + "' runs past the end of the file";
            return false;
        }
        const auto begin = file.begin() + static_cast<std::ptrdiff_t>(at);
        if (id == "fmt ") {
            if (size < 16) {
                error = "format chunk of " + std::to_string(size) + " bytes";
                return false;
            }
            sound.header.assign(begin, begin + 16);
            if (!ResolveExtensibleTag(begin, size, sound.header, error)) {
                return false;
            }
            haveFormat = true;
        } else if (id == "data") {
            sound.data.assign(begin, begin + static_cast<std::ptrdiff_t>(size));
            haveData = true;
        }
        at += static_cast<std::size_t>(size + (size & 1u));  // chunks are padded to even sizes
        // An odd-sized last chunk may lack its padding byte: with 5 bytes left, a 5-byte chunk
        // advances by 6. Without the clamp the loop's subtraction would wrap to a huge number.
        at = std::min(at, file.size());
    }
    if (!haveFormat || !haveData) {
        error = haveFormat ? "no data chunk" : "no format chunk";
        return false;
    }
    // Bytes 8 to 11 of the format header hold the average bytes per second. Zero is refused
    // because it divides below.
    const std::uint32_t byteRate = UInt32At(sound.header, 8);
    if (byteRate == 0) {
        error = "a byte rate of 0";
        return false;
    }
    // Multiplied in 64 bits before dividing, so fractions of a second survive: 88200 bytes at
    // 176400 per second give 500 ms. The remainder is dropped.
    const std::uint64_t durationMs = static_cast<std::uint64_t>(sound.data.size()) * 1000u / byteRate;
    if (durationMs > 0x7FFFFFFFu) {
        error = "a sound longer than the asset's 32-bit millisecond duration";
        return false;
    }
    sound.durationMs = static_cast<std::int32_t>(durationMs);
    sound.loopStart = 0;
    sound.loopLength = 0;
    return true;
}

int SoundPacker::Run(const std::vector<std::string>& arguments) {
    const PackerArguments parsed = ParsePackerArguments(arguments);
    const std::vector<std::string>& paths = parsed.Paths;
    if (paths.size() != 2) {
        std::fprintf(stderr, "usage: stonewake-texpack sound [--lz4] input.wav output.asset\n");
        return 2;
    }
    std::vector<std::uint8_t> file;
    if (!ReadSourceFile(paths[0], file)) {
        return 1;
    }
    ResourceAssetWriters::SoundSource sound;
    std::string error;
    if (!ParseWave(file, sound, error)) {
        std::fprintf(stderr, "stonewake-texpack: %s: %s\n", paths[0].c_str(), error.c_str());
        return 1;
    }
    return WritePackedFile(paths[1], ResourceAssetWriters::BuildSoundClipAsset(sound, PackedContainer(parsed.Lz4))) ? 0 : 1;
}

}  // namespace texpack
