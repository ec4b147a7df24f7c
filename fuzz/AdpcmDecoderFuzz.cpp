// Outside bytes through both ADPCM decoders. The first two bytes choose the channel count and the
// block alignment; the rest is block data.
#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/audio/WaveLoader.h"
#include "framework/base/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::int32_t channels = 1 + (data[0] & 1);
    const std::int32_t blockAlign = static_cast<std::int32_t>(data[1]) * 4;
    const std::span<const std::uint8_t> blocks(data + 2, size - 2);
    const auto count = static_cast<std::int32_t>(blocks.size());
    try {
        fw::WaveLoader::ConvertIma4ToPcm(blocks, 0, count, channels, blockAlign);
    } catch (const fw::Error&) {
    }
    try {
        fw::WaveLoader::ConvertMsAdpcmToPcm(blocks, 0, count, channels, blockAlign);
    } catch (const fw::Error&) {
    }
    return 0;
}
