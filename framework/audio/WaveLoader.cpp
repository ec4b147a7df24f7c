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

constexpr std::array<std::int32_t, 89> ImaStepTable = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr std::array<std::int32_t, 16> ImaIndexTable = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

constexpr std::array<std::int32_t, 16> MsAdaptationTable = {230, 230, 230, 230, 307, 409, 512, 614,
                                                            768, 614, 512, 409, 307, 230, 230, 230};
constexpr std::array<std::int32_t, 7> MsCoefficient1 = {256, 512, 0, 192, 240, 460, 392};
constexpr std::array<std::int32_t, 7> MsCoefficient2 = {0, -256, 0, 64, 0, -208, -232};

constexpr std::int32_t ImaHeaderBytes = 4;  // per channel
constexpr std::int32_t MsHeaderBytes = 7;   // per channel

// Samples per channel in `bytes` of one IMA block: the header sample plus 8 per whole group of 4
// bytes per channel. Bytes that do not fill a group are not decoded (they would not interleave).
std::int64_t ImaSamplesIn(std::int64_t bytes, std::int32_t channels) {
    const std::int64_t perChannel = bytes / channels;
    if (perChannel < ImaHeaderBytes) {
        return 0;
    }
    return ((perChannel - ImaHeaderBytes) / 4) * 8 + 1;
}

// Samples per channel in `bytes` of one MS-ADPCM block: two header samples plus two per data byte
// per channel.
std::int64_t MsSamplesIn(std::int64_t bytes, std::int32_t channels) {
    const std::int64_t perChannel = bytes / channels;
    if (perChannel < MsHeaderBytes) {
        return 0;
    }
    return perChannel * 2 - 12;
}

bool IsImaFormat(std::int32_t format) { return format == 0x1300 || format == 0x1301; }
bool IsMsFormat(std::int32_t format) { return format == 0x1302 || format == 0x1303; }
std::int32_t ChannelsOf(std::int32_t format) { return (format == 0x1301 || format == 0x1303) ? 2 : 1; }

// The bytes [offset, offset + count) of data, or the given error when they lie outside.
std::span<const std::uint8_t> Slice(std::span<const std::uint8_t> data, std::int32_t offset, std::int32_t count,
                                    const char* message) {
    if (offset < 0 || count < 0 || static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(count) > data.size()) {
        throw ArgumentError(message);
    }
    return data.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
}

void CheckAdpcmLayout(std::int32_t channels, std::int32_t blockAlign) {
    if (channels != 1 && channels != 2) {
        throw ArgumentOutOfRangeError("channels: ADPCM data has one or two channels");
    }
    if (blockAlign == 0) {
        throw DivisionByZeroError("blockAlign: an ADPCM block cannot be empty");
    }
    if (blockAlign < 0) {
        throw ArgumentOutOfRangeError("blockAlign: must be positive");
    }
}

std::int16_t ReadInt16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

void WriteInt16(std::vector<std::uint8_t>& out, std::size_t sampleIndex, std::int32_t value) {
    const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    out[sampleIndex * 2] = static_cast<std::uint8_t>(bits & 0xFF);
    out[sampleIndex * 2 + 1] = static_cast<std::uint8_t>(bits >> 8);
}

std::vector<std::uint8_t> AllocateFrames(std::int64_t frames, std::int32_t channels) {
    const std::int64_t bytes = frames * channels * 2;
    if (bytes > std::numeric_limits<std::int32_t>::max()) {
        throw AudioFormatError("decoded sound would exceed 2 GiB");
    }
    return std::vector<std::uint8_t>(static_cast<std::size_t>(bytes), 0);
}



}  // namespace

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
    return (count / blockAlign) * samplesIn(blockAlign, channels) + samplesIn(count % blockAlign, channels);
}

