/*
 * Parses a RIFF WAVE stream into its sample data and format, and converts 24-bit, float, IMA ADPCM
 * and MS-ADPCM samples to 16-bit PCM. Load leaves the data in its stored encoding; converting is a
 * separate call, which for ADPCM needs the channels and block alignment that Load reports. The
 * block decoders size their output with AdpcmFrameCount and then write through a bare pointer, so
 * counting and decoding must agree for each block. Each ADPCM kind has a one-nibble public decoder
 * and a faster internal one, and a change to one must be made in the other.
 */
#include "framework/audio/WaveLoader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>

#include "framework/audio/AudioErrors.h"
#include "framework/audio/WaveChunkReader.h"
#include "framework/base/FloatConvert.h"

namespace fw {
namespace {

// The standard IMA step sizes. The decoders hold the step index within 0..88, which keeps each
// look-up inside the table.
constexpr std::array<std::int32_t, 89> ImaStepTable = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Change of the step index for each nibble: magnitudes 0 to 3 lower it by one, larger ones raise
// it by 2 to 8. The second half repeats the first because bit 3 is only the sign.
constexpr std::array<std::int32_t, 16> ImaIndexTable = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// Factors for the delta in 256ths: 230 shrinks it to about 0.9 of its size, 768 triples it. The
// index is the raw nibble, so entry 8 belongs to the signed value -8.
constexpr std::array<std::int32_t, 16> MsAdaptationTable = {230, 230, 230, 230, 307, 409, 512, 614,
                                                            768, 614, 512, 409, 307, 230, 230, 230};
// Weights of the last two samples in 256ths, chosen per block by an index that counts for both
// tables. Pair 1, 512 and -256, predicts 2 x sample1 - sample2, a straight line through the two.
constexpr std::array<std::int32_t, 7> MsCoefficient1 = {256, 512, 0, 192, 240, 460, 392};
constexpr std::array<std::int32_t, 7> MsCoefficient2 = {0, -256, 0, 64, 0, -208, -232};

// The IMA difference for each step index and the three magnitude bits of a nibble, summed from the
// shifted steps exactly as the nibble decoder sums them, so the block decoder needs one look-up.
constexpr std::array<std::int32_t, 89 * 8> ImaDiffTable = [] {
    std::array<std::int32_t, 89 * 8> table{};
    for (std::size_t index = 0; index < 89; ++index) {
        const std::int32_t step = ImaStepTable[index];
        for (std::int32_t bits = 0; bits < 8; ++bits) {
            // Each shift drops its own fraction, so the terms must be summed one by one. Step 7
            // with bits 7 gives 0 + 7 + 3 + 1 = 11, where a single 7 x 15 / 8 would give 13.
            std::int32_t diff = step >> 3;
            if ((bits & 4) != 0) diff += step;
            if ((bits & 2) != 0) diff += step >> 1;
            if ((bits & 1) != 0) diff += step >> 2;
            table[index * 8 + static_cast<std::size_t>(bits)] = diff;
        }
    }
    return table;
}();

// A 16-bit predictor, a step index byte and one byte that the decoder passes over.
constexpr std::int32_t ImaHeaderBytes = 4;  // per channel
// One predictor index byte, then the delta and two samples of 16 bits each.
constexpr std::int32_t MsHeaderBytes = 7;   // per channel

// Samples per channel in `bytes` of one IMA block: the header sample plus 8 per whole group of 4
// bytes per channel. Bytes that do not fill a group are not decoded (they would not interleave).
std::int64_t ImaSamplesIn(std::int64_t bytes, std::int32_t channels) {
    const std::int64_t perChannel = bytes / channels;
    if (perChannel < ImaHeaderBytes) {
        return 0;
    }
    // A mono block of 256 bytes gives 252 / 4 x 8 + 1 = 505 samples; one of 258 bytes gives 505 as
    // well.
    return ((perChannel - ImaHeaderBytes) / 4) * 8 + 1;
}

// Samples per channel in `bytes` of one MS-ADPCM block: two header samples, then each data byte
// holds two mono samples or one whole stereo frame (so an odd stereo byte count loses nothing).
std::int64_t MsSamplesIn(std::int64_t bytes, std::int32_t channels) {
    if (bytes < static_cast<std::int64_t>(MsHeaderBytes) * channels) {
        return 0;
    }
    // Counting the 7 header bytes as data would give 14 samples where they hold 2, hence the 12. A
    // mono block of 256 bytes gives 500 samples, and so does a stereo block of 512.
    return bytes * 2 / channels - 12;
}

bool IsImaFormat(std::int32_t format) { return format == 0x1300 || format == 0x1301; }
bool IsMsFormat(std::int32_t format) { return format == 0x1302 || format == 0x1303; }
// Knows only the ADPCM codes: a stereo PCM or float format would also come out as 1, so the
// callers use it for ADPCM alone.
std::int32_t ChannelsOf(std::int32_t format) { return (format == 0x1301 || format == 0x1303) ? 2 : 1; }

// The bytes [offset, offset + count) of data, or the given error when they lie outside.
std::span<const std::uint8_t> Slice(std::span<const std::uint8_t> data, std::int32_t offset, std::int32_t count,
                                    const char* message) {
    // The signs are tested first because a negative value would turn huge in the cast. The sum is
    // taken in 64 bits, where two 32-bit values cannot wrap round.
    if (offset < 0 || count < 0 || static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(count) > data.size()) {
        throw ArgumentError(message);
    }
    return data.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
}

void CheckAdpcmLayout(std::int32_t channels, std::int32_t blockAlign) {
    if (channels != 1 && channels != 2) {
        throw ArgumentOutOfRangeError("channels: ADPCM data has one or two channels");
    }
    // With a block size of zero the decode loops would not advance, so it is refused before they
    // start, with an error type of its own.
    if (blockAlign == 0) {
        throw DivisionByZeroError("blockAlign: an ADPCM block cannot be empty");
    }
    if (blockAlign < 0) {
        throw ArgumentOutOfRangeError("blockAlign: must be positive");
    }
}

std::int16_t ReadInt16(const std::uint8_t* p) {
    // Low byte first and signed: FE FF gives -2. The caller must have two readable bytes at p.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

void WriteInt16(std::vector<std::uint8_t>& out, std::size_t sampleIndex, std::int32_t value) {
    // Keeps the low 16 bits only, so a value outside the 16-bit range must be clipped before it
    // gets here.
    const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    out[sampleIndex * 2] = static_cast<std::uint8_t>(bits & 0xFF);
    out[sampleIndex * 2 + 1] = static_cast<std::uint8_t>(bits >> 8);
}

std::vector<std::uint8_t> AllocateFrames(std::int64_t frames, std::int32_t channels) {
    // Computed in 64 bits so that the limit is tested on the true size. For stereo, at 4 bytes a
    // frame, it allows 536,870,911 frames.
    const std::int64_t bytes = frames * channels * 2;
    if (bytes > std::numeric_limits<std::int32_t>::max()) {
        throw AudioFormatError("decoded sound would exceed 2 GiB");
    }
    return std::vector<std::uint8_t>(static_cast<std::size_t>(bytes), 0);
}

// The block decoders keep their state in locals and write through a plain pointer: stores through
// the output bytes could otherwise alias a state kept in memory, and every sample would reload it.
inline void StoreInt16(std::uint8_t* at, std::int32_t value) noexcept {
    const auto bits = static_cast<std::uint16_t>(value);
    at[0] = static_cast<std::uint8_t>(bits & 0xFF);
    at[1] = static_cast<std::uint8_t>(bits >> 8);
}

// One IMA nibble on a state held in locals; the same arithmetic as WaveLoader::DecodeImaNibble,
// with the step index already inside 0..88.
inline std::int32_t ImaNext(std::int32_t& predictor, std::int32_t& stepIndex, std::uint32_t nibble) noexcept {
    // Each step index owns a row of eight differences. From predictor 0 and index 0, nibble 7 adds
    // 11 and moves the index to 8, so the next nibble works with step 16. The look-up must come
    // before the index changes.
    const std::int32_t magnitude = ImaDiffTable[static_cast<std::size_t>(stepIndex) * 8 + (nibble & 7)];
    const std::int32_t diff = (nibble & 8) != 0 ? -magnitude : magnitude;
    predictor = std::clamp(predictor + diff, -32768, 32767);
    stepIndex = std::clamp(stepIndex + ImaIndexTable[nibble], 0, 88);
    return predictor;
}

// One MS-ADPCM nibble on a state held in locals; the same arithmetic as
// WaveLoader::DecodeMsAdpcmNibble. Samples stay 16-bit and coefficients below 1024, so the
// prediction fits 32 bits; the delta may grow to the 32-bit limit, so its products take 64.
struct MsChannel {
    std::int32_t delta;
    // The newest decoded sample; sample2 is the one before it.
    std::int32_t sample1;
    std::int32_t sample2;
    std::int32_t coefficient1;
    std::int32_t coefficient2;
};

inline std::int32_t MsNext(MsChannel& state, std::uint32_t nibble) noexcept {
    // Division rounds towards zero where a right shift would round down: -257 / 256 is -1, but the
    // shift gives -2. The error would feed into the samples that follow.
    const std::int32_t predicted = (state.sample1 * state.coefficient1 + state.sample2 * state.coefficient2) / 256;
    // Reads the nibble as a signed 4-bit number: 9 becomes -7.
    const std::int64_t signedNibble = static_cast<std::int32_t>(nibble) - ((nibble & 8) != 0 ? 16 : 0);
    // With samples 100 and 90 and the weights 512 and -256 the prediction is 110; nibble 9 at
    // delta 16 takes off 112, which leaves -2.
    const auto next = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(predicted + signedNibble * state.delta, -32768, 32767));
    state.sample2 = state.sample1;
    state.sample1 = next;
    const std::int64_t product = static_cast<std::int64_t>(MsAdaptationTable[nibble]) * state.delta;
    // 4096 / 256 is 16, so the test keeps the delta from falling below 16. In the example above
    // 614 x 16 = 9824 gives the next delta 38. A negative delta from a block header also ends up
    // at 16 here.
    state.delta = product > 4095 ? static_cast<std::int32_t>(std::min<std::int64_t>(
                                       product / 256, std::numeric_limits<std::int32_t>::max()))
                                 : 16;
    return next;
}

}  // namespace

// Maps a wave format tag and layout to an OpenAL buffer format, and throws NotSupportedError for
// other tags or channel counts. PCM that is not 8-bit gets the 16-bit code, 24-bit included, which
// fits that data only once Convert24To16 has run.
std::int32_t WaveLoader::GetAlFormat(std::int32_t formatTag, std::int32_t channels, std::int32_t bitsPerSample) {
    if (channels != 1 && channels != 2) {
        throw NotSupportedError("only mono and stereo sounds are supported");
    }
    const bool stereo = channels == 2;
    switch (formatTag) {
        case 1:
            if (bitsPerSample == 8) {
                return stereo ? 0x1102 : 0x1100;
            }
            return stereo ? 0x1103 : 0x1101;
        case 2: return stereo ? 0x1303 : 0x1302;
        case 3: return stereo ? 0x10011 : 0x10010;
        case 17: return stereo ? 0x1301 : 0x1300;
        default: throw NotSupportedError("wave format tag " + std::to_string(formatTag) + " is not supported");
    }
}

// Samples per channel in one full block. Zero means either that the format is not ADPCM or that
// the block is too small for its header; Load relies on the second meaning to refuse a file.
std::int32_t WaveLoader::GetSampleAlignment(std::int32_t alFormat, std::int32_t blockAlign) {
    if (blockAlign <= 0) {
        return 0;
    }
    if (IsImaFormat(alFormat)) {
        return static_cast<std::int32_t>(ImaSamplesIn(blockAlign, ChannelsOf(alFormat)));
    }
    if (IsMsFormat(alFormat)) {
        return static_cast<std::int32_t>(MsSamplesIn(blockAlign, ChannelsOf(alFormat)));
    }
    return 0;
}

std::int64_t WaveLoader::AdpcmFrameCount(std::int32_t alFormat, std::int64_t count, std::int32_t blockAlign) {
    if (blockAlign <= 0 || count <= 0) {
        return 0;
    }
    const std::int32_t channels = ChannelsOf(alFormat);
    auto samplesIn = IsImaFormat(alFormat) ? ImaSamplesIn : MsSamplesIn;
    if (!IsImaFormat(alFormat) && !IsMsFormat(alFormat)) {
        return 0;
    }
    // Full blocks plus whatever a shorter last block holds. For 600 bytes of mono IMA in blocks of
    // 256 that is 2 x 505 + 169 = 1179; a remainder too short for a header adds nothing.
    return (count / blockAlign) * samplesIn(blockAlign, channels) + samplesIn(count % blockAlign, channels);
}

// Reads from the stream's current position up to the end of the data chunk and leaves what follows
// unread. The chunks before it may come in other orders, but fmt has to precede data. A stream
// without a data chunk ends in EndOfDataError, when the next chunk id cannot be read.
WaveLoadResult WaveLoader::Load(std::istream& stream) {
    WaveChunkReader reader(stream);
    const std::string riff = reader.ReadId();
    // The overall RIFF size is passed over; the walk depends on the chunk sizes alone.
    reader.ReadUInt32();
    const std::string wave = reader.ReadId();
    if (riff != "RIFF" || wave != "WAVE") {
        throw AudioFormatError("not a RIFF WAVE stream");
    }

    std::int32_t tag = 0;
    std::int32_t channels = 0;
    std::int32_t frequency = 0;
    std::int32_t blockAlign = 0;
    std::int32_t bits = 0;
    std::int32_t samplesPerBlock = 0;
    std::int32_t sampleCount = 0;
    bool haveFormat = false;
    std::vector<std::uint8_t> data;

    for (;;) {
        const std::string id = reader.ReadId();
        const std::uint32_t size = reader.ReadUInt32();
        // Sizes of 2 GiB and more are refused here, so the later narrowing to 32-bit values holds.
        if (size > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
            throw AudioFormatError("chunk '" + id + "' has a negative size");
        }
        const std::int64_t chunkSize = size;
        // Chunks are padded to an even length; the pad byte is not counted in the size.
        const std::int64_t padded = chunkSize + (chunkSize & 1);
        if (id == "fmt ") {
            if (chunkSize < 16) {
                throw AudioFormatError("the fmt chunk is shorter than 16 bytes");
            }
            // Kept unsigned, because the extensible tag 0xFFFE would otherwise come out as -2 and
            // match nothing.
            tag = static_cast<std::uint16_t>(reader.ReadInt16());
            channels = reader.ReadInt16();
            frequency = reader.ReadInt32();
            // The byte rate, which is not used.
            reader.ReadInt32();
            blockAlign = reader.ReadInt16();
            bits = reader.ReadInt16();
            std::int64_t used = 16;
            if (chunkSize >= 18) {
                reader.ReadInt16();  // extra size: the chunk size alone says where the chunk ends
                used += 2;
                if (tag == 17 && chunkSize >= 20) {
                    // A value of 0, given here or left from the start, is replaced later by the
                    // count worked out from the block size.
                    samplesPerBlock = static_cast<std::uint16_t>(reader.ReadInt16());
                    used += 2;
                }
            }
            if (tag == static_cast<std::int32_t>(WaveFormatTag::Extensible)) {
                if (chunkSize < ExtensibleFormatSize) {
                    throw AudioFormatError("the extensible fmt chunk is shorter than 40 bytes");
                }
                // 18 bytes are consumed by now; these 6 and the 16 of the GUID make up the 40. The
                // tag found in the GUID then replaces the extensible one, so the code below sees
                // plain PCM or float.
                reader.Skip(6);  // valid bits (the container size in bits decides) and channel mask
                tag = ExtensibleSubFormat(reader.ReadBytes(16));
                used = ExtensibleFormatSize;
            }
            // Passes over what was not read, and the pad byte. A 50-byte MS-ADPCM fmt chunk leaves
            // 32 bytes, so coefficients listed in the file are ignored in favour of the built-in
            // tables.
            reader.Skip(padded - used);
            haveFormat = true;
        } else if (id == "fact") {
            // The tag is known only after fmt, so a fact chunk ahead of it is skipped whole, and
            // the frame count then comes from the data length.
            std::int64_t used = 0;
            // The true length of ADPCM data: the last block is padded to the block size.
            if ((tag == 17 || tag == 2) && chunkSize >= 4) {
                sampleCount = reader.ReadInt32();
                used = 4;
                if (sampleCount < 0) {
                    throw AudioFormatError("the fact chunk gives a negative sample count");
                }
            }
            reader.Skip(padded - used);
        } else if (id == "data") {
            // The unpadded size is enough, as no chunk is read after this one.
            data = reader.ReadBytes(chunkSize);
            break;
        } else {
            reader.Skip(padded);
        }
    }

    if (!haveFormat) {
        throw AudioFormatError("the data chunk comes before any fmt chunk");
    }
    if (frequency <= 0) {
        throw AudioFormatError("the sample rate must be positive");
    }
    // Also establishes that there are one or two channels, on which the divisions below depend.
    const std::int32_t format = GetAlFormat(tag, channels, bits);
    const auto length = static_cast<std::int64_t>(data.size());
    // A count from the fact chunk takes precedence; 0 means that it must be derived from the data.
    std::int64_t frames = sampleCount;
    if (tag == 2 || tag == 17) {
        if (GetSampleAlignment(format, blockAlign) <= 0) {
            throw AudioFormatError("the ADPCM block alignment cannot hold a block header");
        }
        // Stereo blocks alternate 4-byte groups of left and right. 512 bytes leave 252 per channel
        // after the header, which is 63 groups; 516 leave 254 and are refused.
        if (tag == 17 && channels == 2 && (blockAlign / 2 - ImaHeaderBytes) % 4 != 0) {
            throw AudioFormatError("a stereo IMA ADPCM block must hold whole 4-byte groups");
        }
        if (samplesPerBlock == 0) {
            samplesPerBlock = GetSampleAlignment(format, blockAlign);
        }
        if (frames == 0) {
            frames = AdpcmFrameCount(format, length, blockAlign);
        }
    } else {
        // This test must come before the division below, where fewer than 8 bits would make the
        // divisor zero.
        const bool validBits = tag == 1 ? (bits == 8 || bits == 16 || bits == 24) : bits == 32;
        if (!validBits) {
            throw AudioFormatError("unsupported bits per sample: " + std::to_string(bits));
        }
        if (frames == 0) {
            // 600 bytes of 24-bit stereo give 600 / (2 x 3) = 100 frames; an incomplete last frame
            // is not counted.
            frames = length / (channels * (bits / 8));
        }
    }
    // Mono ADPCM holds about two samples per byte, so data below 2 GiB can still exceed a 32-bit
    // frame count.
    if (frames > std::numeric_limits<std::int32_t>::max()) {
        throw AudioFormatError("too many samples");
    }

    WaveLoadResult result;
    result.data = std::move(data);
    result.format = format;
    result.frequency = frequency;
    result.channels = channels;
    result.blockAlign = blockAlign;
    result.bitsPerSample = bits;
    result.samplesPerBlock = samplesPerBlock;
    result.sampleCount = static_cast<std::int32_t>(frames);
    return result;
}

std::int32_t WaveLoader::ExtensibleSubFormat(std::span<const std::uint8_t> guid) {
    // Sub-format GUIDs of the wave formats share these twelve bytes after their 32-bit format tag.
    static constexpr std::array<std::uint8_t, 12> Base = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                                          0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    // The format tag sits in the first four bytes, low byte first. The upper two must be zero, or
    // a larger tag would pass as its low 16 bits.
    if (guid.size() == 16 && std::equal(Base.begin(), Base.end(), guid.begin() + 4) && guid[2] == 0 && guid[3] == 0) {
        const std::int32_t tag = guid[0] | (guid[1] << 8);
        if (tag == static_cast<std::int32_t>(WaveFormatTag::Pcm) || tag == static_cast<std::int32_t>(WaveFormatTag::IeeeFloat)) {
            return tag;
        }
    }
    throw AudioFormatError("the extensible wave's sub-format is neither PCM nor IEEE float");
}

std::vector<std::uint8_t> WaveLoader::Convert24To16(std::span<const std::uint8_t> data, std::int32_t offset,
                                                    std::int32_t count) {
    // Empty input raises a different error from a badly sized one, so a caller that may have no
    // samples should test for that first.
    if (count == 0) {
        throw IndexOutOfRangeError("count: no 24-bit samples to convert");
    }
    if (count < 0 || count % 3 != 0) {
        throw ArgumentError("count: 24-bit data must be whole 3-byte samples");
    }
    const auto in = Slice(data, offset, count, "offset and count lie outside the 24-bit data");
    std::vector<std::uint8_t> out(static_cast<std::size_t>(count / 3) * 2);
    for (std::size_t i = 0, o = 0; i < in.size(); i += 3, o += 2) {
        // Drops the lowest of the three bytes: 56 34 12, the value 0x123456, becomes 34 12, which
        // is 0x1234. The sign is in the top byte and is kept.
        out[o] = in[i + 1];
        out[o + 1] = in[i + 2];
    }
    return out;
}

std::vector<std::uint8_t> WaveLoader::ConvertFloatTo16(std::span<const std::uint8_t> data, std::int32_t offset,
                                                       std::int32_t count) {
    if (count == 0) {
        throw IndexOutOfRangeError("count: no float samples to convert");
    }
    if (count < 0 || count % 4 != 0) {
        throw ArgumentError("count: float data must be whole 4-byte samples");
    }
    const auto in = Slice(data, offset, count, "offset and count lie outside the float data");
    std::vector<std::uint8_t> out(static_cast<std::size_t>(count / 4) * 2);
    for (std::size_t i = 0; i < in.size() / 4; ++i) {
        // Assembled by shifts, so the result does not depend on the byte order of the machine.
        std::uint32_t bits = static_cast<std::uint32_t>(in[i * 4]) | (static_cast<std::uint32_t>(in[i * 4 + 1]) << 8) |
                             (static_cast<std::uint32_t>(in[i * 4 + 2]) << 16) |
                             (static_cast<std::uint32_t>(in[i * 4 + 3]) << 24);
        float value = 0.0f;
        // Copying the bits reinterprets them as a float without breaking the aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        // Out-of-range samples clip instead of wrapping round to the opposite sign.
        WriteInt16(out, i, TruncateTo<std::int16_t>(static_cast<double>(value) * 32767.0));
    }
    return out;
}

// Decodes one nibble and carries the predictor and step index over to the next call, so nibbles
// must be passed in stream order with one state per channel. Bits above the low four are ignored.
std::int16_t WaveLoader::DecodeImaNibble(ImaAdpcmState& state, std::int32_t nibble) {
    nibble &= 0x0F;
    // The state belongs to the caller and may hold an index outside the table, so it is clamped
    // before the look-up as well as after the update.
    const std::int32_t step = ImaStepTable[static_cast<std::size_t>(std::clamp(state.stepIndex, 0, 88))];
    std::int32_t diff = step >> 3;
    if ((nibble & 4) != 0) diff += step;
    if ((nibble & 2) != 0) diff += step >> 1;
    if ((nibble & 1) != 0) diff += step >> 2;
    if ((nibble & 8) != 0) diff = -diff;
    state.predictor = std::clamp(state.predictor + diff, -32768, 32767);
    state.stepIndex = std::clamp(state.stepIndex + ImaIndexTable[static_cast<std::size_t>(nibble)], 0, 88);
    return static_cast<std::int16_t>(state.predictor);
}

std::int16_t WaveLoader::DecodeMsAdpcmNibble(MsAdpcmState& state, std::int32_t nibble) {
    nibble &= 0x0F;
    // 64-bit products, because nothing here bounds the samples and coefficients in the caller's
    // state.
    const std::int64_t predicted =
        (static_cast<std::int64_t>(state.sample1) * state.coefficient1 +
         static_cast<std::int64_t>(state.sample2) * state.coefficient2) / 256;
    const std::int32_t signedNibble = nibble >= 8 ? nibble - 16 : nibble;
    const std::int64_t next = std::clamp<std::int64_t>(predicted + static_cast<std::int64_t>(signedNibble) * state.delta,
                                                       -32768, 32767);
    // The older sample must be saved before the newest is overwritten.
    state.sample2 = state.sample1;
    state.sample1 = static_cast<std::int32_t>(next);
    const std::int64_t product = static_cast<std::int64_t>(MsAdaptationTable[static_cast<std::size_t>(nibble)]) * state.delta;
    // A long run of large steps would grow the delta past 32 bits; it saturates instead.
    state.delta = product > 4095 ? static_cast<std::int32_t>(std::min<std::int64_t>(
                                       product / 256, std::numeric_limits<std::int32_t>::max()))
                                 : 16;
    return static_cast<std::int16_t>(next);
}

// Decodes block by block, and within a block one channel at a time, spreading each channel's
// samples over the interleaved output. Each block restarts from its own header, so no state passes
// from one block to the next.
std::vector<std::uint8_t> WaveLoader::ConvertIma4ToPcm(std::span<const std::uint8_t> data, std::int32_t offset,
                                                       std::int32_t count, std::int32_t channels,
                                                       std::int32_t blockAlign) {
    CheckAdpcmLayout(channels, blockAlign);
    const auto in = Slice(data, offset, count, "offset and count lie outside the ADPCM data");
    const std::int32_t format = channels == 2 ? 0x1301 : 0x1300;
    std::vector<std::uint8_t> pcm = AllocateFrames(AdpcmFrameCount(format, count, blockAlign), channels);

    // Every block writes 1 + 8 x groups frames, exactly what AdpcmFrameCount counted for it.
    const auto ch = static_cast<std::size_t>(channels);
    std::uint8_t* out = pcm.data();
    for (std::size_t start = 0; start < in.size(); start += static_cast<std::size_t>(blockAlign)) {
        // The last block may be shorter than the others.
        const std::size_t n = std::min(in.size() - start, static_cast<std::size_t>(blockAlign));
        const std::int64_t samples = ImaSamplesIn(static_cast<std::int64_t>(n), channels);
        if (samples == 0) {
            break;  // a trailing piece too short for its header
        }
        const std::uint8_t* block = in.data() + start;
        // The header sample is not part of a group: 505 samples make 63 groups of 8.
        const auto groupCount = static_cast<std::size_t>((samples - 1) / 8);
        for (std::size_t c = 0; c < ch; ++c) {
            const std::uint8_t* header = block + c * ImaHeaderBytes;
            std::int32_t predictor = ReadInt16(header);
            // ImaNext looks up the step unchecked, so an index above 88 in the header is limited
            // here.
            std::int32_t stepIndex = std::min<std::int32_t>(header[2], 88);
            std::uint8_t* to = out + c * 2;
            // The header's predictor is itself the block's first sample.
            StoreInt16(to, predictor);
            to += ch * 2;
            // The groups begin after the headers of all channels. In stereo, bytes 8 to 11 are
            // left and 12 to 15 right, and each channel's next group lies 8 bytes on.
            const std::uint8_t* bytes = block + ch * ImaHeaderBytes + c * 4;
            for (std::size_t g = 0; g < groupCount; ++g, bytes += ch * 4) {
                for (std::size_t k = 0; k < 4; ++k) {
                    const std::uint32_t byte = bytes[k];
                    // The low nibble comes first in time, the reverse of the MS-ADPCM order.
                    StoreInt16(to, ImaNext(predictor, stepIndex, byte & 0x0F));
                    to += ch * 2;
                    StoreInt16(to, ImaNext(predictor, stepIndex, byte >> 4));
                    to += ch * 2;
                }
            }
        }
        // The channel loop wrote through its own pointer, so the block is stepped over here: 505
        // stereo frames take 2020 bytes.
        out += (1 + groupCount * 8) * ch * 2;
    }
    return pcm;
}

// Decodes block by block in output order, with both stereo channels advancing together. As with
// IMA, each block's header sets the whole state anew.
std::vector<std::uint8_t> WaveLoader::ConvertMsAdpcmToPcm(std::span<const std::uint8_t> data, std::int32_t offset,
                                                          std::int32_t count, std::int32_t channels,
                                                          std::int32_t blockAlign) {
    CheckAdpcmLayout(channels, blockAlign);
    const auto in = Slice(data, offset, count, "offset and count lie outside the ADPCM data");
    const std::int32_t format = channels == 2 ? 0x1303 : 0x1302;
    std::vector<std::uint8_t> pcm = AllocateFrames(AdpcmFrameCount(format, count, blockAlign), channels);
    const auto ch = static_cast<std::size_t>(channels);

    // Every block writes MsSamplesIn frames, exactly what AdpcmFrameCount counted for it.
    std::uint8_t* out = pcm.data();
    std::array<MsChannel, 2> states{};
    for (std::size_t start = 0; start < in.size(); start += static_cast<std::size_t>(blockAlign)) {
        const std::size_t n = std::min(in.size() - start, static_cast<std::size_t>(blockAlign));
        // The count is 0 for a piece shorter than its header and at least 2 otherwise, so this
        // stops at a trailing fragment.
        if (MsSamplesIn(static_cast<std::int64_t>(n), channels) < 2) {
            break;
        }
        const std::uint8_t* p = in.data() + start;
        for (std::size_t c = 0; c < ch; ++c) {
            // The tables hold seven pairs, so a larger index in the file is limited to the last
            // one.
            const std::size_t predictor = std::min<std::size_t>(p[c], 6);
            states[c].coefficient1 = MsCoefficient1[predictor];
            states[c].coefficient2 = MsCoefficient2[predictor];
        }
        p += ch;
        // The header is grouped by field, not by channel: the deltas of all channels, then the
        // newer samples, then the older ones. These three loops must keep that order.
        for (std::size_t c = 0; c < ch; ++c, p += 2) states[c].delta = ReadInt16(p);
        for (std::size_t c = 0; c < ch; ++c, p += 2) states[c].sample1 = ReadInt16(p);
        for (std::size_t c = 0; c < ch; ++c, p += 2) states[c].sample2 = ReadInt16(p);
        // sample2 is the older of the two, so it is written first.
        for (std::size_t c = 0; c < ch; ++c, out += 2) StoreInt16(out, states[c].sample2);
        for (std::size_t c = 0; c < ch; ++c, out += 2) StoreInt16(out, states[c].sample1);
        // Mono: two samples per byte. Stereo: one frame per byte, so every byte is decoded, also
        // the last of a block of odd length.
        const std::size_t dataBytes = n - MsHeaderBytes * ch;
        if (ch == 1) {
            MsChannel only = states[0];
            for (std::size_t i = 0; i < dataBytes; ++i, out += 4) {
                // The high nibble is the earlier sample, and the second call builds on the state
                // left by the first.
                StoreInt16(out, MsNext(only, p[i] >> 4));
                StoreInt16(out + 2, MsNext(only, p[i] & 0x0F));
            }
        } else {
            MsChannel left = states[0];
            MsChannel right = states[1];
            for (std::size_t i = 0; i < dataBytes; ++i, out += 4) {
                // The high nibble belongs to the left channel and the low one to the right.
                StoreInt16(out, MsNext(left, p[i] >> 4));
                StoreInt16(out + 2, MsNext(right, p[i] & 0x0F));
            }
        }
    }
    return pcm;
}

}  // namespace fw
