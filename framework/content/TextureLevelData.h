#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "framework/content/ByteBufferPool.h"

namespace fw {

class AssetReader;

// Reading one stored texture level: the byte count, then the level's bytes into a pooled buffer. The
// stored count comes from the file, so it is checked against the size the level must have before
// anything is allocated: a shorter level would let conversions, block decoding and GL read past the
// data, and only the level's own bytes are kept (any surplus is read and dropped).
class TextureLevelData {
public:
    // Bytes of a level of the given size in a stored surface format: pixels, or 4x4 blocks for the
    // block-compressed formats. ContentLoadError for a format without a size, or a size beyond 32 bits.
    static std::int32_t LevelByteCount(std::int32_t format, std::int32_t width, std::int32_t height,
                                       std::int32_t depth = 1);

    // Reads a level's byte count and bytes; the buffer holds at least required bytes, the level's
    // bytes first. ContentLoadError when the count is negative or below required.
    static ByteBufferPool::Buffer Read(AssetReader& input, std::int32_t required);

    // The pool that every texture load borrows its level buffers from.
    static ByteBufferPool& Pool();

    // ContentLoadError naming the sizes when a side passes the device's limit. Checked before any
    // GL call: some drivers abort on sizes far beyond their limit instead of reporting an error.
    static void CheckSides(const std::string& what, std::initializer_list<std::int32_t> sides, std::int32_t maximum);

    // Levels read ahead of the texture they fill, so that no GL storage exists before the file has
    // shown the bytes for it. Every buffer goes back to the pool when this goes.
    class ReadAhead {
    public:
        ReadAhead() = default;
        ~ReadAhead();
        ReadAhead(const ReadAhead&) = delete;
        ReadAhead& operator=(const ReadAhead&) = delete;

        // Reads the next level through Read.
        void ReadNext(AssetReader& input, std::int32_t required);
        // The first bytes of the level read index-th.
        std::span<std::uint8_t> Level(std::size_t index, std::int32_t bytes) {
            return {buffers_.at(index).data(), static_cast<std::size_t>(bytes)};
        }

    private:
        std::vector<ByteBufferPool::Buffer> buffers_;
    };
};

}  // namespace fw
