/*
 * Decodes image files into straight-alpha RGBA bytes and draws them premultiplied. FromFile reads
 * the whole file and passes it to Decode, which checks the PNG chunk lengths, then the size in the
 * header, and only then lets stb_image decode the pixels. The constructor checks that byte count
 * and size agree, and DrawPremultipliedRgba relies on that when it steps four bytes at a time.
 */
#include "platform/coregraphics/CGImage.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

#include <stb/stb_image.h>

namespace platform {
namespace {

// stb_image sizes a PNG's compressed-data buffer by each chunk's declared length before it reads
// the chunk (up to a gigabyte per chunk), so a file of a few bytes could claim that much memory.
// Answers false when a chunk declares more bytes than the file has left; other files pass.
bool PngChunksFitTheFile(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof Signature || !std::equal(Signature, Signature + sizeof Signature, bytes.begin())) {
        return true;
    }
    std::size_t at = sizeof Signature;
    // The position cannot pass the end, since each step is first checked to fit, so the
    // subtraction does not wrap. Fewer than 8 bytes left cannot hold a length and a type, and the
    // walk ends.
    while (bytes.size() - at >= 8) {
        // The length is stored high byte first: 00 00 00 0D is 13. It is compared with what
        // remains before being subtracted, so that subtraction cannot wrap either.
        const std::uint32_t length = static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
                                     static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        // The chunk's data and its 4-byte CRC after the 8-byte length and type.
        if (length > bytes.size() - at - 8 || bytes.size() - at - 8 - length < 4) {
            return false;
        }
        // Bytes after the end chunk are not chunks and must not be judged as such.
        if (std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4), bytes.begin() + static_cast<std::ptrdiff_t>(at + 8),
                       "IEND")) {
            break;
        }
        // Length, type and CRC take 12 bytes: a 13-byte chunk at offset 8 leads to offset 33.
        at += 12 + static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace

CGImage::CGImage(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {
    // The sides are known to be positive before the unsigned casts, and even the largest 32-bit
    // sides times 4 fit in 64 bits. The count comes from the member because the parameter has been
    // moved from.
    if (width < 1 || height < 1 ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4u != rgba_.size()) {
        throw std::invalid_argument("image bytes do not match the image size");
    }
}

std::shared_ptr<CGImage> CGImage::Decode(std::span<const std::uint8_t> bytes, std::int32_t maxSide) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return nullptr;
    }
    if (!PngChunksFitTheFile(bytes)) {
        return nullptr;
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int components = 0;
    // At the default limit of 16384 a side, the pixels can take 16384 x 16384 x 4 bytes, which is
    // 1 GiB.
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &components) == 0 || width < 1 || height < 1 ||
        width > maxSide || height > maxSide) {
        return nullptr;
    }
    // The final 4 asks for RGBA whatever the file holds, so the byte count below uses 4 and not
    // components.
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
    // Checked before the first write, so a throw leaves the bitmap untouched.
    if (destination.size() < rgba_.size()) {
        throw std::invalid_argument("the bitmap is smaller than the image");
    }
    for (std::size_t i = 0; i < rgba_.size(); i += 4) {
        const unsigned alpha = rgba_[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding 127 rounds to the nearest value: 201 at alpha 128 gives 25855 / 255 = 101,
            // where plain division gives 100. Alpha 255 keeps the colour and alpha 0 makes it 0.
            destination[i + c] = static_cast<std::uint8_t>((rgba_[i + c] * alpha + 127u) / 255u);
        }
        destination[i + 3] = static_cast<std::uint8_t>(alpha);
    }
}

}  // namespace platform
