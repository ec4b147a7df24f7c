#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>

#include "framework/resources/ElementSizeCache.h"
#include "framework/resources/Texture2DObject.h"
#include "framework/resources/TextureObject.h"

namespace fw {

// The three-dimensional texture. GL ES here gives it no storage: construction checks its arguments
// and then raises NotSupportedError, so none is ever usable; the transfer checks stay for callers
// that check a box before trying.
class VolumeTextureObject final : public TextureObject {
public:
    // ArgumentNullError without a device; ArgumentOutOfRangeError naming a size below 1; otherwise
    // always NotSupportedError.
    VolumeTextureObject(const std::shared_ptr<GfxDeviceLink>& device, std::int32_t width, std::int32_t height,
                        std::int32_t depth, bool mipmap, std::int32_t format, bool renderTarget = false);

    std::int32_t Width() const noexcept { return width_; }
    std::int32_t Height() const noexcept { return height_; }
    std::int32_t Depth() const noexcept { return depth_; }

    // The box checks of a transfer against a texture of the given size, level count and format.
    static void ValidateTransfer(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t levelCount,
                                 std::int32_t format, std::int32_t level, std::int32_t left, std::int32_t top,
                                 std::int32_t right, std::int32_t bottom, std::int32_t front, std::int32_t back,
                                 const TransferArray& data, std::int32_t startIndex, std::int32_t elementCount);

protected:
    const char* TypeName() const noexcept override { return "VolumeTextureObject"; }

private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t depth_ = 0;
};

}  // namespace fw
