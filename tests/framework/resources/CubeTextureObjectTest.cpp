/*
 * Checks cube textures through a GL context: how many levels and uploads a new cube gets, that a
 * write lands on the face it names, that bad arguments throw before any upload, and that a write
 * from a worker thread goes through the main thread's queue. The fixture creates a render device
 * for the tests and disposes of it afterwards. Uploaded pixels are read back through a framebuffer
 * made here, because the cube's own ReadData throws NotImplementedError.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/CubeTextureObject.h"
#include "tests/support/GlSpy.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/MainThreadQueue.h"

namespace fw {
namespace {

class CubeTextureOnGl : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        device_ = RenderDevice::Create();
    }
    void TearDown() override {
        // Teardown reverses SetUp: the device was made after the base fixture was ready, so it
        // goes before the base fixture is torn down.
        device_->Dispose();
        device_.reset();
        GlTest::TearDown();
    }
    // Reads a face through a framebuffer of the test's own.
    static std::vector<std::uint32_t> ReadFace(const CubeTextureObject& cube, std::int32_t face) {
        GLuint framebuffer = 0;
        GlEntryPoints::glGenFramebuffers(1, &framebuffer);
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        GlEntryPoints::glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, CubeTextureObject::GetGlFace(face),
                                              static_cast<GLuint>(cube.GetGlTextureName()), 0);
        // One 32-bit value per RGBA pixel, row after row, so texel (x, y) is at index y * size +
        // x.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(cube.Size()) * static_cast<std::size_t>(cube.Size()));
        GlEntryPoints::ReadPixelsInto(0, 0, cube.Size(), cube.Size(), GL_RGBA, GL_UNSIGNED_BYTE,
                                      std::span<std::uint32_t>(pixels));
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GlEntryPoints::glDeleteFramebuffers(1, &framebuffer);
        return pixels;
    }

    std::shared_ptr<RenderDevice> device_;
};

TEST_F(CubeTextureOnGl, MipmappedCubesGenerateTheirChain) {
    testsupport::GlSpy spy;
    CubeTextureObject one(device_, 1, true, 0);
    // A 1x1 cube has level 0 alone, yet it still takes part in the two glGenerateMipmap calls
    // counted below. For 256 the chain is 256, 128, 64, 32, 16, 8, 4, 2, 1, hence nine levels.
    EXPECT_EQ(one.GetLevelCount(), 1);
    CubeTextureObject big(device_, 256, true, 0);
    EXPECT_EQ(big.GetLevelCount(), 9);
    EXPECT_EQ(spy.Count("glGenerateMipmap"), 2u);
    EXPECT_EQ(spy.Count("glTexImage2D"), 12u);  // level 0 of six faces, twice
    EXPECT_EQ(big.GetGlTarget(), static_cast<std::uint32_t>(GL_TEXTURE_CUBE_MAP));
    EXPECT_THROW(CubeTextureObject(device_, 0, false, 0), ArgumentOutOfRangeError);
    EXPECT_THROW(CubeTextureObject(nullptr, 4, false, 0), ArgumentNullError);
}

TEST_F(CubeTextureOnGl, FacesUploadIntoTheirOwnFace) {
    CubeTextureObject cube(device_, 4, false, 0);
    // Every face is filled first, so that the faces and texels not written later have a known
    // value to compare with.
    const std::vector<std::uint32_t> zeros(16, 0u);
    for (std::int32_t face = 0; face < 6; ++face) {
        cube.WriteData(face, std::span<const std::uint32_t>(zeros));
    }
    const std::vector<std::uint32_t> red(16, 0xFF0000FFu);
    cube.WriteData(2, std::span<const std::uint32_t>(red));
    const std::vector<std::uint32_t> patch{1u, 2u, 3u, 4u};
    // The 2x2 patch at (1, 1) of a 4x4 face covers indices 5, 6, 9 and 10. Its first value must
    // therefore show up at 5 and its last at 10, while index 0 stays zero.
    cube.WriteData(5, 0, IntRect{1, 1, 2, 2}, std::span<const std::uint32_t>(patch), 0, 4);
    EXPECT_EQ(ReadFace(cube, 2), red);
    EXPECT_EQ(ReadFace(cube, 1), zeros);
    const auto last = ReadFace(cube, 5);
    EXPECT_EQ(last[5], 1u);
    EXPECT_EQ(last[10], 4u);
    EXPECT_EQ(last[0], 0u);
}

TEST_F(CubeTextureOnGl, ChecksRunBeforeAnyGlWork) {
    CubeTextureObject cube(device_, 16, false, 0);
    std::vector<std::uint8_t> bytes(1024);
    testsupport::GlSpy spy;
    // Faces run from 0 to 5, so 6 and -1 are the nearest values outside the range.
    EXPECT_THROW(cube.WriteData(6, std::span<const std::uint8_t>(bytes)), ArgumentError);
    EXPECT_THROW(cube.WriteData(-1, std::span<const std::uint8_t>(bytes)), ArgumentError);
    // A 16x16 face at four bytes per pixel needs exactly 1024 bytes, so 1023 is refused. The next
    // call names level 1 of a cube made without mipmaps.
    EXPECT_THROW(cube.WriteData(0, 0, std::nullopt, std::span<const std::uint8_t>(bytes), 0, 1023), ArgumentError);
    EXPECT_THROW(cube.WriteData(0, 1, std::nullopt, std::span<const std::uint8_t>(bytes), 0, 1024), ArgumentError);
    // The 256 bytes do match 8 * 8 * 4, but the rectangle runs from x = 12 to 20 on a face 16
    // wide.
    EXPECT_THROW(cube.WriteData(0, 0, IntRect{12, 0, 8, 8}, std::span<const std::uint8_t>(bytes), 0, 256),
                 ArgumentError);
    EXPECT_EQ(spy.Count("glTexSubImage2D"), 0u);
    cube.WriteData(0, std::span<const std::uint8_t>(bytes));
    EXPECT_EQ(spy.Count("glTexSubImage2D"), 1u);
    // The filler value 7 shows that the refused read leaves the caller's array untouched.
    std::vector<std::uint8_t> read(1024, 7);
    EXPECT_THROW(cube.ReadData(0, 0, std::nullopt, std::span<std::uint8_t>(read), 0, 1024), NotImplementedError);
    EXPECT_EQ(read, std::vector<std::uint8_t>(1024, 7));
}

TEST_F(CubeTextureOnGl, CompressedFacesTakeWholeBlocks) {
    if (!device_->GetCapabilities().Etc2Textures) {
        GTEST_SKIP() << "no ETC2 on this driver";
    }
    CubeTextureObject small(device_, 2, false, 90);
    std::vector<std::uint8_t> block(8, 0);
    // A compressed face smaller than a block still takes one whole 8-byte block, while the
    // rectangle returned keeps the real 2x2 size.
    EXPECT_EQ(small.ValidateTransfer(0, std::nullopt, TransferArray::Of(std::span<std::uint8_t>(block)), 0, 8),
              (IntRect{0, 0, 2, 2}));
    small.WriteData(3, std::span<const std::uint8_t>(block));
    CubeTextureObject cube(device_, 16, false, 90);
    // 16x16 pixels make sixteen 4x4 blocks of 8 bytes each, 128 bytes in all.
    std::vector<std::uint8_t> blocks(128, 0);
    // Size and byte count fit one block here; the corner (2, 2) is off the 4x4 block grid. The
    // same write at (4, 4) goes through.
    EXPECT_THROW(cube.WriteData(0, 0, IntRect{2, 2, 4, 4}, std::span<const std::uint8_t>(blocks), 0, 8),
                 ArgumentError);
    cube.WriteData(0, 0, IntRect{4, 4, 4, 4}, std::span<const std::uint8_t>(blocks), 0, 8);
}

TEST_F(CubeTextureOnGl, WorkerUploadsWaitForTheMainThread) {
    testsupport::MainThreadQueue queue;
    CubeTextureObject cube(device_, 2, false, 0);
    const std::vector<std::uint32_t> green(4, 0xFF00FF00u);
    std::thread worker([&] { cube.WriteData(4, std::span<const std::uint32_t>(green)); });
    queue.WaitForPending(1);
    // The pump has to come before the join, because the upload sits in the queue until this thread
    // runs it.
    queue.Pump();
    worker.join();
    EXPECT_EQ(ReadFace(cube, 4), green);
}

}  // namespace
}  // namespace fw
