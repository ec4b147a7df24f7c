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
#include "framework/content/CountedBytes.h"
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
    // Every factor is checked against what is left of 32 bits before it multiplies: sides near 2^31
    // would otherwise pass 64 bits on the way.
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    std::int64_t total = unitBytes;
    for (const std::int64_t factor : {across, down, static_cast<std::int64_t>(depth)}) {
        if (total != 0 && factor > limit / total) {
            throw ContentLoadError("texture level of " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                                   std::to_string(depth) + " texels does not fit 32 bits");
        }
        total *= factor;
    }
    return static_cast<std::int32_t>(total);
}

ByteBufferPool::Buffer TextureLevelData::Read(AssetReader& input, std::int32_t required) {
    const std::int32_t stored = input.ReadInt32();
    if (stored < 0 || stored < required) {
        throw ContentLoadError("texture level of " + std::to_string(stored) + " bytes where " +
                               std::to_string(required) + " are needed");
    }
    // Storage follows the bytes as they arrive, so a count far beyond the file costs only what backs it.
    ByteBufferPool::Buffer buffer = CountedBytes(input, required, "texture level").TakeBuffer();
    try {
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

void TextureLevelData::CheckSides(const std::string& what, std::initializer_list<std::int32_t> sides,
                                  std::int32_t maximum) {
    if (std::all_of(sides.begin(), sides.end(), [&](std::int32_t side) { return side <= maximum; })) {
        return;
    }
    std::string size;
    for (const std::int32_t side : sides) {
        // Appended piece by piece: a temporary built from "x" + digits trips gcc 12's -Wrestrict
        // in release builds (a false positive in its string inlining).
        if (!size.empty()) {
            size += 'x';
        }
        size += std::to_string(side);
    }
    throw ContentLoadError(what + " of " + size + " texels is beyond the device's largest side of " +
                           std::to_string(maximum));
}

TextureLevelData::ReadAhead::~ReadAhead() {
    for (ByteBufferPool::Buffer& buffer : buffers_) {
        try {
            Pool().Return(std::move(buffer));
        } catch (...) {
            // Only the pool's bookkeeping can fail here; the buffer is then simply freed.
        }
    }
}

void TextureLevelData::ReadAhead::ReadNext(AssetReader& input, std::int32_t required) {
    buffers_.reserve(buffers_.size() + 1);
    buffers_.push_back(Read(input, required));
}

ByteBufferPool& TextureLevelData::Pool() {
    // Small transfers are common (fonts, icons); 64 KiB keeps them from fragmenting the pool.
    static ByteBufferPool pool(64 * 1024, 8);
    return pool;
}

}  // namespace fw
