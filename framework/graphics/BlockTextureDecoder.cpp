/*
 * Turns DXT block data into rows of RGBA bytes. The whole-image calls wrap their source in a
 * BinaryReader and give DecodeAll the block function of their format; DecodeAll sizes the output
 * and calls that function for block after block, left to right and top to bottom. A block function
 * reads the alpha part first, if the format has one, then the colour part, and WriteBlock merges
 * the two into pixels. The reader's position carries over from one block to the next, so blocks
 * must be decoded in stored order.
 */
#include "framework/graphics/BlockTextureDecoder.h"

#include <array>
#include <limits>
#include <string>

#include "framework/base/Errors.h"

namespace fw {
namespace {

using Rgba = std::array<std::uint8_t, 4>;
using BlockDecoder = void (*)(BinaryReader&, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                              std::span<std::uint8_t>);

// A zero width or height passes and gives an empty image. The limit is 2147483647 bytes: 16384 x
// 16384 pixels take 1073741824 and pass, while 32768 x 16384 take 2147483648, one too many, and
// are refused.
std::size_t OutputSize(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0) {
        throw ArgumentOutOfRangeError("image size " + std::to_string(width) + "x" + std::to_string(height) +
                                      " is negative");
    }
    const std::int64_t bytes = static_cast<std::int64_t>(width) * height * 4;
    if (bytes > std::numeric_limits<std::int32_t>::max()) {
        throw ArgumentOutOfRangeError("image of " + std::to_string(width) + "x" + std::to_string(height) +
                                      " pixels is too large");
    }
    return static_cast<std::size_t>(bytes);
}

std::vector<std::uint8_t> DecodeAll(BinaryReader& reader, std::int32_t width, std::int32_t height,
                                    BlockDecoder decodeBlock) {
    std::vector<std::uint8_t> output(OutputSize(width, height));
    // Rounded up, because an image whose size is no multiple of 4 still stores whole blocks at its
    // right and bottom edges: width 5 gives (5 + 3) / 4 = 2 blocks, width 4 gives 1, width 0 none.
    const std::int32_t blocksPerRow = (width + 3) / 4;
    const std::int32_t blockRows = (height + 3) / 4;
    for (std::int32_t by = 0; by < blockRows; ++by) {
        for (std::int32_t bx = 0; bx < blocksPerRow; ++bx) {
            decodeBlock(reader, bx, by, width, height, output);
        }
    }
    return output;
}

// The four colours of a block. Three-colour mode (DXT1 only, colour 0 <= colour 1) puts the midpoint
// at 2 and transparent black at 3.
std::array<Rgba, 4> BlockPalette(std::uint16_t c0, std::uint16_t c1, bool allowThreeColour) {
    std::array<Rgba, 4> palette{};
    Rgba& p0 = palette[0];
    Rgba& p1 = palette[1];
    BlockTextureDecoder::Expand565(c0, p0[0], p0[1], p0[2]);
    BlockTextureDecoder::Expand565(c1, p1[0], p1[1], p1[2]);
    p0[3] = 255;
    p1[3] = 255;
    // Without three-colour mode the order of c0 and c1 carries no meaning. With it, equal colours
    // count as three-colour mode.
    const bool fourColours = !allowThreeColour || c0 > c1;
    for (std::size_t ch = 0; ch < 3; ++ch) {
        const int a = p0[ch];
        const int b = p1[ch];
        if (fourColours) {
            // Integer division drops the fraction. With a = 255 and b = 0 the two blends are 170
            // and 85; the midpoint of three-colour mode would be 127.
            palette[2][ch] = static_cast<std::uint8_t>((2 * a + b) / 3);
            palette[3][ch] = static_cast<std::uint8_t>((a + 2 * b) / 3);
        } else {
            palette[2][ch] = static_cast<std::uint8_t>((a + b) / 2);
            palette[3][ch] = 0;
        }
    }
    palette[2][3] = 255;
    palette[3][3] = fourColours ? 255 : 0;
    return palette;
}

// The 8-byte colour part of a block: its palette, already expanded, and 2 selector bits per pixel,
// pixel 0 in the lowest bits.
struct ColourBlock {
    std::array<Rgba, 4> palette;
    std::uint32_t selectors;
};

// The three reads are separate statements because their order is the stored order: colour 0,
// colour 1, then the selectors.
ColourBlock ReadColourBlock(BinaryReader& reader, bool allowThreeColour) {
    const std::uint16_t c0 = reader.ReadUInt16();
    const std::uint16_t c1 = reader.ReadUInt16();
    const std::uint32_t selectors = reader.ReadUInt32();
    return ColourBlock{BlockPalette(c0, c1, allowThreeColour), selectors};
}

// Writes the pixels of block (bx, by) inside the image; alphaOf(p) overrides the palette alpha when
// it answers a value of 0..255.
template <typename AlphaOf>
void WriteBlock(const ColourBlock& block, std::int32_t bx, std::int32_t by, std::int32_t width, std::int32_t height,
                std::span<std::uint8_t> output, AlphaOf alphaOf) {
    for (std::int32_t y = 0; y < 4; ++y) {
        for (std::int32_t x = 0; x < 4; ++x) {
            const std::int64_t px = 4 * static_cast<std::int64_t>(bx) + x;
            const std::int64_t py = 4 * static_cast<std::int64_t>(by) + y;
            // Pixels of an edge block that lie past the image are skipped, yet the block's bytes
            // have been read in full by now, so the reader stands at the next block.
            if (px < 0 || py < 0 || px >= width || py >= height) {
                continue;
            }
            const std::int64_t offset = 4 * (py * width + px);
            // Reached when a caller of a single-block function passes an output too small for
            // width x height; pixels of this block written earlier in the loop stay written.
            if (offset + 4 > static_cast<std::int64_t>(output.size())) {
                throw IndexOutOfRangeError("block pixel lies outside the output");
            }
            // Pixels are numbered row by row from the top left. For x = 1, y = 1, p is 5 and the
            // selector is in bits 10 and 11.
            const int p = 4 * y + x;
            const Rgba& colour = block.palette[(block.selectors >> (2 * p)) & 3u];
            const auto o = static_cast<std::size_t>(offset);
            output[o] = colour[0];
            output[o + 1] = colour[1];
            output[o + 2] = colour[2];
            // The stored alpha is whatever alphaOf returns; the DXT1 version simply hands the
            // palette alpha back.
            output[o + 3] = alphaOf(p, colour[3]);
        }
    }
}

// Codes 0 and 1 are answered first because the blends below do not hold for them: code - 1 would
// wrap for 0, and code 1 would give a0.
std::uint8_t Dxt5Alpha(std::uint32_t a0, std::uint32_t a1, std::uint32_t code) {
    switch (code) {
        case 0: return static_cast<std::uint8_t>(a0);
        case 1: return static_cast<std::uint8_t>(a1);
        default: break;
    }
    // Six blends between the end points. With a0 = 240 and a1 = 30, code 2 gives (6 * 240 + 30) /
    // 7 = 210 and code 7 gives (240 + 6 * 30) / 7 = 60.
    if (a0 > a1) {
        return static_cast<std::uint8_t>(((8 - code) * a0 + (code - 1) * a1) / 7);
    }
    // When a0 <= a1, codes 6 and 7 mean fully clear and fully opaque, and 2 to 5 are blends: a0 =
    // 50 and a1 = 200 give 80 for code 2 and 170 for code 5. Code 7 must not reach the formula,
    // where 6 - code would wrap.
    if (code == 6) {
        return 0;
    }
    if (code == 7) {
        return 255;
    }
    return static_cast<std::uint8_t>(((6 - code) * a0 + (code - 1) * a1) / 5);
}

}  // namespace

