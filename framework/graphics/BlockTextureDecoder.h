#pragma once

#include <cstdint>
#include <istream>
#include <span>
#include <vector>

#include "framework/base/BinaryReader.h"

namespace fw {

// Decodes DXT1, DXT3 and DXT5 block data into 8-bit RGBA pixels on the processor, for drivers that
// cannot sample those formats. Stateless; safe on any thread.
class BlockTextureDecoder {
public:
    // The whole image of width x height pixels, blocks row by row. Data that ends before the last
    // block raises EndOfDataError; bytes after the last block are ignored. A negative size, or one
    // whose byte count does not fit a signed 32-bit integer, raises ArgumentOutOfRangeError.
    static std::vector<std::uint8_t> DecodeDxt1(std::span<const std::uint8_t> data, std::int32_t width,
                                                std::int32_t height);
    static std::vector<std::uint8_t> DecodeDxt3(std::span<const std::uint8_t> data, std::int32_t width,
                                                std::int32_t height);
    static std::vector<std::uint8_t> DecodeDxt5(std::span<const std::uint8_t> data, std::int32_t width,
                                                std::int32_t height);

    // The same, reading from the stream's current position.
    static std::vector<std::uint8_t> DecodeDxt1Stream(std::istream& stream, std::int32_t width, std::int32_t height);
    static std::vector<std::uint8_t> DecodeDxt3Stream(std::istream& stream, std::int32_t width, std::int32_t height);
    static std::vector<std::uint8_t> DecodeDxt5Stream(std::istream& stream, std::int32_t width, std::int32_t height);

    // Reads one block and writes the pixels of it that lie inside the image into output (RGBA rows of
    // width pixels). A pixel that would fall outside output raises IndexOutOfRangeError before it is
    // written.
    static void DecodeDxt1Block(BinaryReader& reader, std::int32_t blockX, std::int32_t blockY, std::int32_t width,
                                std::int32_t height, std::span<std::uint8_t> output);
    static void DecodeDxt3Block(BinaryReader& reader, std::int32_t blockX, std::int32_t blockY, std::int32_t width,
                                std::int32_t height, std::span<std::uint8_t> output);
    static void DecodeDxt5Block(BinaryReader& reader, std::int32_t blockX, std::int32_t blockY, std::int32_t width,
                                std::int32_t height, std::span<std::uint8_t> output);

    // A 5:6:5 colour (red in the top bits) widened to three 8-bit channels.
    static void Expand565(std::uint16_t color, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) noexcept;
};

}  // namespace fw
