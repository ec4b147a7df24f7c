/*
 * Checks the arithmetic beneath QuadBatch: how the batcher sizes its queue and index list, and how
 * a source rectangle, origin, scale, flip and rotation become four corners. The first tests use
 * the batcher and the items directly. The coordinate tests go through a batch and inspect the last
 * queued item before End, so they compare numbers instead of pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadBatcher.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/Texture2DObject.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/OffscreenFramebuffer.h"
#include "tests/support/TestDevice.h"

using namespace fw;

namespace {

TEST(QuadBatcher, CapacityRoundsUpAndGrowsByHalf) {
    auto device = testsupport::MakeTestDevice();
    struct Case {
        std::int32_t capacity, size;
    };
    // Zero and negative capacities give the minimum of 256; 1000 is rounded up and 1024 is kept.
    for (const Case c : {Case{0, 256}, Case{-5, 256}, Case{1000, 1024}, Case{1024, 1024}}) {
        EXPECT_EQ(QuadBatcher(*device, c.capacity).Capacity(), c.size) << c.capacity;
    }
    QuadBatcher batcher(*device, 1024);
    EXPECT_EQ(batcher.GetIndices().size(), 6144u);
    // Six indices and four vertices a quad, so quad 2 starts at index 12 and vertex 8. Its two
    // triangles share the edge between vertices 9 and 10.
    const std::vector<std::uint16_t> quad2(batcher.GetIndices().begin() + 12, batcher.GetIndices().begin() + 18);
    EXPECT_EQ(quad2, (std::vector<std::uint16_t>{8, 9, 10, 9, 11, 10}));
    // Item 1025 is the first that doesn't fit into 1024, and item 1537 the first beyond 1536; each
    // overflow adds half.
    for (int i = 0; i < 1025; ++i) {
        batcher.NextItem();
    }
    EXPECT_EQ(batcher.Capacity(), 1536);
    for (int i = 1025; i < 1537; ++i) {
        batcher.NextItem();
    }
    EXPECT_EQ(batcher.Capacity(), 2304);
    // Indices never address more quads than 16 bits reach.
    QuadBatcher large(*device, 20000);
    EXPECT_EQ(large.GetIndices().size(), static_cast<std::size_t>(QuadBatcher::MaxQuadsPerDraw) * 6);
}

TEST(QuadBatchItem, RotationZeroMatchesTheAxisAlignedCorners) {
    QuadBatchItem a;
    QuadBatchItem b;
    a.SetAxisAligned(13, 7, 20, 10, PackedColor(1), Vec2f(0, 0), Vec2f(1, 1), 0.5f);
    // The corner (13, 7) is given here as position (10, 5) plus offset (3, 2). Sine 0 and cosine 1
    // must reproduce it exactly.
    b.SetRotated(10, 5, 3, 2, 20, 10, 0.0f, 1.0f, PackedColor(1), Vec2f(0, 0), Vec2f(1, 1), 0.5f);
    EXPECT_EQ(a.TopLeft, b.TopLeft);
    EXPECT_EQ(a.BottomRight, b.BottomRight);
    EXPECT_EQ(a.TopRight.Position, Vec3f(33, 7, 0.5f));
    EXPECT_EQ(a.BottomLeft.TextureCoordinate, Vec2f(0, 1));
    QuadBatchItem quarter;
    // Sine 1 and cosine 0 map (x, y) to (-y, x): the top right (10, 0) goes to (0, 10) and the
    // bottom left (0, 4) to (-4, 0).
    quarter.SetRotated(0, 0, 0, 0, 10, 4, 1.0f, 0.0f, PackedColor(1), Vec2f(0, 0), Vec2f(1, 1), 0.0f);
    EXPECT_EQ(quarter.TopRight.Position, Vec3f(0, 10, 0));
    EXPECT_EQ(quarter.BottomLeft.Position, Vec3f(-4, 0, 0));
}

class QuadBatchCoordinates : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        framebuffer_ = std::make_unique<testsupport::OffscreenFramebuffer>(16, 16);
        device_ = RenderDevice::Create();
        device_->DefaultFramebuffer = framebuffer_->Name();
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_->Name());
        batch_ = std::make_shared<QuadBatch>(device_, 64);
        // With a side of 256, texel positions divide into exact floats, such as 16 / 256 = 0.0625,
        // so coordinates can be compared for equality.
        texture_ = std::make_shared<Texture2DObject>(device_, 256, 256);
    }
    void TearDown() override {
        batch_.reset();
        texture_.reset();
        device_->Dispose();
        device_.reset();
        framebuffer_.reset();
        GlTest::TearDown();
    }
    // Needs an open batch with at least one queued quad; with an empty queue the index would be
    // -1.
    const QuadBatchItem& Last() const { return batch_->GetBatcher().GetQueued(batch_->GetBatcher().Count() - 1); }

    std::unique_ptr<testsupport::OffscreenFramebuffer> framebuffer_;
    std::shared_ptr<RenderDevice> device_;
    std::shared_ptr<QuadBatch> batch_;
    std::shared_ptr<Texture2DObject> texture_;
};

TEST_F(QuadBatchCoordinates, SourcesFlipsOriginsAndRotations) {
    const PackedColor white(0xFFFFFFFFu);
    // A sorting mode keeps the quads queued until End and fills SortKey from the depth.
    batch_->Begin(QuadSortMode::DepthAscending);
    batch_->DrawAtPosition(texture_, Vec2f(100, 50), IntRect{16, 32, 16, 16}, white, 0.0f, Vec2f(8, 8), Vec2f(2, 2),
                           QuadFlip::None, 0.25f);
    EXPECT_EQ(Last().TopLeft.TextureCoordinate, Vec2f(0.0625f, 0.125f));
    EXPECT_EQ(Last().BottomRight.TextureCoordinate, Vec2f(0.125f, 0.1875f));
    // The origin is scaled with the quad: 100 - 8 * 2 = 84 and 50 - 8 * 2 = 34. The size of 16 * 2
    // = 32 then gives (116, 66).
    EXPECT_EQ(Last().TopLeft.Position, Vec3f(84, 34, 0.25f));
    EXPECT_EQ(Last().BottomRight.Position, Vec3f(116, 66, 0.25f));
    EXPECT_EQ(Last().SortKey, 0.25f);

    // The extra bit 4 has no effect on the flip: only the horizontal coordinates change places.
    batch_->DrawAtPosition(texture_, Vec2f(0, 0), IntRect{16, 32, 16, 16}, white, -0.0f, Vec2f(0, 0), Vec2f(1, 1),
                           QuadFlip::MirrorX | 4, 0.0f);
    EXPECT_EQ(Last().TopLeft.TextureCoordinate, Vec2f(0.125f, 0.125f));
    EXPECT_EQ(Last().TopRight.TextureCoordinate, Vec2f(0.0625f, 0.125f));

    // A source of width 0 scales the origin by the texel width instead of dividing by zero.
    batch_->DrawToRectangleEx(texture_, IntRect{10, 10, 64, 32}, IntRect{0, 0, 0, 16}, white, 0.0f, Vec2f(128, 8),
                              QuadFlip::None, 0.0f);
    // x: 128 / 256 * 64 = 32. y has a real source height: 8 / 16 * 32 = 16.
    EXPECT_EQ(Last().TopLeft.Position, Vec3f(10 - 32, 10 - 16, 0));

    const float half = static_cast<float>(std::acos(-1.0) / 2.0);
    batch_->DrawAtPosition(texture_, Vec2f(50, 50), IntRect{0, 0, 10, 4}, white, half, Vec2f(0, 0), Vec2f(1, 1),
                           QuadFlip::None, 0.0f);
    // The corner (10, 0) turns to (0, 10) around (50, 50). A float can't hold half of pi exactly,
    // hence the tolerance.
    EXPECT_NEAR(Last().TopRight.Position.X, 50.0f, 1e-5f);
    EXPECT_NEAR(Last().TopRight.Position.Y, 60.0f, 1e-5f);
    batch_->End();
}

}  // namespace
