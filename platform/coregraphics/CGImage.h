#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A decoded bitmap image, standing in for the iOS image type where the framework draws one into
// RGBA bytes. Decodes with stb_image (PNG, JPEG, BMP, TGA, GIF's first frame); it has no colour
// spaces, no orientation, no scale and no lazy decoding: the pixels are decoded when it is made.
class CGImage {
public:
    // Straight-alpha RGBA bytes, 4 per pixel, rows top to bottom. Throws std::invalid_argument when
    // the byte count does not match the size.
    CGImage(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> rgba);

    // Null when the bytes are no image stb_image knows, the image is larger than maxSide pixels on
    // a side (checked before the pixels are allocated) or a PNG chunk claims more bytes than the
    // file holds.
    static std::shared_ptr<CGImage> Decode(std::span<const std::uint8_t> bytes, std::int32_t maxSide = 16384);
    static std::shared_ptr<CGImage> FromFile(const std::string& path, std::int32_t maxSide = 16384);

    std::int32_t Width() const noexcept { return width_; }
    std::int32_t Height() const noexcept { return height_; }
    std::span<const std::uint8_t> Pixels() const noexcept { return rgba_; }

    // Draws the image into a bitmap of width x 4 bytes per row with alpha premultiplied into the
    // colour, as an 8-bit RGBA bitmap context does; the destination must hold the whole image.
    void DrawPremultipliedRgba(std::span<std::uint8_t> destination) const;

private:
    std::int32_t width_;
    std::int32_t height_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace platform
