/*
 * Checks who keeps a texture alive between the draw call and the flush, and that sorting doesn't
 * mix textures up. One test drops its own reference after queueing and follows the texture through
 * a weak pointer; the other queues two textures in turn and reads the pixels after grouping. Both
 * draw 2x2 quads side by side on a narrow strip, so each quad can be probed by itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadSortMode.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/Texture2DObject.h"
#include "framework/resources/TextureSlotSet.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/OffscreenFramebuffer.h"

using namespace fw;

namespace {

constexpr std::uint32_t Red = 0xFF0000FFu;
constexpr std::uint32_t Green = 0xFF00FF00u;
const PackedColor Tint(0xFFFFFFFFu);

// Queued quads point at their textures without a count each: the batcher holds one reference per
// run of equal textures until the flush. The textures must live exactly that long, and a sort
// that reorders the quads must still find each quad's own texture.
class QuadBatchTextureHold : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        auto settings = std::make_shared<BackBufferSettings>();
        // Sixteen pixels take eight quads of width 2 in one row without overlap.
        settings->SetWidth(16);
        settings->SetHeight(4);
        framebuffer_ = std::make_unique<testsupport::OffscreenFramebuffer>(16, 4);
        device_ = RenderDevice::Create(DisplayAdapter::GetDefault(), 0, false, settings);
        device_->DefaultFramebuffer = framebuffer_->Name();
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_->Name());
        device_->SetViewport(ViewportValue(0, 0, 16, 4, 0.0f, 1.0f));
        batch_ = std::make_shared<QuadBatch>(device_, 64);
    }
    void TearDown() override {
        // The batch and the device's GL objects must go while the GL context exists, so the base
        // TearDown runs last.
        batch_.reset();
        device_->Dispose();
        device_.reset();
        framebuffer_.reset();
        GlTest::TearDown();
    }

    std::shared_ptr<Texture2DObject> Solid(std::uint32_t colour) {
        auto texture = std::make_shared<Texture2DObject>(device_, 2, 2);
        const std::vector<std::uint32_t> pixels(4, colour);
        texture->WriteData(std::span<const std::uint32_t>(pixels));
        return texture;
    }
    std::uint32_t Probe(std::int32_t x, std::int32_t y) {
        std::uint32_t pixel = 0;
        device_->ReadBackBuffer(IntRect{x, y, 1, 1}, std::span(&pixel, 1), 0, 1);
        return pixel;
    }

    std::unique_ptr<testsupport::OffscreenFramebuffer> framebuffer_;
    std::shared_ptr<RenderDevice> device_;
    std::shared_ptr<QuadBatch> batch_;
};

TEST_F(QuadBatchTextureHold, AQueuedTextureLivesUntilTheFlushAndNoLonger) {
    auto texture = Solid(Red);
    // A weak pointer sees the end of the texture without prolonging its life.
    const std::weak_ptr<Texture2DObject> watch = texture;
    batch_->Begin();
    batch_->DrawAtPositionWhole(texture, Vec2f(0, 0), Tint);
    batch_->DrawAtPositionWhole(texture, Vec2f(2, 0), Tint);
    // The second quad continues the run of the first, yet its item carries the texture's address
    // too.
    EXPECT_EQ(batch_->GetBatcher().GetQueued(1).Texture, texture.get());
    texture.reset();
    EXPECT_FALSE(watch.expired());
    batch_->End();
    // x = 3 lies in the second quad, which was drawn after the test gave up its reference.
    EXPECT_EQ(Probe(3, 1), Red);
    EXPECT_EQ(batch_->GetBatcher().Count(), 0);
    // The device's texture slot still holds the last texture drawn; once it moves on, nothing else does.
    device_->GetTextures().SetTexture(0, nullptr);
    EXPECT_TRUE(watch.expired());
}

TEST_F(QuadBatchTextureHold, GroupingByTextureKeepsEachQuadWithItsOwnTexture) {
    const auto red = Solid(Red);
    const auto green = Solid(Green);
    batch_->Begin(QuadSortMode::GroupByTexture);
    for (int i = 0; i < 8; ++i) {
        // The textures alternate, so the queue holds eight runs of one quad each, the case where a
        // quad could lose track of its run once sorted.
        batch_->DrawAtPositionWhole(i % 2 == 0 ? green : red, Vec2f(static_cast<float>(2 * i), 0), Tint);
    }
    batch_->End();
    // Four quads of each texture become neighbours after the sort, so two draws are enough.
    EXPECT_EQ(device_->Counters().Draws, 2);
    for (int i = 0; i < 8; ++i) {
        // Quad i covers x from 2i to 2i + 1. Its colour still follows the queue position, although
        // all quads of one texture were drawn together.
        EXPECT_EQ(Probe(2 * i + 1, 1), i % 2 == 0 ? Green : Red) << "quad " << i;
    }
}

}  // namespace
