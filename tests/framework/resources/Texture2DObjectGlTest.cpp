/*
 * Runs the 2D texture class against a real GL driver: pixels go in through WriteData and come back
 * through ReadData, through a sampling probe, or through an encoded image that is imported again,
 * and are then compared with what went in. Some tests instead look at what a transfer must leave
 * alone: GL bindings, texels outside the written rectangle, and the caller's array after a refused
 * read. The threading tests show that a worker's GL work waits until the main thread pumps a
 * queue, and is refused when no queue exists. Textures live in the test bodies, while the device
 * belongs to the fixture and outlasts them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include <stb/stb_image_write.h>

#include "framework/base/Errors.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/GlEnumConversions.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/Texture2DObject.h"
#include "platform/coregraphics/CGImage.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/MainThreadQueue.h"
#include "tests/support/SamplingProbe.h"

namespace fw {
namespace {

class Texture2DOnGl : public testsupport::GlTest {
protected:
    // The base set-up has to come before the device is created. TearDown goes the other way round,
    // so the device is disposed and released before the base fixture tears down.
    void SetUp() override {
        GlTest::SetUp();
        device_ = RenderDevice::Create();
    }
    void TearDown() override {
        device_->Dispose();
        device_.reset();
        GlTest::TearDown();
    }

    // Byte i is i * 7 + seed cut to 8 bits. With seed 3 the bytes start 3, 10, 17, and byte 37
    // wraps from 262 to 6. Since 7 is odd, 256 bytes pass before the sequence repeats, so swapped
    // channels or shifted texels show up in a comparison.
    static std::vector<std::uint8_t> Pattern(std::int32_t width, std::int32_t height, std::uint8_t seed) {
        // Casting the width first makes the whole product a std::size_t, not a 32-bit int.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
        }
        return bytes;
    }
    // The buffer holds four bytes per texel of level 0, so this helper suits only textures with
    // 4-byte texels.
    std::vector<std::uint8_t> ReadAll(Texture2DObject& texture) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(texture.Width()) * texture.Height() * 4);
        texture.ReadData(std::span<std::uint8_t>(bytes));
        return bytes;
    }
    // The value starts at 0, so a query that writes nothing yields 0 and not an indeterminate
    // number.
    static GLint Query(GLenum name) {
        GLint value = 0;
        GlEntryPoints::QueryInteger(name, value);
        return value;
    }

    // Textures are locals of the test bodies, so they are destroyed before TearDown disposes this
    // device.
    std::shared_ptr<RenderDevice> device_;
};

TEST_F(Texture2DOnGl, WholeLevelWritesReadBackExactly) {
    Texture2DObject texture(device_, 16, 8);
    EXPECT_GT(texture.GetGlTextureName(), 0);
    const auto pixels = Pattern(16, 8, 3);
    texture.WriteData(std::span<const std::uint8_t>(pixels));
    EXPECT_EQ(ReadAll(texture), pixels);
}

TEST_F(Texture2DOnGl, RectangleWritesTouchOnlyTheirArea) {
    Texture2DObject texture(device_, 8, 8);
    // Clearing the level gives the texels around the patch a known value, which the loop below
    // relies on.
    const std::vector<std::uint32_t> zeros(64, 0u);
    texture.WriteData(std::span<const std::uint32_t>(zeros));
    const std::vector<std::uint32_t> patch{0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u};
    // Start and count are in array elements, not bytes: 2 x 2 texels of 4 bytes are four 32-bit
    // elements.
    texture.WriteData(0, IntRect{2, 3, 2, 2}, std::span<const std::uint32_t>(patch), 0, 4);
    std::vector<std::uint32_t> all(64);
    texture.ReadData(std::span<std::uint32_t>(all));
    for (std::int32_t y = 0; y < 8; ++y) {
        for (std::int32_t x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 4 && y >= 3 && y < 5;
            // The patch lies row by row: texel (3, 4) maps to element (4 - 3) * 2 + (3 - 2) = 3,
            // which is 0x44444444.
            const std::uint32_t expected = inside ? patch[static_cast<std::size_t>((y - 3) * 2 + (x - 2))] : 0u;
            EXPECT_EQ(all[static_cast<std::size_t>(y * 8 + x)], expected) << x << "," << y;
        }
    }
}

TEST_F(Texture2DOnGl, ReadBackReturnsTheRequestedLevelIntoTheRequestedElements) {
    Texture2DObject texture(device_, 8, 8, true);
    const std::vector<std::uint32_t> level0(64, 0xFF0000FFu);
    // Level 1 of an 8 x 8 texture is 4 x 4, hence 16 elements. The two levels get different
    // colours, so reading the wrong one fails.
    const std::vector<std::uint32_t> level1(16, 0xFF00FF00u);
    texture.WriteData(0, std::nullopt, std::span<const std::uint32_t>(level0), 0, 64);
    texture.WriteData(1, std::nullopt, std::span<const std::uint32_t>(level1), 0, 16);
    // The read fills elements 8 to 23. The first eight must keep this marker, which shows that the
    // start index is honoured.
    std::vector<std::uint32_t> read(24, 0xDEADBEEFu);
    texture.ReadData(1, IntRect{0, 0, 4, 4}, std::span<std::uint32_t>(read), 8, 16);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i], i < 8 ? 0xDEADBEEFu : 0xFF00FF00u) << i;
    }
}

TEST_F(Texture2DOnGl, TransfersLeaveTheBindingsAsTheyWere) {
    Texture2DObject texture(device_, 4, 4);
    Texture2DObject other(device_, 4, 4);
    GLuint framebuffer = 0;
    GlEntryPoints::glGenFramebuffers(1, &framebuffer);
    // GL_FRAMEBUFFER binds both the draw and the read target, which is why both are queried
    // afterwards.
    GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // A texture other than the one being transferred is bound, so a transfer that leaves its own
    // binding behind is noticed.
    GlEntryPoints::glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(other.GetGlTextureName()));
    // The alignment is recorded and not assumed, so the test holds whatever value was in force
    // before the transfer.
    const GLint packAlignment = Query(GL_PACK_ALIGNMENT);

    const auto pixels = Pattern(4, 4, 9);
    texture.WriteData(std::span<const std::uint8_t>(pixels));
    EXPECT_EQ(ReadAll(texture), pixels);

    EXPECT_EQ(Query(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(framebuffer));
    EXPECT_EQ(Query(GL_READ_FRAMEBUFFER_BINDING), static_cast<GLint>(framebuffer));
    EXPECT_EQ(Query(GL_TEXTURE_BINDING_2D), other.GetGlTextureName());
    EXPECT_EQ(Query(GL_PACK_ALIGNMENT), packAlignment);
    GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GlEntryPoints::glDeleteFramebuffers(1, &framebuffer);
}

TEST_F(Texture2DOnGl, AFailedReadLeavesTheArrayUntouched) {
    // The check comes before construction because the texture below needs real ETC2 storage from
    // the driver.
    if (!device_->GetCapabilities().Etc2Textures) {
        GTEST_SKIP() << "no ETC2 on this driver";
    }
    // 8 x 8 texels are 2 x 2 blocks of 8 bytes, so the whole level is 32 bytes.
    Texture2DObject texture(device_, 8, 8, false, 90);
    std::vector<std::uint8_t> blocks(32, 0x5A);
    texture.WriteData(std::span<const std::uint8_t>(blocks));
    // The fill differs from the uploaded 0x5A and from zero, so a partial copy or a cleared buffer
    // would both be seen.
    std::vector<std::uint8_t> read(32, 0x11);
    EXPECT_THROW(texture.ReadData(std::span<std::uint8_t>(read)), NotSupportedError);
    EXPECT_EQ(read, std::vector<std::uint8_t>(32, 0x11));
}

TEST_F(Texture2DOnGl, ReadBackOffTheMainThreadIsRefused) {
    Texture2DObject texture(device_, 4, 4);
    std::vector<std::uint32_t> read(16, 7u);
    bool refused = false;
    std::thread worker([&] {
        // The exception must be caught inside the thread function; one that escapes it would end
        // the process through std::terminate.
        try {
            texture.ReadData(std::span<std::uint32_t>(read));
        } catch (const InvalidOperationError&) {
            refused = true;
        }
    });
    // Joining orders the worker's writes before the checks below, so the flag and the array need
    // no lock.
    worker.join();
    EXPECT_TRUE(refused);
    EXPECT_EQ(read, std::vector<std::uint32_t>(16, 7u));
}

TEST_F(Texture2DOnGl, WorkerCreationCompletesOnlyWhenTheMainThreadPumps) {
    // The queue must exist before the worker starts, since the worker's GL work is posted to it.
    testsupport::MainThreadQueue queue;
    const auto pixels = Pattern(8, 4, 21);
    std::shared_ptr<Texture2DObject> made;
    // The worker blocks twice, in the constructor and again in WriteData, so two separate pumps
    // are needed to let it finish.
    std::thread worker([&] {
        auto texture = std::make_shared<Texture2DObject>(device_, 8, 4);
        texture->WriteData(std::span<const std::uint8_t>(pixels));
        made = texture;
    });
    // Without this wait the pump could run before the worker has posted anything and would find
    // the queue empty.
    queue.WaitForPending(1);
    EXPECT_EQ(queue.Pending(), 1u);  // the worker waits on its storage
    EXPECT_EQ(queue.Pump(), 1u);
    queue.WaitForPending(1);  // then on its upload
    EXPECT_EQ(queue.Pump(), 1u);
    // The join must follow the second pump. Joining earlier would block this thread on a worker
    // that is itself waiting for this thread.
    worker.join();
    ASSERT_TRUE(made);
    EXPECT_EQ(ReadAll(*made), pixels);
}

TEST_F(Texture2DOnGl, WorkerWithoutADispatchIsRefused) {
    bool refused = false;
    // Same construction as in the test above but with no queue alive, so the worker gets an error
    // and does not wait for a pump that will not come.
    std::thread worker([&] {
        try {
            Texture2DObject texture(device_, 4, 4);
        } catch (const InvalidOperationError&) {
            refused = true;
        }
    });
    worker.join();
    EXPECT_TRUE(refused);
}

TEST_F(Texture2DOnGl, CompressedLevelsUploadWholeBlocks) {
    if (!device_->GetCapabilities().Etc2Textures) {
        GTEST_SKIP() << "no ETC2 on this driver";
    }
    Texture2DObject texture(device_, 16, 16, true, 90);  // 8-byte 4 x 4 blocks
    // One-colour ETC2 blocks written from the format's definition: individual mode, both halves
    // with the 4-bit colour (r, g, b), table 0, every pixel index 0 (modifier +2). Each channel
    // decodes as c * 17 + 2.
    const auto solid = [](std::uint8_t r, std::uint8_t g, std::uint8_t b, std::size_t count) {
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < count; ++i) {
            // Doubling the 4-bit value gives both halves the same colour: 0xE is stored as 0xEE
            // and decodes to 14 * 17 + 2 = 240, or 0xF0. The five zero bytes hold the table choice
            // and the pixel indices.
            bytes.insert(bytes.end(), {static_cast<std::uint8_t>(r << 4 | r), static_cast<std::uint8_t>(g << 4 | g),
                                       static_cast<std::uint8_t>(b << 4 | b), 0, 0, 0, 0, 0});
        }
        return bytes;
    };
    // Compressed levels cannot be read with glReadPixels: each level is sampled on its own, at its
    // centre (level 0: texel 8, 8).
    const auto sampleLevel = [&](std::int32_t level) {
        testsupport::SamplingProbe probe;
        // Any of these left enabled by earlier drawing could drop or alter the pixels the probe
        // draws.
        for (const GLenum capability : {GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_BLEND}) {
            GlEntryPoints::glDisable(capability);
        }
        GlEntryPoints::glActiveTexture(GL_TEXTURE0);
        GlEntryPoints::glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture.GetGlTextureName()));
        // Setting base and maximum to the same level confines sampling to it, so the other levels
        // need no content yet. The calls act on the bound texture and must follow the bind.
        GlEntryPoints::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level);
        GlEntryPoints::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
        // Texel (8, 8) is the corner of a block, and linear filtering could mix in neighbouring
        // blocks of another colour.
        GlEntryPoints::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        GlEntryPoints::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return probe.Sample(0);
    };
    using Rgba = testsupport::SamplingProbe::Rgba;
    const auto green = solid(0x1, 0xE, 0x2, 16);
    // 16 x 16 texels are 4 x 4 blocks of 8 bytes, 128 bytes in all.
    texture.WriteData(0, std::nullopt, std::span<const std::uint8_t>(green), 0, 128);
    EXPECT_EQ(sampleLevel(0), (Rgba{0x13, 0xF0, 0x24, 0xFF}));
    const auto blue = solid(0x3, 0x4, 0xD, 1);
    // Replaces just the block that starts at the sampled texel. The blue channel then reads 13 *
    // 17 + 2 = 223, or 0xDF, where the green fill gave 0x24.
    texture.WriteData(0, IntRect{8, 8, 4, 4}, std::span<const std::uint8_t>(blue), 0, 8);
    EXPECT_EQ(sampleLevel(0), (Rgba{0x35, 0x46, 0xDF, 0xFF}));
    const auto grey = solid(0x8, 0x8, 0x8, 1);
    texture.WriteData(3, std::nullopt, std::span<const std::uint8_t>(grey), 0, 8);  // 2 x 2
    EXPECT_EQ(sampleLevel(3), (Rgba{0x8A, 0x8A, 0x8A, 0xFF}));
}

TEST_F(Texture2DOnGl, PngExportAndImportRoundTripExactly) {
    // Width and height differ, so an export or import that swaps them fails.
    Texture2DObject texture(device_, 5, 3);
    auto pixels = Pattern(5, 3, 1);
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;  // opaque, so no processor changes them
    }
    texture.WriteData(std::span<const std::uint8_t>(pixels));
    std::stringstream png;
    texture.ExportPng(png, 5, 3);
    // The stream stands at its end after the export; the import rewinds it.
    const auto imported = Texture2DObject::ImportStream(device_, png, nullptr);
    EXPECT_EQ(imported->Width(), 5);
    EXPECT_EQ(imported->Height(), 3);
    EXPECT_EQ(ReadAll(*imported), pixels);
}

TEST_F(Texture2DOnGl, JpegExportStaysCloseToTheTexture) {
    Texture2DObject texture(device_, 16, 16);
    std::vector<std::uint8_t> pixels(16 * 16 * 4);
    for (std::size_t i = 0; i < 256; ++i) {
        // Red rises by 8 per column and green by 8 per row, both from 40 to 160; i = 17 is column
        // 1, row 1 and gives 48 and 48. Such smooth ramps lose little in JPEG coding.
        pixels[i * 4] = static_cast<std::uint8_t>(i % 16 * 8 + 40);
        pixels[i * 4 + 1] = static_cast<std::uint8_t>(i / 16 * 8 + 40);
        pixels[i * 4 + 2] = 120;
        // JPEG stores no alpha, so only an opaque image can come back alike.
        pixels[i * 4 + 3] = 255;
    }
    texture.WriteData(std::span<const std::uint8_t>(pixels));
    std::stringstream jpeg;
    texture.ExportJpeg(jpeg, 16, 16);
    const auto imported = Texture2DObject::ImportStream(device_, jpeg);
    const auto read = ReadAll(*imported);
    for (std::size_t i = 0; i < read.size(); ++i) {
        // JPEG is lossy, so each byte may be off by up to 8 in either direction.
        EXPECT_LE(std::abs(static_cast<int>(read[i]) - static_cast<int>(pixels[i])), 8) << i;
    }
}

TEST_F(Texture2DOnGl, ExportRefusesSizesBeyondTheTexture) {
    Texture2DObject texture(device_, 4, 4);
    std::stringstream out;
    EXPECT_THROW(texture.ExportPng(out, 0, 4), ArgumentOutOfRangeError);
    EXPECT_THROW(texture.ExportPng(out, 4, -1), ArgumentOutOfRangeError);
    // The limit is the texel count, not each side: 5 * 4 = 20 and 1 * 17 = 17 exceed the 16 texels
    // held, while 2 x 8 further down fits exactly although it is taller than the texture.
    EXPECT_THROW(texture.ExportPng(out, 5, 4), ArgumentError);
    EXPECT_THROW(texture.ExportJpeg(out, 1, 17), ArgumentError);
    // The same texel count in another shape: the texels in their order, laid out 2 wide.
    auto pixels = Pattern(4, 4, 9);
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;  // opaque, so the import keeps them as they are
    }
    texture.WriteData(std::span<const std::uint8_t>(pixels));
    std::stringstream reshaped;
    EXPECT_NO_THROW(texture.ExportPng(reshaped, 2, 8));
    const auto imported = Texture2DObject::ImportStream(device_, reshaped, nullptr);
    EXPECT_EQ(imported->Width(), 2);
    EXPECT_EQ(imported->Height(), 8);
    EXPECT_EQ(ReadAll(*imported), pixels);
}

TEST_F(Texture2DOnGl, ImportRefusesGarbageAndHugeImagesWithANestedCause) {
    std::stringstream garbage("not an image at all");
    EXPECT_THROW(Texture2DObject::ImportStream(device_, garbage), InvalidOperationError);

    // A PNG whose header claims a size far beyond the device's textures is refused before decoding.
    std::string png;
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    // The callback appends, so the PNG may arrive in several pieces. It captures nothing, as a C
    // function pointer requires, and gets the string through the context argument.
    stbi_write_png_to_func([](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    }, &png, 1, 1, 4, pixel, 4);
    // In a PNG the big-endian width follows the 8-byte signature and the header chunk's length and
    // type, at offsets 16 to 19. These two bytes turn 00 00 00 01 into 00 10 00 01, which is
    // 1048577.
    png[16] = 0x00;
    png[17] = 0x10;  // width 1 -> 0x00100001
    std::stringstream huge(png);
    try {
        Texture2DObject::ImportStream(device_, huge);
        FAIL() << "imported";
    } catch (const InvalidOperationError& error) {
        // rethrow_if_nested does nothing when no cause is attached, so this line also fails if the
        // import error arrives without one.
        EXPECT_THROW(std::rethrow_if_nested(error), ArgumentError);
    }
}

TEST_F(Texture2DOnGl, DefaultImportClearsTransparentPixels) {
    Texture2DObject texture(device_, 2, 1);
    // The first texel has colour but zero alpha and must come back as four zeros; the opaque one
    // must pass unchanged.
    const std::vector<std::uint8_t> pixels{200, 100, 50, 0, 10, 20, 30, 255};
    texture.WriteData(std::span<const std::uint8_t>(pixels));
    std::stringstream png;
    texture.ExportPng(png, 2, 1);
    const auto imported = Texture2DObject::ImportStream(device_, png);
    EXPECT_EQ(ReadAll(*imported), (std::vector<std::uint8_t>{0, 0, 0, 0, 10, 20, 30, 255}));
}

TEST_F(Texture2DOnGl, PlatformImagesArriveWithPremultipliedAlpha) {
    const auto image = std::make_shared<platform::CGImage>(1, 2, std::vector<std::uint8_t>{255, 128, 0, 128, 9, 8, 7, 255});
    const auto texture = Texture2DObject::FromImage(device_, image);
    // Each colour is scaled by alpha / 255: 255 becomes 128, and 128 * 128 / 255 = 64.25 becomes
    // 64. Alpha itself stays, and the opaque texel is unaffected.
    EXPECT_EQ(ReadAll(*texture), (std::vector<std::uint8_t>{128, 64, 0, 128, 9, 8, 7, 255}));
    EXPECT_THROW(Texture2DObject::FromImage(device_, nullptr), ArgumentNullError);
}

TEST_F(Texture2DOnGl, ColourDataConvertsPackedFormats) {
    Texture2DObject texture(device_, 2, 1, false, 1);  // 5-6-5
    // 0xF800 sets the five red bits and 0x07E0 the six green bits. Full fields widen to 255, red
    // lands in the low byte of the packed colour, and alpha is 0xFF because 5-6-5 has none.
    const std::vector<std::uint16_t> pixels{0xF800u, 0x07E0u};
    texture.WriteData(std::span<const std::uint16_t>(pixels));
    const auto colors = texture.GetColorData();
    // This must be an ASSERT, because the lines below index the result.
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[0], PackedColor(0xFF0000FFu));
    EXPECT_EQ(colors[1], PackedColor(0xFF00FF00u));
}

TEST_F(Texture2DOnGl, ReleasedTexturesComeBackOnReload) {
    Texture2DObject texture(device_, 4, 4);
    texture.ReleaseGlTexture();
    EXPECT_EQ(texture.GetGlTextureName(), TextureObject::NoGlTexture);
    // Recorded after the release, so the later comparison covers the reload alone.
    const GLint bound = Query(GL_TEXTURE_BINDING_2D);
    texture.Reload();
    EXPECT_GT(texture.GetGlTextureName(), 0);
    EXPECT_EQ(Query(GL_TEXTURE_BINDING_2D), bound);
    // The texels are written anew before they are compared; the test expects a usable name from
    // the reload, not the earlier contents.
    const auto pixels = Pattern(4, 4, 5);
    texture.WriteData(std::span<const std::uint8_t>(pixels));
    EXPECT_EQ(ReadAll(texture), pixels);
}

}  // namespace
}  // namespace fw
