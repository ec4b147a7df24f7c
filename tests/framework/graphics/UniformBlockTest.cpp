/*
 * Tests UniformBlock from its byte storage up to the GL call that sends it. The first tests need
 * no GL context: they write values by shape, then check the bytes, the bounds, copies and the hash
 * key, and UniformBlockSlots as a plain container. The fixture further down adds a real context, a
 * linked program and a spy that counts glUniform4fv, which shows when an upload is sent and when
 * it is skipped.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/base/Fnv1aHash.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/UniformBlock.h"
#include "framework/graphics/UniformBlockSlots.h"
#include "framework/resources/GpuShader.h"
#include "framework/resources/LinkedProgram.h"
#include "framework/resources/LinkedProgramTable.h"
#include "tests/support/GlSpy.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TestDevice.h"
#include "tools/writers/TestShaders.h"

namespace fw {
namespace {

// The index and offset lists stay empty because these tests address the storage by byte offset.
// The name is the uniform looked up in the program at upload, so the default has to be one that
// the test pixel shader declares.
std::shared_ptr<UniformBlock> Block(const std::shared_ptr<RenderDevice>& device, std::int32_t size,
                                    const char* name = "ps_uniforms") {
    return std::make_shared<UniformBlock>(device, size, std::vector<std::int32_t>{}, std::vector<std::int32_t>{},
                                          name);
}

std::vector<std::uint8_t> Bytes(const UniformBlock& block) {
    const auto bytes = block.GetBytes();
    return {bytes.begin(), bytes.end()};
}

TEST(UniformBlock, ShapesWriteWholeRegistersOrContiguousRuns) {
    const auto device = testsupport::MakeTestDevice();
    const std::vector<float> nine{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A 3 x 3 matrix: one register per row, the fourth float of each register untouched.
    auto block = Block(device, 48);
    std::vector<float> marker(12, -1.0f);
    // One row of 12 columns is written as a contiguous run, which fills the whole block with -1 so
    // that skipped floats stand out.
    block->WriteValues(0, 1, 12, marker);
    // The rows start at bytes 0, 16 and 32 and take 12 bytes each, leaving floats 3, 7 and 11 at
    // -1.
    block->WriteValues(0, 3, 3, nine);
    const auto* floats = reinterpret_cast<const float*>(block->GetBytes().data());
    EXPECT_EQ((std::vector<float>(floats, floats + 12)), (std::vector<float>{1, 2, 3, -1, 4, 5, 6, -1, 7, 8, 9, -1}));

    // 1 x 1 copies one float; 4 x 4 sixteen floats in a row.
    auto small = Block(device, 64);
    // The offset counts bytes, so 4 addresses the second float.
    small->WriteValues(4, 1, 1, nine);
    EXPECT_EQ(reinterpret_cast<const float*>(small->GetBytes().data())[1], 1.0f);
    std::vector<float> sixteen(16, 2.0f);
    small->WriteValues(0, 4, 4, sixteen);
    EXPECT_EQ(reinterpret_cast<const float*>(small->GetBytes().data())[15], 2.0f);
}

TEST(UniformBlock, WritesOutsideTheStorageChangeNothing) {
    const auto device = testsupport::MakeTestDevice();
    auto block = Block(device, 32);
    const std::vector<float> values(16, 5.0f);
    // The last number is how many of the 16 values the call is given. In the final row the end of
    // the write, 0x7FFFFFF0 + 64, exceeds the 32-bit signed range, so a bounds check done in that
    // type would overflow.
    const struct {
        std::int32_t offset;
        std::int32_t rows;
        std::int32_t columns;
        std::size_t data;
    } refused[] = {
        {0, 3, 3, 16},   // rows at 0, 16, 32: the third register lies past 32 bytes
        {24, 1, 4, 16},  // 16 bytes from 24
        {-4, 1, 1, 16},  // negative offset
        {0, -1, 4, 16},  // negative rows
        {0, 2, 4, 7},    // fewer values than the shape
        {0x7FFFFFF0, 4, 4, 16},
    };
    for (const auto& c : refused) {
        EXPECT_THROW(block->WriteValues(c.offset, c.rows, c.columns, std::span(values.data(), c.data)), ArgumentError)
            << c.offset << " " << c.rows << "x" << c.columns;
        // Checked after every refusal, because the range has to be tested before the first byte is
        // copied. In the 3 x 3 case the first two rows would fit.
        EXPECT_EQ(Bytes(*block), std::vector<std::uint8_t>(32, 0)) << "partly written";
    }
    // The write ends exactly at byte 32, which is allowed, and passing more values than the shape
    // needs is allowed too.
    EXPECT_NO_THROW(block->WriteValues(16, 1, 4, values));
}

TEST(UniformBlock, CopiesShareTheLayoutButNotTheBytes) {
    const auto device = testsupport::MakeTestDevice();
    UniformBlock source(device, 16, {1, 2}, {0, 4}, "vs_uniforms");
    const std::vector<float> one{1.0f};
    source.WriteValues(0, 1, 1, one);
    source.SetStateKey(9);
    UniformBlock copy(source);
    EXPECT_EQ(copy.GetName(), "vs_uniforms");
    // The addresses are compared, not the contents: the copy refers to the same offset list
    // instead of owning a second one.
    EXPECT_EQ(&copy.GetOffsets(), &source.GetOffsets());
    EXPECT_EQ(Bytes(copy), Bytes(source));
    // The state key is not carried over, so the copy starts at 0 although the source has 9. The
    // hash key depends on the layout and stays equal.
    EXPECT_EQ(copy.GetStateKey(), 0u);
    EXPECT_EQ(copy.GetHashKey(), source.GetHashKey());
    copy.WriteValues(4, 1, 1, one);
    EXPECT_NE(Bytes(copy), Bytes(source));
    EXPECT_EQ(copy.GetDevice(), device);
}

TEST(UniformBlock, HashKeyHashesTheLowBytesOfIndexOrOffset) {
    const auto device = testsupport::MakeTestDevice();
    UniformBlock block(device, 64, {1, 0x102}, {0x30, 0x10}, "b");
    // Each parameter contributes one byte: 1 | 0x30 = 0x31, and 0x102 | 0x10 = 0x112, of which
    // only 0x12 is kept.
    const std::array<std::uint8_t, 2> expected{0x31, 0x12};
    EXPECT_EQ(block.GetHashKey(), Fnv1aHash::HashBytes(expected));
    // Every index needs an offset, so a shorter offset list is refused at construction.
    EXPECT_THROW(UniformBlock(device, 16, {1, 2}, {0}, "short"), IndexOutOfRangeError);
}

TEST(UniformBlockSlots, SetClearAndBounds) {
    const auto device = testsupport::MakeTestDevice();
    UniformBlockSlots slots(1, 16);
    auto block = Block(device, 16);
    slots.Set(3, block);
    // Setting the same block again must be harmless.
    slots.Set(3, block);
    EXPECT_EQ(slots.Get(3), block);
    slots.Set(3, nullptr);
    EXPECT_EQ(slots.Get(3), nullptr);
    // With 16 slots the valid indices are 0 to 15, so 16 and -1 are the nearest ones outside.
    EXPECT_THROW(slots.Get(16), IndexOutOfRangeError);
    EXPECT_THROW(slots.Set(-1, block), IndexOutOfRangeError);
    slots.Set(15, block);
    slots.Clear();
    EXPECT_EQ(slots.Get(15), nullptr);
    EXPECT_EQ(slots.GetStage(), 1);
}

class UniformBlockOnGl : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        device_ = RenderDevice::Create();
        vertex_ = testsupport::MakeVertexShader(device_);
        pixel_ = testsupport::MakePixelShader(device_);
        // The lookup takes raw pointers, so the fixture holds both shaders in members for as long
        // as the program is in use.
        program_ = device_->GetProgramTable().GetProgram(vertex_.get(), pixel_.get());
        // Created last, so that GL calls made while building the shaders and the program stay out
        // of the counts.
        spy_ = std::make_unique<testsupport::GlSpy>();
    }
    void TearDown() override {
        // The spy goes first, then the program, then the device, and the context last, so the GL
        // objects are released while it still exists.
        spy_.reset();
        program_.reset();
        device_->Dispose();
        device_.reset();
        GlTest::TearDown();
    }

    std::shared_ptr<RenderDevice> device_;
    std::shared_ptr<GpuShader> vertex_;
    std::shared_ptr<GpuShader> pixel_;
    std::shared_ptr<LinkedProgram> program_;
    std::unique_ptr<testsupport::GlSpy> spy_;
};

// Both blocks feed the same uniform. The first upload of a counts 1 and its repeat is skipped; the
// change makes 2. Then b overwrites the uniform for 3, so a has to be sent again for 4 although
// its own bytes have not changed.
TEST_F(UniformBlockOnGl, UploadsOnlyAfterAChangeOrAnotherBuffersUpload) {
    auto a = Block(device_, 32);
    auto b = Block(device_, 32);
    a->Upload(*program_);
    a->Upload(*program_);
    EXPECT_EQ(spy_->Count("glUniform4fv"), 1u);
    const std::vector<float> values{1, 2, 3, 4};
    a->WriteValues(0, 1, 4, values);
    a->MarkDirty();
    a->Upload(*program_);
    EXPECT_EQ(spy_->Count("glUniform4fv"), 2u);
    b->Upload(*program_);
    a->Upload(*program_);
    EXPECT_EQ(spy_->Count("glUniform4fv"), 4u);
    EXPECT_FALSE(a->IsDirty());
}

// A missing uniform is not an error: the upload returns without a GL call, however often it is
// repeated.
TEST_F(UniformBlockOnGl, AProgramWithoutTheUniformUploadsNothingAndIsAskedAgain) {
    auto block = Block(device_, 16, "not_declared");
    block->Upload(*program_);
    block->Upload(*program_);
    EXPECT_EQ(spy_->Count("glUniform4fv"), 0u);
    // The program caches its answer; the block looks again at every upload.
    EXPECT_EQ(program_->FindUniform("not_declared"), -1);
}

TEST_F(UniformBlockOnGl, AnEmptyBufferUploadsACountOfZero) {
    auto block = Block(device_, 0);
    block->Upload(*program_);
    EXPECT_EQ(spy_->Count("glUniform4fv("), 1u);
    // The spy records calls as text, so the zero is looked for in the last recorded call.
    EXPECT_EQ(spy_->Take().back().find(", 0)") != std::string::npos, true);
}

TEST_F(UniformBlockOnGl, ABufferThatDiedIsNeverTakenForTheLastUpload) {
    {
        // The block dies at the end of this scope, right after becoming the last one uploaded. If
        // its address alone marked the last upload, a successor allocated in the same place would
        // be skipped and the count would stay at 1.
        auto gone = Block(device_, 32);
        gone->Upload(*program_);
    }
    // A new buffer, possibly at the same address, still uploads its own bytes.
    auto fresh = Block(device_, 32);
    fresh->Upload(*program_);
    EXPECT_EQ(spy_->Count("glUniform4fv"), 2u);
}

TEST_F(UniformBlockOnGl, SlotsUploadOccupiedLiveBuffersOnly) {
    UniformBlockSlots slots(1, 16);
    auto live = Block(device_, 32);
    auto disposed = Block(device_, 32);
    slots.Set(0, live);
    slots.Set(5, disposed);
    // Disposed only after being stored, so slot 5 still holds it when UploadAll runs and has to
    // pass over it.
    disposed->Dispose();
    slots.UploadAll(*program_);
    EXPECT_EQ(spy_->Count("glUniform4fv"), 1u);
    // Only the disposed block is left now, so the second pass sends nothing and the count stays at
    // 1.
    slots.Set(0, nullptr);
    slots.UploadAll(*program_);
    EXPECT_EQ(spy_->Count("glUniform4fv"), 1u);
}

}  // namespace
}  // namespace fw
