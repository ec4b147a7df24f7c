#include "platform/coregraphics/CGImage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <stb/stb_image_write.h>

// The sanitizer's allocation hooks, present in the test build (weak, so that a build without it links).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*))
    __attribute__((weak));

namespace {

std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};

void OnMalloc(const volatile void*, std::size_t size) {
    if (watching.load() && size > largest.load()) {
        largest.store(size);
    }
}

void OnFree(const volatile void*) {}

// The largest single allocation while decoding the bytes.
std::size_t LargestAllocationDecoding(const std::vector<std::uint8_t>& bytes) {
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks != nullptr && __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    EXPECT_TRUE(installed) << "the test build runs under AddressSanitizer, whose hooks this test needs";
    largest = 0;
    watching = true;
    const auto image = platform::CGImage::Decode(bytes);
    watching = false;
    EXPECT_EQ(image, nullptr);
    return largest.load();
}

void Append32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// A 1 x 1 PNG header and then a chunk of the given type that declares `length` bytes but holds 4.
std::vector<std::uint8_t> PngWithChunk(const char* type, std::uint32_t length) {
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Append32(png, 13);
    png.insert(png.end(), {'I', 'H', 'D', 'R', 0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0});
    Append32(png, 0);  // CRC, which the decoder does not check
    Append32(png, length);
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), {0x78, 0x9C, 0x63, 0x60});
    return png;
}

// Found by fuzzing image import: a 45-byte PNG whose compressed-data chunk claims a gigabyte made
// the decoder allocate that much before it found the file short.
TEST(CGImage, APngChunkLongerThanTheFileIsRefusedBeforeAnythingIsAllocated) {
    EXPECT_LT(LargestAllocationDecoding(PngWithChunk("IDAT", 0x3FFFFFF0u)), std::size_t{1} << 20);
}

TEST(CGImage, DecodesAWholePng) {
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 128};
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &png, 2, 1, 4, pixels, 8);
    const auto image = platform::CGImage::Decode(png);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 2);
    EXPECT_EQ(image->Height(), 1);
    EXPECT_EQ(std::vector<std::uint8_t>(image->Pixels().begin(), image->Pixels().end()),
              std::vector<std::uint8_t>(pixels, pixels + 8));
}

}  // namespace
