/*
 * Checks how pooled effects turn into quads: placement, tint, mirroring, delay, attachment,
 * fading, shrinking, clipping and scaling by radius. A test builds definitions with Sprite, passes
 * them through Load into the effect database, spawns them by their index in that list and reads
 * the quads back with the fixture's Draw. The database and the effect layers are singletons, so
 * definitions must be loaded before anything is spawned, and both are emptied after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/OffscreenTarget2D.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/EffectDatabase.h"
#include "game/data/RoomActor.h"
#include "game/services/PlayerProfile.h"
#include "game/world/EffectPool.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tests/support/QueuedQuads.h"
#include "tools/writers/AssetWriter.h"
#include "tools/writers/EffectRecordWriter.h"
#include "tools/harness/TestRoomActor.h"

namespace game {
namespace {

using testsupport::EffectRecordWriter;
using testsupport::QueuedQuad;

// Ties the sheet written to the bundle to the textureIndex of each definition made by Sprite; the
// two must agree for an effect to find its loaded texture.
constexpr std::int32_t Sheet = 2;

// Stands still at a known place, so an attached effect's position is this point plus its own
// offset.
class Anchor : public TestRoomActor {
public:
    fw::Vec2f GetPosition() const override { return {20.0f, 30.0f}; }
};

// Effects drawn through the game's own atlas catalog (one sheet of effect set 3 loaded) into a real
// sprite batch on headless GL; the queued quads show what each draw asked for.
class EffectDrawTest : public testsupport::ContentDeviceFixture {
protected:
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        bundle_.Write(std::string(ContentNames::ContentRoot) + "/" + ContentNames::AtlasSheetName(3, Sheet) + ".asset",
                      testsupport::AssetWriter::BuildTexture2DAsset(
                          0, 64, 64, {std::vector<std::uint8_t>(64 * 64 * 4, 255)}, {}));
        SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
        catalog.SetUpContent(&services_, ContentNames::ContentRoot, device_.get());
        catalog.EnsureTexture(Sheet, 3);
        batch = std::make_unique<fw::QuadBatch>(device_, 64);
        // Effects draw into the 480x270 world layer.
        layer = std::make_shared<fw::OffscreenTarget2D>(device_, 480, 270);
        device_->BindTarget(layer);
        PlayerProfile::Instance().GameMode = 1;
        EffectsManager::Instance().ClearAll();
    }
    // Effects are cleared before the definitions are replaced, because a live effect points at its
    // definition. Loading an empty list then leaves nothing for the next test to spawn by
    // accident.
    void TearDown() override {
        EffectsManager::Instance().ClearAll();
        Load({});
        batch.reset();
        device_->BindTarget(std::shared_ptr<fw::OffscreenTarget2D>());
        layer.reset();
        SpriteAtlasCatalog::Instance().UnloadContent(true);
        ContentDeviceFixture::TearDown();
    }
    // Writes the definitions as a binary table and reads it back through the database's own
    // reader. A definition's place in the list becomes the type number given to Spawn.
    static void Load(const std::vector<Effect>& definitions) {
        const std::vector<std::uint8_t> table = EffectRecordWriter::Table(definitions);
        fw::BinaryReader reader(table);
        EffectDatabase::Instance().Read(reader);
    }
    // The origin (4, 2) is off the centre of the 16x8 frame, so a mistake in applying or scaling
    // it shows up in the destination.
    static Effect Sprite(std::int32_t width = 16) {
        Effect d = EffectRecordWriter::Simple(2, 1.0f, width, 8);
        d.textureIndex = Sheet;
        d.originX = 4.0f;
        d.originY = 2.0f;
        return d;
    }
    // Reads the quads before End, while the batch still holds them. The default offset is the one
    // the placement test expects; the others pass zero to keep the sums short.
    std::vector<QueuedQuad> Draw(const EffectPool& pool, fw::Vec2f offset = {72.0f, 15.0f}) {
        batch->Begin();
        pool.Draw(*batch, offset);
        std::vector<QueuedQuad> quads = testsupport::ReadQueuedQuads(*batch);
        batch->End();
        return quads;
    }

    std::unique_ptr<fw::QuadBatch> batch;
    std::shared_ptr<fw::OffscreenTarget2D> layer;
};

TEST_F(EffectDrawTest, AnEffectDrawsItsFrameAtTheTruncatedOffsetPositionLessItsOrigin) {
    Load({Sprite()});
    EffectPool& pool = EffectsManager::Instance().Layer(1);
    // 10.7 + 72 and 20.9 + 15 are cut to 82 and 35, then the origin comes off, giving (78, 33).
    // This effect has neither the mirroring nor the tint that the next one gets.
    pool.Spawn(0, {10.7f, 20.9f}, 0.0f, 0.0f, 0, false, 0);
    pool.Spawn(0, {0.0f, 0.0f}, 0.0f, 0.0f, 1, true, 0);
    const std::vector<QueuedQuad> quads = Draw(pool);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].Destination(), (fw::IntRect{82 - 4, 35 - 2, 16, 8}));
    EXPECT_EQ(quads[0].Source(), (fw::IntRect{0, 0, 16, 8}));
    EXPECT_EQ(quads[0].Colour, fw::PackedColor::FromRgbaBytes(255, 255, 255, 255));
    EXPECT_FALSE(quads[0].MirroredX());
    EXPECT_EQ(quads[1].Colour, fw::PackedColor::FromRgbaBytes(252, 249, 96, 255)) << "tinted";
    EXPECT_TRUE(quads[1].MirroredX());
}

TEST_F(EffectDrawTest, DelayedEffectsAreNotDrawnAndAttachedOnesDrawAtTheirAnchor) {
    Effect late = Sprite();
    // Equal bounds leave no room for chance in the delay. The pool is never updated here, so the
    // 0.2 s cannot have run out by the time of the draw.
    late.delayMin = late.delayMax = 0.2f;
    Load({Sprite(), late});
    EffectPool& pool = EffectsManager::Instance().Layer(0);
    pool.Spawn(1, {}, 0.0f, 0.0f, 0, false, 0);
    auto anchor = std::make_shared<Anchor>();
    pool.SpawnAttached(0, anchor, {1.0f, 2.0f}, 0.0f, 0.0f, 0);
    const std::vector<QueuedQuad> quads = Draw(pool, {});
    ASSERT_EQ(quads.size(), 1u);
    // Anchor (20, 30) plus offset (1, 2) gives (21, 32), less the origin.
    EXPECT_EQ(quads[0].Destination(), (fw::IntRect{21 - 4, 32 - 2, 16, 8}));
}

TEST_F(EffectDrawTest, FadeShrinkClipAndRadiusShapeTheQuad) {
    Effect fading = Sprite();
    fading.fadeOut = 0.5f;
    Effect shrinking = Sprite();
    shrinking.shrinkOut = 0.5f;
    Load({fading, shrinking, Sprite(), Sprite(8)});
    EffectPool& pool = EffectsManager::Instance().Layer(1);
    pool.Spawn(0, {0.0f, 0.0f}, 0.0f, 1.0f, 0, false, 0);
    pool.Spawn(1, {0.0f, 0.0f}, 0.0f, 1.0f, 0, false, 0);
    // Leaves 0.25 s of the 1 s life, halfway through both 0.5 s endings. The other two effects are
    // spawned afterwards so that they are drawn without having aged.
    pool.Update(0.75f, nullptr);
    pool.Spawn(2, {40.0f, 40.0f}, 0.0f, 0.0f, 0, false, 0).clipLeft = 3;
    pool.Spawn(3, {40.0f, 40.0f}, 0.0f, 0.0f, 0, false, 8);
    const std::vector<QueuedQuad> quads = Draw(pool, {});
    ASSERT_EQ(quads.size(), 4u);
    // A quarter second left of a half-second fade: half strength on all four channels.
    EXPECT_NEAR(quads[0].Colour.A(), 128, 1);
    // Half of 255 is 127.5, so the tolerance accepts rounding either way.
    EXPECT_NEAR(quads[0].Colour.R(), 128, 1);
    // The origin shrinks with the frame: (4, 2) becomes (2, 1) and 16x8 becomes 8x4.
    EXPECT_EQ(quads[1].Destination(), (fw::IntRect{-2, -1, 8, 4})) << "half size about the origin";
    // Cut 3 units from the left without moving what stays on screen.
    EXPECT_EQ(quads[2].Source(), (fw::IntRect{3, 0, 13, 8}));
    // The left edge would be 40 - 4 = 36; it moves right by the 3 units cut, and the width drops
    // from 16 to 13.
    EXPECT_EQ(quads[2].Destination(), (fw::IntRect{36 + 3, 38, 13, 8}));
    // Radius 8 scales an 8-wide frame to 16 units.
    EXPECT_EQ(quads[3].Destination(), (fw::IntRect{40 - 8, 40 - 4, 16, 16}));
}

}  // namespace
}  // namespace game
