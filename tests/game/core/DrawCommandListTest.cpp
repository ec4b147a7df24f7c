/*
 * Records draw commands in a list, replays them through a quad batch into an offscreen target and
 * checks both the sprite counter and the resulting pixels. Each command carries the layer that was
 * current when it was added, and a flush draws the commands of one layer in the order they were
 * added. Flushing does not consume commands; only Clear removes them. The fixture keeps its target
 * bound between operations, since the flushes draw into whatever the device has bound.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/DrawCommandList.h"
#include "tests/support/GlTestContext.h"

namespace game {
namespace {

// The list replayed into a real 64x64 target: each command draws a white 4x4 texel block at its
// position, tinted with its colour.
class DrawCommandListTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        device = fw::RenderDevice::Create();
        batch = std::make_unique<fw::QuadBatch>(device, 1024);
        target = std::make_shared<fw::OffscreenTarget2D>(device, 64, 64);
        texture = std::make_shared<fw::Texture2DObject>(device, 4, 4);
        // Sixteen white texels fill the 4x4 texture, so the tint reaches the target unchanged.
        const std::vector<fw::PackedColor> white(16, fw::PackedColor::White);
        texture->WriteData(std::span<const fw::PackedColor>(white));
        device->BindTarget(target);
        // Pixels that no command touches stay transparent, so they cannot be mistaken for a drawn
        // colour.
        device->Clear(fw::PackedColor::Transparent);
    }
    void TearDown() override {
        batch.reset();
        // Binding a null target releases the device's hold on the offscreen one before it is
        // destroyed.
        device->BindTarget(std::shared_ptr<fw::OffscreenTarget2D>());
        target.reset();
        texture.reset();
        device->Dispose();
        device.reset();
        GlTest::TearDown();
    }

    void Add(DrawCommandList& list, fw::Vec2f position, fw::PackedColor colour) {
        list.Add(texture, fw::IntRect(0, 0, 4, 4), position, colour, 1.0f);
    }
    std::int64_t SpritesOf(const DrawCommandList& list, std::int32_t layer) {
        // The counter keeps running across flushes, so only the difference belongs to this one.
        const std::int64_t before = device->Counters().Sprites;
        list.Flush(*batch, layer);
        return device->Counters().Sprites - before;
    }
    fw::PackedColor PixelAt(std::int32_t x, std::int32_t y) {
        // The target is unbound while its pixels are read and bound again afterwards, so that a
        // test can go on drawing after looking at a pixel.
        device->BindTarget(std::shared_ptr<fw::OffscreenTarget2D>());
        const std::vector<fw::PackedColor> pixels = target->GetColorData();
        device->BindTarget(target);
        // Pixels are stored row by row, 64 to a row: (9, 9) is index 9 * 64 + 9 = 585.
        return pixels[static_cast<std::size_t>(y * 64 + x)];
    }

    std::shared_ptr<fw::RenderDevice> device;
    std::unique_ptr<fw::QuadBatch> batch;
    std::shared_ptr<fw::OffscreenTarget2D> target;
    std::shared_ptr<fw::Texture2DObject> texture;
};

TEST_F(DrawCommandListTest, GrowsByDoublingAndReplaysEveryCommandInOrder) {
    DrawCommandList list;
    EXPECT_EQ(list.Capacity(), 1024);
    // One command more than the initial capacity of 1024 forces exactly one doubling.
    for (int i = 0; i < 1025; ++i) {
        // All on one spot: the last drawn is the one that shows.
        const auto value = static_cast<std::uint8_t>(i % 200);
        // The red value identifies the command: i % 200 fits a byte and differs between
        // neighbours.
        Add(list, fw::Vec2f(8, 8), fw::PackedColor::FromRgbaBytes(value, 255, 0, 255));
    }
    EXPECT_EQ(list.Count(), 1025);
    EXPECT_EQ(list.Capacity(), 2048);
    for (int i = 0; i < 1025; ++i) {
        // Checks that growing kept every earlier command in its place.
        ASSERT_EQ(list.Commands()[static_cast<std::size_t>(i)].colour.R(), i % 200);
    }
    EXPECT_EQ(SpritesOf(list, 0), 1025);
    // The block at (8, 8) covers pixels 8 to 11 both ways. The last command, number 1024, has red
    // 1024 % 200 = 24 and must lie on top.
    EXPECT_EQ(PixelAt(9, 9), fw::PackedColor::FromRgbaBytes(1024 % 200, 255, 0, 255));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 2048) << "clearing keeps the storage";
}

TEST_F(DrawCommandListTest, AFlushDrawsOnlyItsLayer) {
    DrawCommandList list;
    // The layer applies to the commands added after it, not to those already in the list.
    list.SetLayer(1);
    Add(list, fw::Vec2f(0, 0), fw::PackedColor::Red);
    list.SetLayer(2);
    Add(list, fw::Vec2f(20, 0), fw::PackedColor::Blue);
    Add(list, fw::Vec2f(30, 0), fw::PackedColor::Blue);
    // Neither layer in use is 0, so this flush has nothing to draw.
    EXPECT_EQ(SpritesOf(list, 0), 0);
    EXPECT_EQ(SpritesOf(list, 1), 1);
    EXPECT_EQ(PixelAt(1, 1), fw::PackedColor::Red);
    // The blue commands are in the list but must not show before their own layer is flushed.
    EXPECT_NE(PixelAt(21, 1), fw::PackedColor::Blue);
    EXPECT_EQ(SpritesOf(list, 2), 2);
    EXPECT_EQ(PixelAt(21, 1), fw::PackedColor::Blue);
}

TEST_F(DrawCommandListTest, AnEmptyListLeavesTheBatchAlone) {
    DrawCommandList list;
    // A flush that began the batch would find it already begun and fail.
    batch->Begin();
    EXPECT_NO_THROW(list.Flush(*batch, 0));
    // Ending works only if the batch is still open, so this also shows that the empty flush did
    // not end it.
    batch->End();
}

TEST_F(DrawCommandListTest, WithoutAClearCommandsAreDrawnAgain) {
    DrawCommandList list;
    Add(list, fw::Vec2f(0, 0), fw::PackedColor::White);
    EXPECT_EQ(SpritesOf(list, 0), 1);
    // The first flush left the command in the list, so the same sprite is drawn and counted again.
    EXPECT_EQ(SpritesOf(list, 0), 1);
    list.Clear();
    EXPECT_EQ(SpritesOf(list, 0), 0);
}

}  // namespace
}  // namespace game
