/*
 * Renders two pooled effects through the real sprite path and checks the resulting pixels. SetUp
 * writes a one-pixel white sheet, has the atlas catalog load it, then fills the effect database.
 * The test spawns from that database into layer 1, draws the pool through the quad batch and
 * probes the frame. The pool, catalog, database and profile are singletons, so SetUp and TearDown
 * put them into a known state around the test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/EffectDatabase.h"
#include "game/services/PlayerProfile.h"
#include "game/world/EffectPool.h"
#include "tests/support/BackBufferFixture.h"
#include "tools/writers/AssetWriter.h"
#include "tools/writers/EffectRecordWriter.h"

namespace game {
namespace {

constexpr std::int32_t Sheet = 2;

// Effects drawn from a white sheet of effect set 3 into the 480x270 world layer on headless GL, and
// read back as pixels of the frame.
class EffectFrameTest : public testsupport::WorldLayerFixture {
protected:
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        bundle_.Write(std::string(ContentNames::ContentRoot) + "/" + ContentNames::AtlasSheetName(3, Sheet) + ".asset",
                      testsupport::AssetWriter::BuildTexture2DAsset(0, 1, 1, {{255, 255, 255, 255}}, {}));
        SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
        catalog.SetUpContent(&services_, ContentNames::ContentRoot, device_.get());
        catalog.EnsureTexture(Sheet, 3);
        batch_ = std::make_unique<fw::QuadBatch>(device_, 64);
        PlayerProfile::Instance().GameMode = 1;
        EffectsManager::Instance().ClearAll();
        Effect sprite = testsupport::EffectRecordWriter::Simple(2, 1.0f, 16, 8);
        sprite.textureIndex = Sheet;
        sprite.originX = 4.0f;
        sprite.originY = 2.0f;
        Effect fading = sprite;
        fading.fadeOut = 0.5f;
        // Position in this list is the type number given to Spawn: 0 is the plain sprite, 1 the
        // fading one.
        const std::vector<std::uint8_t> table = testsupport::EffectRecordWriter::Table({sprite, fading});
        fw::BinaryReader reader(table);
        EffectDatabase::Instance().Read(reader);
    }
    void TearDown() override {
        EffectsManager::Instance().ClearAll();
        // The batch was built on the device and the catalog loaded its texture through it, so both
        // are let go before the base fixture tears down.
        batch_.reset();
        SpriteAtlasCatalog::Instance().UnloadContent(true);
        ContentDeviceFixture::TearDown();
    }

    std::unique_ptr<fw::QuadBatch> batch_;
};

TEST_F(EffectFrameTest, TintedAndFadingEffectsReachTheFrameInTheirColoursAtTheRoomOffset) {
    EffectPool& pool = EffectsManager::Instance().Layer(1);
    pool.Spawn(1, {100.0f, 100.0f}, 0.0f, 1.0f, 0, false, 0);
    pool.Update(0.75f, nullptr);  // a quarter second left of a half-second fade
    pool.Spawn(0, {10.7f, 20.9f}, 0.0f, 0.0f, 0, true, 0);

    // Over opaque black a white pixel at half opacity reads 255 * 0.5 = 127.5 in each channel,
    // hence the 128 with a tolerance of 2 below.
    device_->Clear(fw::PackedColor::FromRgbaBytes(0, 0, 0, 255));
    batch_->Begin();
    pool.Draw(*batch_, {72.0f, 15.0f});
    batch_->End();

    // The tinted one covers (78, 33)-(94, 41): its position plus the offset, truncated, less its origin.
    EXPECT_EQ(Probe(80, 36), (std::array<int, 3>{252, 249, 96}));
    EXPECT_EQ(Probe(77, 36), (std::array<int, 3>{0, 0, 0})) << "left of its frame";
    // The faded frame starts at (100 + 72 - 4, 100 + 15 - 2) = (168, 113) and is 16 by 8, so this
    // point lies inside it.
    const std::array<int, 3> faded = Probe(175, 117);
    for (const int channel : faded) {
        EXPECT_LE(std::abs(channel - 128), 2) << "half faded over black";
    }
}

}  // namespace
}  // namespace game