WaveLoadResult WaveLoader::Load(std::istream& stream) {
    WaveChunkReader reader(stream);
    const std::string riff = reader.ReadId();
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
            tag = static_cast<std::uint16_t>(reader.ReadInt16());
            channels = reader.ReadInt16();
            frequency = reader.ReadInt32();
            reader.ReadInt32();
            blockAlign = reader.ReadInt16();
            bits = reader.ReadInt16();
            std::int64_t used = 16;
            if (chunkSize >= 18) {
                reader.ReadInt16();  // extra size: the chunk size alone says where the chunk ends
                used += 2;
                if (tag == 17 && chunkSize >= 20) {
                    samplesPerBlock = static_cast<std::uint16_t>(reader.ReadInt16());
                    used += 2;
                }
            }
            if (tag == static_cast<std::int32_t>(WaveFormatTag::Extensible)) {
                if (chunkSize < ExtensibleFormatSize) {
                    throw AudioFormatError("the extensible fmt chunk is shorter than 40 bytes");
                }
                reader.Skip(6);  // valid bits (the container size in bits decides) and channel mask
                tag = ExtensibleSubFormat(reader.ReadBytes(16));
                used = ExtensibleFormatSize;
            }
            reader.Skip(padded - used);
            haveFormat = true;
        } else if (id == "fact") {
            std::int64_t used = 0;
            if (tag == 17 && chunkSize >= 4) {
                sampleCount = reader.ReadInt32();
                used = 4;
                if (sampleCount < 0) {
                    throw AudioFormatError("the fact chunk gives a negative sample count");
                }
            }
            reader.Skip(padded - used);
        } else if (id == "data") {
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
    const std::int32_t format = GetAlFormat(tag, channels, bits);
    const auto length = static_cast<std::int64_t>(data.size());
    std::int64_t frames = sampleCount;
    if (tag == 2 || tag == 17) {
        if (GetSampleAlignment(format, blockAlign) <= 0) {
            throw AudioFormatError("the ADPCM block alignment cannot hold a block header");
        }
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
        const bool validBits = tag == 1 ? (bits == 8 || bits == 16 || bits == 24) : bits == 32;
        if (!validBits) {
            throw AudioFormatError("unsupported bits per sample: " + std::to_string(bits));
        }
        if (frames == 0) {
            frames = length / (channels * (bits / 8));
        }
    }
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
    if (count == 0) {
        throw IndexOutOfRangeError("count: no 24-bit samples to convert");
    }
    if (count < 0 || count % 3 != 0) {
        throw ArgumentError("count: 24-bit data must be whole 3-byte samples");
    }
    const auto in = Slice(data, offset, count, "offset and count lie outside the 24-bit data");
    std::vector<std::uint8_t> out(static_cast<std::size_t>(count / 3) * 2);
    for (std::size_t i = 0, o = 0; i < in.size(); i += 3, o += 2) {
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
        std::uint32_t bits = static_cast<std::uint32_t>(in[i * 4]) | (static_cast<std::uint32_t>(in[i * 4 + 1]) << 8) |
                             (static_cast<std::uint32_t>(in[i * 4 + 2]) << 16) |
                             (static_cast<std::uint32_t>(in[i * 4 + 3]) << 24);
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        // Out-of-range samples clip instead of wrapping round to the opposite sign.
        WriteInt16(out, i, TruncateTo<std::int16_t>(static_cast<double>(value) * 32767.0));
    }
    return out;
}

std::int16_t WaveLoader::DecodeImaNibble(ImaAdpcmState& state, std::int32_t nibble) {
    nibble &= 0x0F;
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
    const std::int64_t predicted =
        (static_cast<std::int64_t>(state.sample1) * state.coefficient1 +
         static_cast<std::int64_t>(state.sample2) * state.coefficient2) / 256;
    const std::int32_t signedNibble = nibble >= 8 ? nibble - 16 : nibble;
    const std::int64_t next = std::clamp<std::int64_t>(predicted + static_cast<std::int64_t>(signedNibble) * state.delta,
                                                       -32768, 32767);
    state.sample2 = state.sample1;
    state.sample1 = static_cast<std::int32_t>(next);
    const std::int64_t product = static_cast<std::int64_t>(MsAdaptationTable[static_cast<std::size_t>(nibble)]) * state.delta;
    // A long run of large steps would grow the delta past 32 bits; it saturates instead.
    state.delta = product > 4095 ? static_cast<std::int32_t>(std::min<std::int64_t>(
                                       product / 256, std::numeric_limits<std::int32_t>::max()))
                                 : 16;
    return static_cast<std::int16_t>(next);
}

