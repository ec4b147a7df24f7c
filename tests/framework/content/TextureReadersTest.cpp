/*
 * Feeds hand-made texture files to the 2-D, cube, volume and pass-through readers and checks the
 * pixels, the reported format or the error that comes out. Tests of the whole path go through the
 * asset manager and a bundle file. Those that care about the stream's position or about an
 * existing object run an AssetReader directly on the payload in memory. Block formats are tried
 * with the device's capabilities overridden, so the decoding path runs whatever the driver
 * supports. The refusal tests check that sizes and lengths in a file are verified before memory or
 * GL storage is committed to them.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/base/ServiceObject.h"
#include "framework/base/ServiceRegistry.h"
#include "framework/content/AssetManager.h"
#include "framework/content/AssetReader.h"
#include "framework/content/BundleStreamOpener.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/CubeTextureReader.h"
#include "framework/content/MemoryInputStream.h"
#include "framework/content/TextureLevelData.h"
#include "framework/content/Texture2DObjectReader.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/BlockTextureDecoder.h"
#include "framework/gl/GlError.h"
#include "framework/graphics/DeviceProviderService.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/CubeTextureObject.h"
#include "framework/resources/Texture2DObject.h"
#include "tests/support/AssetBundleFolder.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/SamplingProbe.h"
#include "tools/writers/AssetWriter.h"

namespace fw {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Levels = std::vector<Bytes>;
using testsupport::AssetWriter;
using TexturePtr = std::shared_ptr<Texture2DObject>;

// Byte i is i * 13 + seed, cut to 8 bits; seed 1 gives 1, 14, 27 and so on. No value repeats
// within 256 bytes, and another seed makes another level recognisable.
Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 13 + seed);
    }
    return bytes;
}

// One DXT1 block of a single colour: colour 0 is the 5:6:5 value, every index 0.
Bytes SolidDxt1Block(std::uint16_t color) {
    // The colour is stored low byte first, so 0xF800 becomes 00 F8. Two bytes of a zero colour 1
    // and four bytes of indices complete the eight.
    return Bytes{static_cast<std::uint8_t>(color), static_cast<std::uint8_t>(color >> 8), 0, 0, 0, 0, 0, 0};
}

// One DXT5 block: alpha 0 everywhere (index 0), colour 0 everywhere.
Bytes SolidDxt5Block(std::uint8_t alpha, std::uint16_t color) {
    // Two alpha end points and six bytes of 3-bit indices make the first half; a colour block laid
    // out as in DXT1 makes the second, 16 bytes in all.
    Bytes block{alpha, 0, 0, 0, 0, 0, 0, 0};
    const Bytes colour = SolidDxt1Block(color);
    block.insert(block.end(), colour.begin(), colour.end());
    return block;
}

Bytes SolidPixels(std::size_t count, const std::array<std::uint8_t, 4>& rgba) {
    Bytes bytes;
    for (std::size_t i = 0; i < count; ++i) {
        bytes.insert(bytes.end(), rgba.begin(), rgba.end());
    }
    return bytes;
}

// Offers one Load for a finished file and one for bare level data, along with helpers to read a
// level back, to sample on the GPU and to pretend that the driver lacks block formats.
class TextureReaders : public testsupport::ContentDeviceFixture {
protected:
    // Loads the file through the manager from a bundle folder of its own.
    TexturePtr Load(const Bytes& file) {
        // A new name for every load, because the manager would answer a repeated name with the
        // texture it has cached.
        const std::string name = "textures/t" + std::to_string(++loads_);
        return ContentDeviceFixture::Load<TexturePtr>(name, file);
    }
    TexturePtr Load(std::int32_t format, std::int32_t width, std::int32_t height, const Levels& levels) {
        return Load(AssetWriter::BuildTexture2DAsset(format, width, height, levels, {}));
    }
    // Reads the whole level, with no rectangle given. The size must be that of the level in the
    // texture's created format, which after decoding is larger than the stored one: 64 bytes for a
    // 4x4 DXT1 block turned into RGBA.
    static Bytes ReadLevel(Texture2DObject& texture, std::int32_t level, std::size_t size) {
        Bytes bytes(size);
        texture.ReadData(level, std::nullopt, std::span<std::uint8_t>(bytes), 0, static_cast<std::int32_t>(size));
        return bytes;
    }
    // What the probe samples at the texture's centre, with nearest filtering on level 0.
    static testsupport::SamplingProbe::Rgba SampleCentre(const Texture2DObject& texture) {
        testsupport::SamplingProbe probe;
        // The device leaves its own state behind; the probe's triangle must reach every pixel as drawn.
        for (const GLenum capability : {GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_BLEND}) {
            GlEntryPoints::glDisable(capability);
        }
        GlEntryPoints::glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        GlEntryPoints::glActiveTexture(GL_TEXTURE0);
        GlEntryPoints::glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture.GetGlTextureName()));
        // GL's default minifying filter uses mip levels, and a texture without a full chain is
        // then incomplete and does not sample its real colour. Nearest filtering needs level 0
        // only.
        GlEntryPoints::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        GlEntryPoints::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return probe.Sample(0);
    }
    // Overrides what the device reports, not what the driver can do. It has to be called before
    // Load, as the choice between decoding and direct upload is made while reading.
    void ForceBlockSupport(bool dxt1, bool s3tc) {
        device_->MutableCapabilities().Dxt1Textures = dxt1;
        device_->MutableCapabilities().S3tcTextures = s3tc;
    }

    int loads_ = 0;
};

TEST_F(TextureReaders, RgbaLevelsReadBackExactly) {
    // The sizes are 128, 32, 8 and 4 bytes for 8x4, 4x2, 2x1 and 1x1. Each level has its own seed,
    // so one stored in the wrong place would be noticed.
    const Levels levels{Pattern(8 * 4 * 4, 1), Pattern(4 * 2 * 4, 2), Pattern(2 * 1 * 4, 3), Pattern(1 * 1 * 4, 4)};
    const TexturePtr texture = Load(0, 8, 4, levels);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetFormat(), 0);
    EXPECT_EQ(texture->GetLevelCount(), 4);
    for (std::int32_t level = 0; level < 4; ++level) {
        EXPECT_EQ(ReadLevel(*texture, level, levels[static_cast<std::size_t>(level)].size()),
                  levels[static_cast<std::size_t>(level)])
            << level;
    }
}

TEST_F(TextureReaders, SixteenBitPixelsAreRotatedToAlphaLast) {
    struct Case {
        std::int32_t format;
        std::uint16_t stored;
        std::uint16_t uploaded;
    };
    // Format 2 rotates left by one bit: 0x8001 becomes 0x0002 plus the alpha bit that wraps round,
    // 0x0003. Format 3 rotates by four: 0xF123 loses its leading F and gains it at the end,
    // 0x123F.
    for (const Case& c : {Case{2, 0x8001, 0x0003}, Case{3, 0xF123, 0x123F}}) {
        Bytes level;
        for (int i = 0; i < 4; ++i) {
            // The file stores each pixel low byte first.
            level.push_back(static_cast<std::uint8_t>(c.stored));
            level.push_back(static_cast<std::uint8_t>(c.stored >> 8));
        }
        const TexturePtr texture = Load(c.format, 2, 2, Levels{level});
        EXPECT_EQ(texture->GetFormat(), c.format);
        std::vector<std::uint16_t> pixels(4);
        texture->ReadData(std::span<std::uint16_t>(pixels));
        EXPECT_EQ(pixels, std::vector<std::uint16_t>(4, c.uploaded)) << c.format;
    }
}

TEST_F(TextureReaders, FourBytePixelsOfFormat8BecomeRgba) {
    // The first and third byte of each pixel change places, 1 2 3 4 to 3 2 1 4, and the texture
    // reports format 0 instead of 8.
    const Bytes stored{1, 2, 3, 4, 5, 6, 7, 8};
    const TexturePtr texture = Load(8, 2, 1, Levels{stored});
    EXPECT_EQ(texture->GetFormat(), 0);
    EXPECT_EQ(ReadLevel(*texture, 0, 8), (Bytes{3, 2, 1, 4, 7, 6, 5, 8}));
}

TEST_F(TextureReaders, BlockFormatsAreDecodedWhenTheDriverLacksThem) {
    // The stored format, whether DXT1 support is pretended, and the format that the created
    // texture must report.
    struct Case {
        std::int32_t format;
        bool dxt1;
        std::int32_t created;
    };
    // Formats 4, 70 and 33 have DXT1 blocks and are run without DXT1 support. The others run with
    // it, which shows that DXT1 support alone does not keep the larger blocks compressed. Formats
    // 33 to 35 become 30, the rest 0.
    const Case cases[] = {
        {4, false, 0}, {70, false, 0}, {5, true, 0}, {6, true, 0}, {33, false, 30}, {34, true, 30}, {35, true, 30},
    };
    for (const Case& c : cases) {
        ForceBlockSupport(c.dxt1, false);
        // These formats take 16 bytes for a 4x4 block; the remaining ones take 8.
        const bool wide = c.format == 5 || c.format == 6 || c.format == 34 || c.format == 35;
        // 8x4: two blocks at level 0, then one block per level.
        Levels levels;
        for (const std::size_t blocks : {2u, 1u, 1u, 1u}) {
            // Small levels still occupy a full block, so an 8-byte format stores 16, 8, 8 and 8
            // bytes for the four levels.
            levels.push_back(Pattern(blocks * (wide ? 16 : 8), static_cast<std::uint8_t>(c.format + blocks)));
        }
        const TexturePtr texture = Load(c.format, 8, 4, levels);
        EXPECT_EQ(texture->GetFormat(), c.created) << c.format;
        const std::int32_t widths[] = {8, 4, 2, 1};
        const std::int32_t heights[] = {4, 2, 1, 1};
        for (std::size_t level = 0; level < 4; ++level) {
            const std::span<const std::uint8_t> data(levels[level]);
            // The expected pixels come from the decoder itself. The test is therefore about the
            // reader choosing the right decoder and passing each level with its own size, not
            // about the decoding arithmetic.
            const Bytes expected =
                c.format == 4 || c.format == 70 || c.format == 33
                    ? BlockTextureDecoder::DecodeDxt1(data, widths[level], heights[level])
                : c.format == 5 || c.format == 34 ? BlockTextureDecoder::DecodeDxt3(data, widths[level], heights[level])
                                                  : BlockTextureDecoder::DecodeDxt5(data, widths[level], heights[level]);
            EXPECT_EQ(ReadLevel(*texture, static_cast<std::int32_t>(level), expected.size()), expected)
                << c.format << " level " << level;
        }
    }
}

TEST_F(TextureReaders, BlockFormatsStayCompressedWhenTheDriverHasThem) {
    if (!device_->GetCapabilities().S3tcTextures) {
        GTEST_SKIP() << "the driver here has no S3TC";
    }
    // 0xF800 sets just the five red bits, which expand to 255. Sampling on the GPU shows that the
    // driver accepted the compressed data as it was stored.
    const TexturePtr dxt1 = Load(4, 4, 4, Levels{SolidDxt1Block(0xF800)});
    EXPECT_EQ(dxt1->GetFormat(), 4);
    EXPECT_EQ(SampleCentre(*dxt1), (testsupport::SamplingProbe::Rgba{255, 0, 0, 255}));
    const TexturePtr dxt5 = Load(6, 4, 4, Levels{SolidDxt5Block(255, 0x07E0)});
    EXPECT_EQ(dxt5->GetFormat(), 6);
    EXPECT_EQ(SampleCentre(*dxt5), (testsupport::SamplingProbe::Rgba{0, 255, 0, 255}));
}

TEST_F(TextureReaders, Dxt1OnlyDriverKeepsTheDxt1FamilyCompressed) {
    // The capability is overridden only afterwards: the DXT1 block is really uploaded compressed,
    // so the driver itself must support it.
    if (!device_->GetCapabilities().S3tcTextures) {
        GTEST_SKIP() << "the driver here has no S3TC";
    }
    ForceBlockSupport(true, false);
    const TexturePtr dxt1 = Load(4, 4, 4, Levels{SolidDxt1Block(0x001F)});
    EXPECT_EQ(dxt1->GetFormat(), 4);
    EXPECT_EQ(SampleCentre(*dxt1), (testsupport::SamplingProbe::Rgba{0, 0, 255, 255}));
    const TexturePtr dxt5 = Load(6, 4, 4, Levels{SolidDxt5Block(255, 0x001F)});
    EXPECT_EQ(dxt5->GetFormat(), 0);
    // The DXT5 texture was decoded to RGBA, so its 4x4 pixels take 64 bytes, each pixel blue and
    // opaque.
    EXPECT_EQ(ReadLevel(*dxt5, 0, 64), Bytes(SolidPixels(16, {0, 0, 255, 255})));
}

TEST_F(TextureReaders, NonPowerOfTwoMipChainsKeepLevelZeroAndConsumeTheRest) {
    device_->MutableCapabilities().NpotTextures = false;
    Levels levels;
    // 100x60 halves to 50x30, 25x15, 12x7, 6x3, 3x1 and 1x1, which makes seven levels.
    for (std::int32_t level = 0; level < 7; ++level) {
        std::int32_t w = 0;
        std::int32_t h = 0;
        TextureObject::LevelSize(100, 60, level, w, h);
        levels.push_back(Pattern(static_cast<std::size_t>(w) * h * 4, static_cast<std::uint8_t>(level)));
    }
    AssetWriter writer;
    writer.WriteVarInt(writer.AddReader("Texture2DObjectReader")).WriteTexture2D(0, 100, 60, levels);
    // Read straight from memory instead of through the manager, so that the stream's position can
    // be examined afterwards.
    MemoryInputStream stream(writer.Payload());
    AssetReader reader(*manager_, stream, nullptr, "npot", 5, {});
    const TexturePtr texture = reader.ReadAssetRoot<TexturePtr>();
    EXPECT_EQ(texture->GetLevelCount(), 1);
    EXPECT_EQ(ReadLevel(*texture, 0, levels[0].size()), levels[0]);
    // The six dropped levels must still be read past; otherwise an object stored after the texture
    // would be read from the wrong place.
    EXPECT_EQ(stream.peek(), std::char_traits<char>::eof());
}

TEST_F(TextureReaders, LevelsShorterThanTheirSizeAreRefused) {
    // Without block support the DXT levels go to the decoder, which must not be handed less data
    // than the size calls for.
    ForceBlockSupport(false, false);
    struct Case {
        const char* what;
        std::int32_t format, width, height;
        std::size_t bytes;
    };
    // The full sizes are 64, 32, 64, 16 and 16 bytes. The 8x4 DXT1 case lacks a whole block, and
    // the others fall short by one byte or one pixel.
    const Case cases[] = {
        {"rgba", 0, 4, 4, 63}, {"16-bit", 3, 4, 4, 31}, {"format 8", 8, 4, 4, 60}, {"dxt1", 4, 8, 4, 8},
        {"dxt5", 6, 4, 4, 15},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(Load(c.format, c.width, c.height, Levels{Bytes(c.bytes)}), ContentLoadError) << c.what;
    }
    AssetWriter negative;
    negative.WriteVarInt(negative.AddReader("Texture2DObjectReader")).WriteInt32(0).WriteInt32(1).WriteInt32(1);
    // One level with a length of -4, which must be refused before it is taken as a number of bytes
    // to read.
    negative.WriteInt32(1).WriteInt32(-4);
    EXPECT_THROW(Load(negative.Build()), ContentLoadError);
    // Longer levels are fine: the surplus is read and dropped.
    Bytes longer = Pattern(2 * 2 * 4 + 5, 9);
    const TexturePtr texture = Load(0, 2, 2, Levels{longer});
    longer.resize(16);
    EXPECT_EQ(ReadLevel(*texture, 0, 16), longer);
}

// The header of a 2-D texture asset, with no level data after it.
AssetWriter TextureHeader(std::int32_t width, std::int32_t height, std::int32_t levelCount) {
    AssetWriter writer;
    writer.WriteVarInt(writer.AddReader("Texture2DObjectReader")).WriteInt32(0).WriteInt32(width).WriteInt32(height);
    writer.WriteInt32(levelCount);
    return writer;
}

// Linux reports this peak in KiB. It never goes down during the process, so only the difference
// between two readings means something.
long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(TextureReaders, SidesBeyondTheDevicesLimitAreRefusedBeforeAnyGlCall) {
    // A side of 2^25 came from one corrupted byte; some drivers abort on such storage instead of
    // reporting an error, so the size must never reach GL.
    const std::int32_t huge = 1 << 25;
    // The smallest side that must be refused, which pins the limit exactly where the huge sides
    // would not.
    const std::int32_t beyond = device_->MaxTextureSize() + 1;
    AssetWriter cube;
    // The cube header holds format, side and level count; the volume header below holds format,
    // width, height, depth and level count.
    cube.WriteVarInt(cube.AddReader("CubeTextureReader")).WriteInt32(0).WriteInt32(huge).WriteInt32(1);
    AssetWriter volume;
    volume.WriteVarInt(volume.AddReader("VolumeTextureReader")).WriteInt32(0).WriteInt32(1).WriteInt32(1);
    volume.WriteInt32(huge).WriteInt32(1);
    // The sizes are text that the message must contain. None of the payloads has level data, so
    // without this check an error about missing data could pass for the refusal of the size.
    struct Case {
        const char* what;
        Bytes payload;
        std::string sizes;
    };
    const Case cases[] = {
        {"wide", TextureHeader(huge, 1, 1).Payload(), "33554432x1"},
        {"one beyond the limit", TextureHeader(1, beyond, 1).Payload(), "1x" + std::to_string(beyond)},
        {"cube", cube.Payload(), "33554432x33554432"},
        {"volume", volume.Payload(), "1x1x33554432"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryInputStream stream(c.payload);
        AssetReader reader(*manager_, stream, nullptr, c.what, 5, {});
        try {
            // Read without a named type, since the cases mix three kinds of texture. The volume
            // case must fail on its size even though volume textures are not supported at all.
            reader.ReadAssetRootObject({});
            ADD_FAILURE() << "loaded";
        } catch (const ContentLoadError& error) {
            EXPECT_NE(std::string(error.what()).find(c.sizes), std::string::npos) << error.what();
        }
    }
}

TEST_F(TextureReaders, StorageIsMadeOnlyForLevelsTheFileHolds) {
    // A 55-byte file of a 16384x16384 texture without level data, the same with no levels, and the
    // 59-byte one whose level claims 2^31-1 bytes: each must fail without memory of the size it names.
    const std::int32_t side = std::min(device_->MaxTextureSize(), 16384);
    AssetWriter claimed = TextureHeader(side, side, 1);
    claimed.WriteInt32(0x7FFFFFFF);
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"no level data", TextureHeader(side, side, 1).Build()},
        {"no levels", TextureHeader(side, side, 0).Build()},
        {"a level count beyond the data", claimed.Build()},
    };
    const long peakBefore = PeakResidentKiB();
    for (const Case& c : cases) {
        // A clean error: the stream's end, or the content's own refusal.
        EXPECT_THROW(Load(c.file), Error) << c.what;
    }
    // RGBA storage for 16384x16384 would take 1 GiB, four times the allowance of 256 MiB.
    EXPECT_LT(PeakResidentKiB() - peakBefore, 256 * 1024) << "KiB of peak resident memory added";
}

TEST_F(TextureReaders, StorageGlRefusesIsAnErrorNotATexture) {
    testsupport::GlTestContext::ExpectedGlErrors expected;
    // Built directly, without a reader and its size check in front, so the refusal has to come
    // from GL and be turned into an exception.
    EXPECT_THROW(std::make_shared<Texture2DObject>(device_, device_->MaxTextureSize() + 1, 1), GlError);
    EXPECT_THROW(std::make_shared<CubeTextureObject>(device_, device_->MaxCubeTextureSize() + 1, false, 0, false),
                 GlError);
    EXPECT_GE(expected.Count(), 2);
}

// Pure arithmetic, so it runs without the fixture and its device.
TEST(TextureLevelData, LevelByteCountRefusesSizesBeyond32BitsWithoutOverflow) {
    constexpr std::int32_t most = 0x7FFFFFFF;
    struct Case {
        std::int32_t format, width, height, depth;
        std::int32_t bytes;  // -1: refused
    };
    // 2^30 by 2^30 pixels need 2^62 bytes, whose low 32 bits are zero, so a 32-bit product would
    // look like an empty level. 2^29 pixels need exactly 2^31 bytes, one too many, and one pixel
    // fewer gives 2^31 - 4, the largest size accepted. Block formats round the sides up: 5x5 in
    // format 6 is 2x2 blocks of 16 bytes, 64 in all.
    const Case cases[] = {
        {0, most, most, 1, -1},        {4, most, most, 1, -1},   {0, 1 << 30, 1 << 30, 1, -1},
        {0, 1, 1, most, -1},           {0, 1 << 29, 1, 1, -1},   {0, (1 << 29) - 1, 1, 1, most - 3},
        {0, 2, 3, 4, 96},              {4, 8, 4, 1, 16},         {6, 5, 5, 1, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + ": " + std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                     std::to_string(c.depth));
        if (c.bytes < 0) {
            EXPECT_THROW(TextureLevelData::LevelByteCount(c.format, c.width, c.height, c.depth), ContentLoadError);
        } else {
            EXPECT_EQ(TextureLevelData::LevelByteCount(c.format, c.width, c.height, c.depth), c.bytes);
        }
    }
}

TEST_F(TextureReaders, LoadsIntoAnExistingTextureOfTheSameSizeAndFormatOnly) {
    const auto existing = std::make_shared<Texture2DObject>(device_, 2, 2);
    const Bytes pixels = Pattern(16, 5);
    AssetWriter writer;
    writer.WriteVarInt(writer.AddReader("Texture2DObjectReader")).WriteTexture2D(0, 2, 2, Levels{pixels});
    {
        MemoryInputStream stream(writer.Payload());
        AssetReader reader(*manager_, stream, nullptr, "into", 5, {});
        // The reader must hand back the very object it was given, now filled with the stored
        // pixels.
        EXPECT_EQ(reader.ReadAssetRoot<TexturePtr>(existing), existing);
        EXPECT_EQ(ReadLevel(*existing, 0, 16), pixels);
    }
    // The first differs in width, the second in format alone. Each attempt needs a fresh stream,
    // because reading uses it up.
    for (const auto& other : {std::make_shared<Texture2DObject>(device_, 4, 2),
                              std::make_shared<Texture2DObject>(device_, 2, 2, false, 3)}) {
        MemoryInputStream stream(writer.Payload());
        AssetReader reader(*manager_, stream, nullptr, "into", 5, {});
        EXPECT_THROW(reader.ReadAssetRoot<TexturePtr>(other), ContentLoadError);
    }
}

TEST_F(TextureReaders, CubeTexturesConsumeEveryFaceLevelInOrder) {
    Levels faceLevels;
    // All three levels of one face come before the next face, 18 in total, of 64, 16 and 4 bytes.
    for (int face = 0; face < 6; ++face) {
        for (const std::size_t size : {4u * 4 * 4, 2u * 2 * 4, 1u * 1 * 4}) {
            faceLevels.push_back(Pattern(size, static_cast<std::uint8_t>(face)));
        }
    }
    AssetWriter writer;
    writer.WriteVarInt(writer.AddReader("CubeTextureReader")).WriteCubeTexture(0, 4, 3, faceLevels);
    MemoryInputStream stream(writer.Payload());
    AssetReader reader(*manager_, stream, nullptr, "cube", 5, {});
    const auto cube = reader.ReadAssetRoot<std::shared_ptr<CubeTextureObject>>();
    EXPECT_EQ(cube->Size(), 4);
    EXPECT_EQ(cube->GetLevelCount(), 3);
    EXPECT_EQ(stream.peek(), std::char_traits<char>::eof());

    // Shortens only the last level of the last face, so the length check has to reach the very end
    // of the data.
    faceLevels.back().pop_back();
    AssetWriter shortFace;
    shortFace.WriteVarInt(shortFace.AddReader("CubeTextureReader")).WriteCubeTexture(0, 4, 3, faceLevels);
    MemoryInputStream shortStream(shortFace.Payload());
    AssetReader shortReader(*manager_, shortStream, nullptr, "cube", 5, {});
    EXPECT_THROW(shortReader.ReadAssetRoot<std::shared_ptr<CubeTextureObject>>(), ContentLoadError);
}

TEST_F(TextureReaders, VolumeTexturesAreRefusedOnThisPlatform) {
    AssetWriter writer;
    writer.WriteVarInt(writer.AddReader("VolumeTextureReader"));
    // A complete 1x1x1 texture with its 4 bytes of data, so the refusal cannot be blamed on the
    // content.
    writer.WriteInt32(0).WriteInt32(1).WriteInt32(1).WriteInt32(1).WriteInt32(1).WriteInt32(4).WriteBytes(Bytes(4));
    MemoryInputStream stream(writer.Payload());
    AssetReader reader(*manager_, stream, nullptr, "volume", 5, {});
    EXPECT_THROW(reader.ReadAssetRootObject({}), NotSupportedError);
}

TEST_F(TextureReaders, PassThroughReadsNothingAndAnswersTheExistingTexture) {
    AssetWriter writer;
    // The payload is the reader's index and nothing more, so any attempt to read on would hit the
    // end of the stream.
    writer.WriteVarInt(writer.AddReader("PassThroughReader"));
    const auto existing = std::make_shared<Texture2DObject>(device_, 2, 2);
    {
        MemoryInputStream stream(writer.Payload());
        AssetReader reader(*manager_, stream, nullptr, "pass", 5, {});
        EXPECT_EQ(reader.ReadAssetRoot<std::shared_ptr<TextureObject>>(existing), existing);
    }
    MemoryInputStream stream(writer.Payload());
    AssetReader reader(*manager_, stream, nullptr, "pass", 5, {});
    // With no existing object to return, the result is empty and no texture is created.
    EXPECT_EQ(reader.ReadAssetRootObject({}).IsEmpty(), true);
}

TEST_F(TextureReaders, ManagerCachesTexturesFromPlainLz4AndScaledFiles) {
    const Bytes red{255, 0, 0, 255};
    const Bytes green{0, 255, 0, 255};
    AssetWriter::Container lz4;
    lz4.compression = AssetWriter::Compression::Lz4;
    bundle_.Write("art/plain.asset", AssetWriter::BuildTexture2DAsset(0, 1, 1, Levels{red}, {}));
    bundle_.Write("art/packed.asset", AssetWriter::BuildTexture2DAsset(0, 1, 1, Levels{green}, lz4));
    // The 2x variant is green where the plain file is red, so the pixel tells which of the two was
    // opened.
    bundle_.Write("art/plain@2x.asset", AssetWriter::BuildTexture2DAsset(0, 1, 1, Levels{green}, {}));

    const TexturePtr plain = manager_->Load<TexturePtr>("art/plain");
    EXPECT_EQ(ReadLevel(*plain, 0, 4), red);
    // Both kinds of slash lead to the same cache entry, so this returns the same object.
    EXPECT_EQ(manager_->Load<TexturePtr>("art\\plain"), plain);
    const TexturePtr packed = manager_->Load<TexturePtr>("art/packed");
    EXPECT_EQ(ReadLevel(*packed, 0, 4), green);
    // Three loads but two textures: the repeated one registered nothing new for disposal.
    EXPECT_EQ(manager_->TrackedDisposables().size(), 2u);

    // Changed only after the plain loads above, which have to find the unscaled file.
    BundleStreamOpener::SetHighResolution(true);
    BundleStreamOpener::SetScaleFactor(2);
    // A second manager is needed because the first would answer this name from its cache, with the
    // red texture.
    AssetManager scaled(&services_);
    const TexturePtr variant = scaled.Load<TexturePtr>("art/plain");
    EXPECT_EQ(ReadLevel(*variant, 0, 4), green);
    scaled.Dispose();
    EXPECT_TRUE(variant->IsDisposed());

    // Unloading disposes what this manager loaded, even though the test still holds references to
    // the textures.
    manager_->Unload();
    EXPECT_TRUE(plain->IsDisposed());
    EXPECT_TRUE(packed->IsDisposed());
}

}  // namespace
}  // namespace fw
