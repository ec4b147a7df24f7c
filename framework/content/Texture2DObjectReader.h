#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "framework/content/TypedReader.h"
#include "framework/gl/SurfaceFormatSupport.h"
#include "framework/resources/Texture2DObject.h"

namespace fw {

// Two-dimensional texture assets: surface format, width, height, level count, then each level's byte
// count and bytes. Formats the driver cannot store are converted on the way in: 16-bit alpha-first
// pixels are rotated to GL's alpha-last order, four-byte pixels of format 8 become RGBA, and block
// formats without driver support are decoded to RGBA (format 0, or 30 for the sRGB ones).
class Texture2DObjectReader final : public TypedReader<std::shared_ptr<Texture2DObject>> {
public:
    using TypedReader::Read;
    std::shared_ptr<Texture2DObject> Read(AssetReader& input, std::shared_ptr<Texture2DObject> existing) override;

    // The format the texture is created with for a stored format on a driver with the given support.
    static std::int32_t CreatedFormat(std::int32_t storedFormat, const SurfaceFormatSupport& support) noexcept;
    // Converts one level of stored pixels in place for a stored format that needs it (2, 3 and 8);
    // the span holds exactly the level's bytes.
    static void ConvertInPlace(std::int32_t storedFormat, std::span<std::uint8_t> level) noexcept;
};

}  // namespace fw