std::vector<std::uint8_t> WaveLoader::ConvertIma4ToPcm(std::span<const std::uint8_t> data, std::int32_t offset,
                                                       std::int32_t count, std::int32_t channels,
                                                       std::int32_t blockAlign) {
    CheckAdpcmLayout(channels, blockAlign);
    const auto in = Slice(data, offset, count, "offset and count lie outside the ADPCM data");
    const std::int32_t format = channels == 2 ? 0x1301 : 0x1300;
    std::vector<std::uint8_t> out = AllocateFrames(AdpcmFrameCount(format, count, blockAlign), channels);

    std::size_t frame = 0;
    std::array<ImaAdpcmState, 2> states{};
    for (std::size_t start = 0; start < in.size(); start += static_cast<std::size_t>(blockAlign)) {
        const std::size_t n = std::min(in.size() - start, static_cast<std::size_t>(blockAlign));
        const std::int64_t samples = ImaSamplesIn(static_cast<std::int64_t>(n), channels);
        if (samples == 0) {
            break;  // a trailing piece too short for its header
        }
        const std::uint8_t* block = in.data() + start;
        for (std::int32_t c = 0; c < channels; ++c) {
            const std::uint8_t* header = block + c * ImaHeaderBytes;
            states[static_cast<std::size_t>(c)].predictor = ReadInt16(header);
            states[static_cast<std::size_t>(c)].stepIndex = std::min<std::int32_t>(header[2], 88);
            WriteInt16(out, frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c),
                       states[static_cast<std::size_t>(c)].predictor);
        }
        ++frame;
        const std::uint8_t* groups = block + channels * ImaHeaderBytes;
        const std::int64_t groupCount = (samples - 1) / 8;
        for (std::int64_t g = 0; g < groupCount; ++g) {
            for (std::int32_t c = 0; c < channels; ++c) {
                const std::uint8_t* bytes = groups + (g * channels + c) * 4;
                ImaAdpcmState& state = states[static_cast<std::size_t>(c)];
                for (std::size_t k = 0; k < 8; ++k) {
                    const std::int32_t nibble = (k % 2 == 0) ? (bytes[k / 2] & 0x0F) : (bytes[k / 2] >> 4);
                    WriteInt16(out, (frame + k) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c),
                               DecodeImaNibble(state, nibble));
                }
            }
            frame += 8;
        }
    }
    return out;
}

std::vector<std::uint8_t> WaveLoader::ConvertMsAdpcmToPcm(std::span<const std::uint8_t> data, std::int32_t offset,
                                                          std::int32_t count, std::int32_t channels,
                                                          std::int32_t blockAlign) {
    CheckAdpcmLayout(channels, blockAlign);
    const auto in = Slice(data, offset, count, "offset and count lie outside the ADPCM data");
    const std::int32_t format = channels == 2 ? 0x1303 : 0x1302;
    std::vector<std::uint8_t> out = AllocateFrames(AdpcmFrameCount(format, count, blockAlign), channels);
    const auto ch = static_cast<std::size_t>(channels);

    std::size_t frame = 0;
    std::array<MsAdpcmState, 2> states{};
    for (std::size_t start = 0; start < in.size(); start += static_cast<std::size_t>(blockAlign)) {
        const std::size_t n = std::min(in.size() - start, static_cast<std::size_t>(blockAlign));
        if (MsSamplesIn(static_cast<std::int64_t>(n), channels) < 2) {
            break;
        }
        const std::uint8_t* p = in.data() + start;
        for (std::size_t c = 0; c < ch; ++c) {
            const std::size_t predictor = std::min<std::size_t>(p[c], 6);
            states[c].coefficient1 = MsCoefficient1[predictor];
            states[c].coefficient2 = MsCoefficient2[predictor];
        }
        p += ch;
        for (std::size_t c = 0; c < ch; ++c, p += 2) states[c].delta = ReadInt16(p);
        for (std::size_t c = 0; c < ch; ++c, p += 2) states[c].sample1 = ReadInt16(p);
        for (std::size_t c = 0; c < ch; ++c, p += 2) states[c].sample2 = ReadInt16(p);
        for (std::size_t c = 0; c < ch; ++c) WriteInt16(out, frame * ch + c, states[c].sample2);
        ++frame;
        for (std::size_t c = 0; c < ch; ++c) WriteInt16(out, frame * ch + c, states[c].sample1);
        ++frame;
        // Only whole frames of data: a stereo block of odd length leaves its last byte alone.
        const std::size_t dataBytes = (n / ch) * ch - MsHeaderBytes * ch;
        std::size_t sample = frame * ch;
        for (std::size_t i = 0; i < dataBytes; ++i) {
            const std::int32_t high = p[i] >> 4;
            const std::int32_t low = p[i] & 0x0F;
            if (ch == 1) {
                WriteInt16(out, sample++, DecodeMsAdpcmNibble(states[0], high));
                WriteInt16(out, sample++, DecodeMsAdpcmNibble(states[0], low));
            } else {
                WriteInt16(out, sample++, DecodeMsAdpcmNibble(states[0], high));
                WriteInt16(out, sample++, DecodeMsAdpcmNibble(states[1], low));
            }
        }
        frame = sample / ch;
    }
    return out;
}

}  // namespace fw
