#include "framework/content/TextureLevelData.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/gl/GlEnumConversions.h"

namespace fw {

namespace {

// Surplus bytes after a level are dropped through a small buffer, never one sized by the file.
constexpr std::int32_t kSkipChunk = 64 * 1024;

}  // namespace

std::int32_t TextureLevelData::LevelByteCount(std::int32_t format, std::int32_t width, std::int32_t height,
                                              std::int32_t depth) {
    if (width < 1 || height < 1 || depth < 1) {
        throw ContentLoadError("texture level of " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                               std::to_string(depth) + " texels");
    }
    std::int64_t unitBytes = 0;
    bool blocks = false;
    try {
        unitBytes = GlEnumConversions::FormatByteSize(format);
        blocks = GlEnumConversions::IsBlockCompressed(format);
    } catch (const ArgumentError&) {
        throw ContentLoadError("texture surface format " + std::to_string(format) + " has no size",
                               std::current_exception());
    }
    const std::int64_t across = blocks ? (static_cast<std::int64_t>(width) + 3) / 4 : width;
    const std::int64_t down = blocks ? (static_cast<std::int64_t>(height) + 3) / 4 : height;
    // Each factor is below 2^31 and the unit below 2^8, so the product of the first three fits 64 bits;
    // the depth is checked against what is left before it multiplies.
    const std::int64_t plane = across * down * unitBytes;
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    if (plane > limit || plane * depth > limit) {
        throw ContentLoadError("texture level of " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                               std::to_string(depth) + " texels does not fit 32 bits");
    }
    return static_cast<std::int32_t>(plane * depth);
}

ByteBufferPool::Buffer TextureLevelData::Read(AssetReader& input, std::int32_t required) {
    const std::int32_t stored = input.ReadInt32();
    if (stored < 0 || stored < required) {
        throw ContentLoadError("texture level of " + std::to_string(stored) + " bytes where " +
                               std::to_string(required) + " are needed");
    }
    ByteBufferPool::Buffer buffer = Pool().Get(required);
    try {
        input.ReadExactly(std::span<std::uint8_t>(buffer.data(), static_cast<std::size_t>(required)));
        std::int32_t surplus = stored - required;
        if (surplus > 0) {
            std::vector<std::uint8_t> skip(static_cast<std::size_t>(std::min(surplus, kSkipChunk)));
            while (surplus > 0) {
                const std::int32_t part = std::min(surplus, kSkipChunk);
                input.ReadExactly(std::span<std::uint8_t>(skip.data(), static_cast<std::size_t>(part)));
                surplus -= part;
            }
        }
    } catch (...) {
        Pool().Return(std::move(buffer));
        throw;
    }
    return buffer;
}

ByteBufferPool& TextureLevelData::Pool() {
    // Small transfers are common (fonts, icons); 64 KiB keeps them from fragmenting the pool.
    static ByteBufferPool pool(64 * 1024, 8);
    return pool;
}

}  // namespace fw
