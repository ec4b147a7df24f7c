#include "platform/coregraphics/CGImage.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

#include <stb/stb_image.h>

namespace platform {

CGImage::CGImage(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {
    if (width < 1 || height < 1 ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4u != rgba_.size()) {
        throw std::invalid_argument("image bytes do not match the image size");
    }
}

std::shared_ptr<CGImage> CGImage::Decode(std::span<const std::uint8_t> bytes, std::int32_t maxSide) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return nullptr;
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int components = 0;
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &components) == 0 || width < 1 || height < 1 ||
        width > maxSide || height > maxSide) {
        return nullptr;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &components, 4);
    if (pixels == nullptr) {
        return nullptr;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    std::vector<std::uint8_t> rgba(pixels, pixels + count);
    stbi_image_free(pixels);
    return std::make_shared<CGImage>(width, height, std::move(rgba));
}

std::shared_ptr<CGImage> CGImage::FromFile(const std::string& path, std::int32_t maxSide) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return Decode(bytes, maxSide);
}

void CGImage::DrawPremultipliedRgba(std::span<std::uint8_t> destination) const {
    if (destination.size() < rgba_.size()) {
        throw std::invalid_argument("the bitmap is smaller than the image");
    }
    for (std::size_t i = 0; i < rgba_.size(); i += 4) {
        const unsigned alpha = rgba_[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            destination[i + c] = static_cast<std::uint8_t>((rgba_[i + c] * alpha + 127u) / 255u);
        }
        destination[i + 3] = static_cast<std::uint8_t>(alpha);
    }
}

}  // namespace platform