// Scales each channel to 0..255 with rounding, using shifts in place of a division by 31 or 63.
// For a 5-bit 16, t = 4096 and (4096 + 128) >> 5 = 132, where 16 * 255 / 31 is 131.6; 31 becomes
// exactly 255. Green has 6 bits and so its own constants.
void BlockTextureDecoder::Expand565(std::uint16_t color, std::uint8_t& red, std::uint8_t& green,
                                    std::uint8_t& blue) noexcept {
    const auto five = [](std::uint32_t v) {
        const std::uint32_t t = v * 255 + 16;
        return static_cast<std::uint8_t>((t + (t >> 5)) >> 5);
    };
    const std::uint32_t g = (color >> 5) & 0x3Fu;
    const std::uint32_t t = g * 255 + 32;
    red = five((color >> 11) & 0x1Fu);
    green = static_cast<std::uint8_t>((t + (t >> 6)) >> 6);
    blue = five(color & 0x1Fu);
}

// Consumes 8 bytes. Alpha comes from the palette, so it is 0 for selector 3 in three-colour mode
// and 255 otherwise.
void BlockTextureDecoder::DecodeDxt1Block(BinaryReader& reader, std::int32_t blockX, std::int32_t blockY,
                                          std::int32_t width, std::int32_t height, std::span<std::uint8_t> output) {
    const ColourBlock block = ReadColourBlock(reader, true);
    WriteBlock(block, blockX, blockY, width, height, output, [](int, std::uint8_t a) { return a; });
}

