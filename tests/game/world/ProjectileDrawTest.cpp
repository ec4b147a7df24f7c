/*
 * Checks the quads a projectile pool queues when it draws: destination, source frame and tint. The
 * fixture writes a texture asset, has the atlas catalog load it and opens a sprite batch on a
 * bound render target; each test then spawns projectiles and reads the queue through the Draw
 * helper. The pools, the catalog and the profile are shared singletons, so the pools are emptied
 * both before and after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/services/PlayerProfile.h"
#include "game/world/ProjectileManager.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tests/support/QueuedQuads.h"
#include "tests/support/game/ProjectileTestTemplates.h"
#include "tools/writers/AssetWriter.h"

namespace game {
namespace {

using testsupport::QueuedQuad;

// The sheet that SetUp loads and the one Sprite refers to must be the same, so both use this
// constant.
constexpr std::int32_t Sheet = 4;

// Projectiles drawn through the game's own atlas catalog (one sheet of set 3 loaded) into a real
// sprite batch on headless GL; the queued quads show what each draw asked for.
class ProjectileDrawTest : public testsupport::ContentDeviceFixture {
protected:
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        // The asset has to be written before EnsureTexture asks for it. Its pixels are 64 * 64 * 4
        // bytes, four to a pixel, all 255.
        bundle_.Write(std::string(ContentNames::ContentRoot) + "/" + ContentNames::AtlasSheetName(3, Sheet) + ".asset",
                      testsupport::AssetWriter::BuildTexture2DAsset(
                          0, 64, 64, {std::vector<std::uint8_t>(64 * 64 * 4, 255)}, {}));
        SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
        catalog.SetUpContent(&services_, ContentNames::ContentRoot, device_.get());
        catalog.EnsureTexture(Sheet, 3);
        batch = std::make_unique<fw::QuadBatch>(device_, 64);
        layer = std::make_shared<fw::OffscreenTarget2D>(device_, 480, 270);
        device_->BindTarget(layer);
        PlayerProfile::Instance().GameMode = 1;
        ProjectileManager::Instance().ClearAll();
    }
    // Takes things down in the reverse order: the target is unbound before it is released, and the
    // catalog lets go of its textures before the base class ends the device.
    void TearDown() override {
        ProjectileManager::Instance().ClearAll();
        batch.reset();
        device_->BindTarget(std::shared_ptr<fw::OffscreenTarget2D>());
        layer.reset();
        SpriteAtlasCatalog::Instance().UnloadContent(true);
        ContentDeviceFixture::TearDown();
    }
    static ProjectileTemplate Sprite(std::int32_t mode = ProjectileStats::Moving) {
        ProjectileTemplate t = QuietProjectileTemplate(0.0f);
        t.stats.mode = mode;
        t.stats.textureIndex = Sheet;
        t.stats.sourceRect = {8, 16, 6, 4};
        // Half of the 6 by 4 frame, so a sprite is centred on its position.
        t.stats.origin = {3.0f, 2.0f};
        return t;
    }
    std::vector<QueuedQuad> Draw(const ProjectilePool& pool, fw::Vec2f offset = {72.0f, 15.0f}) {
        batch->Begin();
        pool.Draw(*batch, offset);
        // Read between Begin and End, while the quads are still in the queue.
        std::vector<QueuedQuad> quads = testsupport::ReadQueuedQuads(*batch);
        batch->End();
        return quads;
    }

    std::unique_ptr<fw::QuadBatch> batch;
    std::shared_ptr<fw::OffscreenTarget2D> layer;
};

TEST_F(ProjectileDrawTest, AShotDrawsItsFrameAtTheTruncatedOffsetPositionLessItsOrigin) {
    ProjectilePool& pool = ProjectileManager::Instance().enemyPool;
    ProjectileTemplate animated = Sprite();
    animated.stats.scale = 2.0f;
    pool.Spawn(animated, nullptr, {10.7f, 20.9f}, {1.0f, 0.0f}, false, 0, 0, 0, false);
    pool.Active(0).frame = 2;
    pool.Spawn(Sprite(), nullptr, {30.0f, 40.0f}, {1.0f, 0.0f}, true, 0, 0, 0, false);
    // Reflected but carrying a value: not tinted.
    pool.Spawn(Sprite(), nullptr, {50.0f, 40.0f}, {1.0f, 0.0f}, true, 0, 3, 0, false);
    const std::vector<QueuedQuad> quads = Draw(pool);
    ASSERT_EQ(quads.size(), 3u);
    // 10.7 + 72 = 82.7 and 20.9 + 15 = 35.9 are cut to 82 and 35, where rounding would give 83 and
    // 36. Scale 2 doubles both the size and the origin, to 12 by 8 and (6, 4).
    EXPECT_EQ(quads[0].Destination(), (fw::IntRect{82 - 6, 35 - 4, 12, 8}));
    // Frames follow each other to the right: frame 2 starts two widths of 6 after x = 8.
    EXPECT_EQ(quads[0].Source(), (fw::IntRect{8 + 2 * 6, 16, 6, 4}));
    EXPECT_EQ(quads[0].Colour, fw::PackedColor::White);
    EXPECT_EQ(quads[1].Destination(), (fw::IntRect{102 - 3, 55 - 2, 6, 4}));
    EXPECT_EQ(quads[1].Colour, fw::PackedColor::FromRgbaBytes(252, 249, 96, 255)) << "reflected";
    EXPECT_EQ(quads[2].Colour, fw::PackedColor::White);
}

TEST_F(ProjectileDrawTest, RaysStretchOverTheirLengthAndThinAsTheirLifeRunsOut) {
    ProjectilePool& pool = ProjectileManager::Instance().playerPool;
    ProjectileTemplate ray = Sprite(ProjectileStats::Ray);
    ray.lifetime = 0.5f;
    ray.stats.sourceRect = {0, 0, 1, 4};
    ray.stats.origin = {0.0f, 2.0f};
    const ProjectileHandle handle = pool.Spawn(ray, nullptr, {0.0f, 0.0f}, {1.0f, 0.0f}, false, 0, 0, 0, false);
    ASSERT_TRUE(handle);
    // Set by hand, as no update has run that could measure the ray.
    handle.Get()->beamLength = 100.0f;
    EXPECT_EQ(Draw(pool, {}).at(0).Destination(), (fw::IntRect{0, -2, 100, 4}));
    handle.Get()->lifeLeft = 0.25f;
    // Half the lifetime is left, 0.25 of 0.5, so the thickness of 4 halves to 2. The origin
    // shrinks with it from 2 to 1, which keeps the ray centred on y = 0, and the length stays 100.
    EXPECT_EQ(Draw(pool, {}).at(0).Destination(), (fw::IntRect{0, -1, 100, 2}));

    // A template removed as it spawns is never drawn.
    ProjectileTemplate gone = Sprite();
    gone.lifetime = -1.0f;
    pool.Spawn(gone, nullptr, {5.0f, 5.0f}, {1.0f, 0.0f}, false, 0, 0, 0, false);
    // The one quad is the ray from above, which is still in the pool.
    EXPECT_EQ(Draw(pool, {}).size(), 1u);
}

}  // namespace
}  // namespace game
