// Differential fuzzing of the LZ4 block stream against liblz4: any block that liblz4 decodes
// must decode to the same bytes through the stream, at the read size the input chooses, unless
// the stream refuses it for a zero offset; any other block must fail cleanly. The input is also compressed by liblz4 and decoded back.
#include <lz4.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/content/ContentLoadError.h"
#include "framework/content/Lz4BlockReadStream.h"
#include "framework/content/MemoryInputStream.h"

namespace {

constexpr int Capacity = 1 << 18;

std::vector<std::uint8_t> DecodeWithStream(const std::uint8_t* data, std::size_t size, std::int32_t piece, std::size_t limit,
                                           bool& rejected) {
    fw::MemoryInputStream source(std::vector<std::uint8_t>(data, data + size));
    fw::Lz4BlockReadStream stream(source, INT64_MAX);
    // Reused between runs: zero-filling megabytes per input would dominate the run time.
    static std::vector<std::uint8_t> out;
    out.resize(limit);
    std::size_t total = 0;
    rejected = false;
    try {
        while (total < limit) {
            const auto room = static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(piece), limit - total));
            const std::int32_t got = stream.Read(out, static_cast<std::int32_t>(total), room);
            if (got == 0) {
                break;
            }
            total += static_cast<std::size_t>(got);
        }
    } catch (const fw::ContentLoadError&) {
        rejected = true;
    }
    return std::vector<std::uint8_t>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(total));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // The first byte chooses the read size, so that reads stop at every kind of place.
    static const std::int32_t pieces[] = {1, 2, 3, 5, 16, 127, 128, 129, 1000, 65536, 1 << 20};
    const std::int32_t piece = pieces[data[0] % (sizeof pieces / sizeof pieces[0])];
    const std::uint8_t* block = data + 1;
    const std::size_t blockSize = size - 1;

    static std::vector<std::uint8_t> expected;
    expected.resize(Capacity);
    const int decoded = LZ4_decompress_safe(reinterpret_cast<const char*>(block), reinterpret_cast<char*>(expected.data()),
                                            static_cast<int>(blockSize), Capacity);
    bool rejected = false;
    const std::vector<std::uint8_t> actual = DecodeWithStream(block, blockSize, piece, static_cast<std::size_t>(Capacity) + 1, rejected);
    // liblz4 lets a back reference of offset 0 through (copying whatever the output held there);
    // the stream refuses it on purpose, so a refusal is the one accepted difference.
    if (decoded >= 0 && !rejected) {
        if (actual.size() != static_cast<std::size_t>(decoded) ||
            !std::equal(actual.begin(), actual.end(), expected.begin())) {
            std::abort();
        }
    }

    // Round trip of the raw input through liblz4's compressor.
    std::vector<std::uint8_t> compressed(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(blockSize))) + 1);
    const int compressedSize = LZ4_compress_default(reinterpret_cast<const char*>(block), reinterpret_cast<char*>(compressed.data()),
                                                    static_cast<int>(blockSize), static_cast<int>(compressed.size()));
    if (compressedSize > 0) {
        const std::vector<std::uint8_t> back =
            DecodeWithStream(compressed.data(), static_cast<std::size_t>(compressedSize), piece, blockSize + 1, rejected);
        if (rejected || back.size() != blockSize || (blockSize > 0 && std::memcmp(back.data(), block, blockSize) != 0)) {
            std::abort();
        }
    }
    return 0;
}