// Consumes 16 bytes: 4 alpha bits per pixel, then the colour part, which is read in four-colour
// mode whatever the order of its colours.
void BlockTextureDecoder::DecodeDxt3Block(BinaryReader& reader, std::int32_t blockX, std::int32_t blockY,
                                          std::int32_t width, std::int32_t height, std::span<std::uint8_t> output) {
    std::array<std::uint8_t, 8> alpha{};
    reader.ReadExactly(alpha);
    const ColourBlock block = ReadColourBlock(reader, false);
    WriteBlock(block, blockX, blockY, width, height, output, [&alpha](int p, std::uint8_t) {
        // Two pixels share a byte, the even one in the low half: pixel 5 is the high half of byte
        // 2.
        const std::uint8_t packed = alpha[static_cast<std::size_t>(p / 2)];
        const int nibble = (p % 2 == 0) ? (packed & 0x0F) : (packed >> 4);
        // 17 spreads 0..15 evenly over 0..255: 8 becomes 136 and 15 becomes 255.
        return static_cast<std::uint8_t>(nibble * 17);
    });
}

// Consumes 16 bytes: two alpha end points, 6 bytes of 3-bit codes, then the colour part in
// four-colour mode.
void BlockTextureDecoder::DecodeDxt5Block(BinaryReader& reader, std::int32_t blockX, std::int32_t blockY,
                                          std::int32_t width, std::int32_t height, std::span<std::uint8_t> output) {
    const std::uint32_t a0 = reader.ReadByte();
    const std::uint32_t a1 = reader.ReadByte();
    // The 16 codes are joined into one 48-bit number because a code can straddle two bytes: pixel
    // 5 uses bits 15 to 17, the last of byte 1 and the first two of byte 2.
    std::uint64_t codes = 0;
    for (int i = 0; i < 6; ++i) {
        // Widened before the shift, since shifts of 32 and 40 do not fit a 32-bit integer.
        codes |= static_cast<std::uint64_t>(reader.ReadByte()) << (8 * i);
    }
    const ColourBlock block = ReadColourBlock(reader, false);
    WriteBlock(block, blockX, blockY, width, height, output, [a0, a1, codes](int p, std::uint8_t) {
        return Dxt5Alpha(a0, a1, static_cast<std::uint32_t>((codes >> (3 * p)) & 7u));
    });
}

std::vector<std::uint8_t> BlockTextureDecoder::DecodeDxt1Stream(std::istream& stream, std::int32_t width,
                                                                std::int32_t height) {
    BinaryReader reader(stream);
    return DecodeAll(reader, width, height, &DecodeDxt1Block);
}

std::vector<std::uint8_t> BlockTextureDecoder::DecodeDxt3Stream(std::istream& stream, std::int32_t width,
                                                                std::int32_t height) {
    BinaryReader reader(stream);
    return DecodeAll(reader, width, height, &DecodeDxt3Block);
}

std::vector<std::uint8_t> BlockTextureDecoder::DecodeDxt5Stream(std::istream& stream, std::int32_t width,
                                                                std::int32_t height) {
    BinaryReader reader(stream);
    return DecodeAll(reader, width, height, &DecodeDxt5Block);
}

// Needs 8 bytes per block: a 5 x 5 image has 2 x 2 blocks and takes 32 bytes.
std::vector<std::uint8_t> BlockTextureDecoder::DecodeDxt1(std::span<const std::uint8_t> data, std::int32_t width,
                                                          std::int32_t height) {
    BinaryReader reader(data);
    return DecodeAll(reader, width, height, &DecodeDxt1Block);
}

// Needs 16 bytes per block, as DXT5 does, so a 5 x 5 image takes 64.
std::vector<std::uint8_t> BlockTextureDecoder::DecodeDxt3(std::span<const std::uint8_t> data, std::int32_t width,
                                                          std::int32_t height) {
    BinaryReader reader(data);
    return DecodeAll(reader, width, height, &DecodeDxt3Block);
}

std::vector<std::uint8_t> BlockTextureDecoder::DecodeDxt5(std::span<const std::uint8_t> data, std::int32_t width,
                                                          std::int32_t height) {
    BinaryReader reader(data);
    return DecodeAll(reader, width, height, &DecodeDxt5Block);
}

}  // namespace fw
