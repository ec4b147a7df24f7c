/*
 * Builds DXT1, DXT3 and DXT5 blocks by hand, decodes them to four bytes per pixel and compares the
 * pixels with values worked out on paper. A shared helper writes the 8-byte colour part, and the
 * DXT3 and DXT5 tests put eight alpha bytes in front of it. Most images are a single 4x4 block;
 * larger ones check how blocks are placed and cut at the edge. The remaining tests cover short
 * data, impossible sizes, reading from a stream and an output buffer that is too small.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/graphics/BlockTextureDecoder.h"

namespace fw {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Pixel = std::array<std::uint8_t, 4>;

// Writes two 565 colours, low byte first, then 32 bits of selectors with two bits per pixel
// starting at the lowest. The byte E4 is 11 10 01 00 in binary, so a row written with it uses
// table entries 0, 1, 2, 3 from left to right.
void AppendColourBlock(Bytes& out, std::uint16_t c0, std::uint16_t c1, std::uint32_t selectors) {
    out.push_back(static_cast<std::uint8_t>(c0));
    out.push_back(static_cast<std::uint8_t>(c0 >> 8));
    out.push_back(static_cast<std::uint8_t>(c1));
    out.push_back(static_cast<std::uint8_t>(c1 >> 8));
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(selectors >> (8 * i)));
    }
}

// Pixels are stored row by row. In an image 6 wide, pixel (5, 3) starts at 4 * (3 * 6 + 5) = 92.
// There is no bounds check, so callers pass coordinates inside the image.
Pixel At(const Bytes& image, int width, int x, int y) {
    const auto o = static_cast<std::size_t>(4 * (y * width + x));
    return {image[o], image[o + 1], image[o + 2], image[o + 3]};
}

void ExpectRows(const Bytes& image, const std::array<Pixel, 4>& row) {
    // Stops here on a wrong size, because the loop below would otherwise read outside the image.
    ASSERT_EQ(image.size(), 64u);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            EXPECT_EQ(At(image, 4, x, y), row[static_cast<std::size_t>(x)]);
        }
    }
}

TEST(BlockTextureDecoder, Expand565CheckPoints) {
    const auto channel = [](std::uint16_t colour, int which) {
        std::uint8_t r = 0, g = 0, b = 0;
        BlockTextureDecoder::Expand565(colour, r, g, b);
        return which == 0 ? r : which == 1 ? g : b;
    };
    // The values tell similar formulas apart. Repeating the high bits would turn 20 into 160 | 5 =
    // 165, and cutting off 16 * 255 / 31 would give 131, yet the table asks for 164 and 132.
    const std::vector<std::pair<int, int>> five{{0, 0},     {1, 8},     {15, 123}, {16, 132},
                                                {20, 164},  {25, 205},  {29, 238}, {31, 255}};
    for (const auto& [v, expected] : five) {
        EXPECT_EQ(channel(static_cast<std::uint16_t>(v << 11), 0), expected) << v;
        EXPECT_EQ(channel(static_cast<std::uint16_t>(v), 2), expected) << v;
    }
    // Green has six bits, and 53 plays the same part: repeating bits gives 212 | 3 = 215, not 214.
    const std::vector<std::pair<int, int>> six{{0, 0}, {1, 4}, {32, 130}, {53, 214}, {63, 255}};
    for (const auto& [v, expected] : six) {
        EXPECT_EQ(channel(static_cast<std::uint16_t>(v << 5), 1), expected) << v;
    }
}

TEST(BlockTextureDecoder, Dxt1FourColourBlock) {
    Bytes data;
    // Colour 0 is the larger number, which selects the four-colour table. Entry 2 is two thirds of
    // colour 0 and one third of colour 1: red 510 / 3 = 170, blue 255 / 3 = 85. Entry 3 has the
    // weights reversed.
    AppendColourBlock(data, 0xF800, 0x001F, 0xE4E4E4E4u);
    ExpectRows(BlockTextureDecoder::DecodeDxt1(data, 4, 4),
               {Pixel{255, 0, 0, 255}, Pixel{0, 0, 255, 255}, Pixel{170, 0, 85, 255}, Pixel{85, 0, 170, 255}});
}

TEST(BlockTextureDecoder, Dxt1ThreeColourBlockHasTransparentBlack) {
    Bytes data;
    // With the smaller number first, entry 2 is the plain average, 255 / 2 cut to 127, and entry 3
    // is black with alpha 0.
    AppendColourBlock(data, 0x001F, 0xF800, 0xE4E4E4E4u);
    ExpectRows(BlockTextureDecoder::DecodeDxt1(data, 4, 4),
               {Pixel{0, 0, 255, 255}, Pixel{255, 0, 0, 255}, Pixel{127, 0, 127, 255}, Pixel{0, 0, 0, 0}});
}

TEST(BlockTextureDecoder, Dxt1EqualColoursUseThreeColourMode) {
    Bytes data;
    // Four colours need colour 0 to be strictly larger. If equality counted as well, selector 3
    // would give opaque green here.
    AppendColourBlock(data, 0x07E0, 0x07E0, 0xFFFFFFFFu);  // every pixel selector 3
    const Bytes image = BlockTextureDecoder::DecodeDxt1(data, 4, 4);
    EXPECT_EQ(At(image, 4, 2, 3), (Pixel{0, 0, 0, 0}));
}

TEST(BlockTextureDecoder, Dxt1InterpolatesExpandedChannels) {
    // Colour 0 = (20, 53, 25) -> (164, 214, 205); colour 1 = (1, 1, 1) -> (8, 4, 8).
    const auto c0 = static_cast<std::uint16_t>((20 << 11) | (53 << 5) | 25);
    // Mixing happens after expansion and drops the fraction: entry 2 has red (2 * 164 + 8) / 3 =
    // 112, entry 3 has blue (205 + 2 * 8) / 3 = 73. Mixing the 5-bit values first would give red
    // 13, which expands to about 107.
    const auto c1 = static_cast<std::uint16_t>((1 << 11) | (1 << 5) | 1);
    Bytes data;
    AppendColourBlock(data, c0, c1, 0xE4E4E4E4u);
    ExpectRows(BlockTextureDecoder::DecodeDxt1(data, 4, 4),
               {Pixel{164, 214, 205, 255}, Pixel{8, 4, 8, 255}, Pixel{112, 144, 139, 255}, Pixel{60, 74, 73, 255}});
}

TEST(BlockTextureDecoder, Dxt3AlphaNibblesAndFourColourTable) {
    // Alpha takes four bits per pixel, low nibble first, and is multiplied by 17 to span 0 to 255.
    // Byte 0x10 gives pixel 0 alpha 0 and pixel 1 alpha 17; the F in 0xF0 gives 255.
    Bytes data{0x10, 0xF0, 0x87, 0x00, 0x00, 0x00, 0x00, 0x00};
    // Colour 0 <= colour 1, yet DXT3 keeps the four-colour table.
    AppendColourBlock(data, 0x001F, 0xF800, 0xE4E4E4E4u);
    const Bytes image = BlockTextureDecoder::DecodeDxt3(data, 4, 4);
    EXPECT_EQ(At(image, 4, 0, 0), (Pixel{0, 0, 255, 0}));
    EXPECT_EQ(At(image, 4, 1, 0), (Pixel{255, 0, 0, 17}));
    EXPECT_EQ(At(image, 4, 2, 0), (Pixel{85, 0, 170, 0}));
    EXPECT_EQ(At(image, 4, 3, 0), (Pixel{170, 0, 85, 255}));
    EXPECT_EQ(At(image, 4, 0, 1), (Pixel{0, 0, 255, 119}));  // low nibble 7
    EXPECT_EQ(At(image, 4, 1, 1), (Pixel{255, 0, 0, 136}));  // high nibble 8
    EXPECT_EQ(At(image, 4, 3, 3), (Pixel{170, 0, 85, 0}));
}

TEST(BlockTextureDecoder, Dxt5AlphaCodes) {
    // Alpha codes 0..7 on the first row pair, 0 elsewhere: 0 | 1<<3 | 2<<6 | ... | 7<<21 = 0xFAC688.
    const auto block = [](std::uint8_t a0, std::uint8_t a1) {
        Bytes data{a0, a1, 0x88, 0xC6, 0xFA, 0x00, 0x00, 0x00};
        AppendColourBlock(data, 0x001F, 0xF800, 0);  // colour 0 everywhere (blue)
        return BlockTextureDecoder::DecodeDxt5(data, 4, 4);
    };
    const Bytes descending = block(255, 0);
    // With the first alpha larger, codes 2 to 7 step down in sevenths and are truncated: code 2 is
    // 6 * 255 / 7 = 218, code 7 is 255 / 7 = 36.
    const std::array<int, 8> expectedDescending{255, 0, 218, 182, 145, 109, 72, 36};
    const Bytes ascending = block(0, 255);
    // Otherwise codes 2 to 5 step in fifths, 255 / 5 = 51 apart, and codes 6 and 7 are fixed at 0
    // and 255.
    const std::array<int, 8> expectedAscending{0, 255, 51, 102, 153, 204, 0, 255};
    for (int p = 0; p < 8; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(At(descending, 4, p % 4, p / 4)[3], expectedDescending[static_cast<std::size_t>(p)]);
        EXPECT_EQ(At(ascending, 4, p % 4, p / 4)[3], expectedAscending[static_cast<std::size_t>(p)]);
        EXPECT_EQ(At(ascending, 4, p % 4, p / 4)[2], 255);
    }
    EXPECT_EQ(At(descending, 4, 3, 3)[3], 255);  // code 0 gives alpha 0 itself
}

TEST(BlockTextureDecoder, EdgeBlocksAreClippedToTheImage) {
    // A 6x6 image: 2x2 blocks, solid red, green, blue and white, row by row.
    Bytes data;
    // Six pixels need two blocks per side. The right-hand blocks keep two columns and the lower
    // ones two rows, and the rest of their pixels must be dropped without spilling into the next
    // row.
    for (const std::uint16_t colour : {0xF800, 0x07E0, 0x001F, 0xFFFF}) {
        AppendColourBlock(data, colour, 0x0000, 0);
    }
    const Bytes image = BlockTextureDecoder::DecodeDxt1(data, 6, 6);
    ASSERT_EQ(image.size(), 144u);
    EXPECT_EQ(At(image, 6, 3, 3), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(At(image, 6, 4, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(At(image, 6, 5, 3), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(At(image, 6, 0, 4), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(At(image, 6, 5, 5), (Pixel{255, 255, 255, 255}));
}

TEST(BlockTextureDecoder, ShortDataFailsAndExtraDataIsIgnored) {
    Bytes data;
    AppendColourBlock(data, 0xF800, 0x001F, 0);
    // An 8x4 image takes two DXT1 blocks, 16 bytes, and only 8 are there. The next two need 16
    // bytes for one block and get 8 and 15.
    EXPECT_THROW(BlockTextureDecoder::DecodeDxt1(data, 8, 4), EndOfDataError);
    EXPECT_THROW(BlockTextureDecoder::DecodeDxt3(data, 4, 4), EndOfDataError);
    EXPECT_THROW(BlockTextureDecoder::DecodeDxt5(Bytes(15, 0), 4, 4), EndOfDataError);
    data.resize(data.size() + 5, 0xAB);
    EXPECT_EQ(BlockTextureDecoder::DecodeDxt1(data, 4, 4).size(), 64u);
}

TEST(BlockTextureDecoder, EmptyAndInvalidSizes) {
    EXPECT_TRUE(BlockTextureDecoder::DecodeDxt1({}, 0, 0).empty());
    // One side of zero is enough for an empty result, and no data is asked for.
    EXPECT_TRUE(BlockTextureDecoder::DecodeDxt5({}, 0, 7).empty());
    EXPECT_THROW(BlockTextureDecoder::DecodeDxt1({}, -4, 4), ArgumentOutOfRangeError);
    EXPECT_THROW(BlockTextureDecoder::DecodeDxt3({}, 4, -1), ArgumentOutOfRangeError);
    // The sides are positive, but 65536 x 65536 pixels at four bytes are 2^34 bytes, too many for
    // a 32-bit size. The empty data shows that the size is checked before any block is read, as
    // otherwise the end-of-data error would come first.
    EXPECT_THROW(BlockTextureDecoder::DecodeDxt5({}, 65536, 65536), ArgumentOutOfRangeError);
}

TEST(BlockTextureDecoder, StreamFormReadsFromCurrentPosition) {
    Bytes data{0xEE, 0xEE};  // skipped before decoding
    AppendColourBlock(data, 0xF800, 0x001F, 0xE4E4E4E4u);
    std::istringstream stream(std::string(data.begin(), data.end()));
    // Decoding has to start where the stream stands; going back to the beginning would take the
    // two EE bytes for a colour.
    stream.seekg(2);
    ExpectRows(BlockTextureDecoder::DecodeDxt1Stream(stream, 4, 4),
               {Pixel{255, 0, 0, 255}, Pixel{0, 0, 255, 255}, Pixel{170, 0, 85, 255}, Pixel{85, 0, 170, 255}});
    std::istringstream shortStream(std::string(10, '\0'));
    EXPECT_THROW(BlockTextureDecoder::DecodeDxt3Stream(shortStream, 4, 4), EndOfDataError);
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

TEST(BlockTextureDecoder, BlockWritesAreCheckedAgainstTheOutput) {
    Bytes data;
    AppendColourBlock(data, 0xF800, 0x001F, 0);
    // Sixty bytes hold pixels 0 to 14, so the last pixel, at offset 60, is the first one outside.
    std::vector<std::uint8_t> tooSmall(60, 0);  // a 4x4 image needs 64 bytes
    BinaryReader reader(data);
    EXPECT_THROW(BlockTextureDecoder::DecodeDxt1Block(reader, 0, 0, 4, 4, tooSmall), IndexOutOfRangeError);
    EXPECT_EQ(tooSmall[0], 255);  // pixels inside were written
    // Byte 59 is the alpha of pixel 14, the last that fits. The error therefore comes at the write
    // itself, after the earlier pixels, and the caller's buffer is left partly filled.
    EXPECT_EQ(tooSmall[59], 255);
}

}  // namespace
}  // namespace fw
