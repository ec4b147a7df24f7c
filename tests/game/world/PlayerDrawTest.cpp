/*
 * Checks what the player asks to have drawn, without looking at pixels: each draw goes into a quad
 * batch, and the queued quads are read back and compared by texture, source, destination and
 * mirroring. The fixture writes small textures, loads them through the shared atlas catalog and
 * starts a run in the shared profile, and each test then sets the player's state directly. Order
 * in the queue matters, since the tests pick quads by index.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/floors/Floor.h"
#include "game/interface/UiManager.h"
#include "game/services/PlayerProfile.h"
#include "game/world/Player.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tests/support/QueuedQuads.h"
#include "tests/support/game/ItemWeapons.h"
#include "tools/writers/AssetWriter.h"

namespace game {
namespace {

using testsupport::QueuedQuad;

// The camera is added to world positions, so the player at (100, 80) is drawn around (172, 95).
constexpr fw::Vec2f Camera{72.0f, 15.0f};

// The player on a level-2 run, its sheet (texture 0 of set 3) and the overlay texture (2 of set 3)
// loaded through the atlas catalog on headless GL; the queued quads show what each draw asked for.
class PlayerDrawTest : public testsupport::ContentDeviceFixture {
protected:
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        // The files must be written before the catalog is pointed at the content and asked to load
        // them. Their pixels do not matter, as only the rectangles and the texture's identity are
        // compared.
        for (const std::int32_t index : {0, 2}) {
            bundle_.Write(std::string(ContentNames::ContentRoot) + "/" + ContentNames::AtlasSheetName(3, index) +
                              ".asset",
                          testsupport::AssetWriter::BuildTexture2DAsset(
                              0, 64, 64, {std::vector<std::uint8_t>(64 * 64 * 4, 255)}, {}));
        }
        SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
        catalog.SetUpContent(&services_, ContentNames::ContentRoot, device_.get());
        Player::LoadSprites();
        catalog.EnsureTexture(2, 3);
        batch = std::make_unique<fw::QuadBatch>(device_, 256);
        layer = std::make_shared<fw::OffscreenTarget2D>(device_, 480, 270);
        device_->BindTarget(layer);

        PlayerProfile& profile = PlayerProfile::Instance();
        profile.ResetToDefaults();
        profile.ClearRunSnapshot();
        // The mode is set before BeginRun, so the run starts in it, and the player is built only
        // once the profile is ready.
        profile.GameMode = 2;
        profile.BeginRun(false);
        profile.MaxHealth = profile.Health = 10;
        testsupport::ClearItemWeapons();
        player.emplace(100.0f, 80.0f);
        player->orbAnimFrame = -1;
    }
    void TearDown() override {
        player.reset();
        PlayerProfile::Instance().ResetToDefaults();
        PlayerProfile::Instance().GameMode = 0;
        batch.reset();
        // The target is unbound before the fixture lets go of it, and the player, batch and target
        // are all gone before the base class tears down.
        device_->BindTarget(std::shared_ptr<fw::OffscreenTarget2D>());
        layer.reset();
        SpriteAtlasCatalog::Instance().UnloadContent(true);
        ContentDeviceFixture::TearDown();
    }
    template <typename DrawFunction>
    std::vector<QueuedQuad> Draw(DrawFunction&& draw) {
        return testsupport::QueueAndRead(*batch, draw);
    }
    std::vector<QueuedQuad> DrawPlayer() {
        return Draw([&](fw::QuadBatch& b) { player->Draw(b, Camera); });
    }
    // The body frame the player shows now, on the row asked for.
    fw::IntRect BodySource(std::int32_t row) const {
        // A copy is taken, so moving it to another row leaves the player's own frame table alone.
        fw::IntRect frame = (*player->animationFrames[static_cast<std::size_t>(player->animation)])
            [static_cast<std::size_t>(player->animationFrame)];
        // The rows hold the same frames further down the sheet: for a frame 32 high, row 2 starts
        // 64 lower.
        frame.Y += row * frame.Height;
        return frame;
    }
    const fw::Texture2DObject* Sheet() const { return SpriteAtlasCatalog::Instance().GetTexture(0, 3).get(); }

    std::unique_ptr<fw::QuadBatch> batch;
    std::shared_ptr<fw::OffscreenTarget2D> layer;
    std::optional<Player> player;
};

TEST_F(PlayerDrawTest, TheBodyShowsTheHurtRowThenTheAttackRowAndIsMirroredFacingLeft) {
    struct Case {
        const char* name;
        float invulnerable;
        bool slash;
        std::int32_t facing;
        std::int32_t row;
    };
    // The last two cases differ only in the timer: at 0.7 the hurt row wins, while at 0.4 the
    // player is still invulnerable but the slash row is back.
    const Case cases[] = {
        {"plain, facing right", 0.0f, false, 0, 0},
        {"plain, facing left", 0.0f, false, 1, 0},
        {"slashing", 0.0f, true, 0, 2},
        {"hurt pose wins over the slash", 0.7f, true, 0, 1},
        {"after the hurt pose", 0.4f, true, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One player serves all the cases, so a slash from the case before has to be removed
        // first.
        player->slashPool.Clear();
        if (c.slash) {
            player->slashPool.Add(player->slashStrips[0], 0.0f);
        }
        player->invulnerabilityTimer = c.invulnerable;
        player->facing = c.facing;
        const std::vector<QueuedQuad> quads = DrawPlayer();
        ASSERT_FALSE(quads.empty());
        // The body is queued first, so index 0 finds it even when a slash adds quads after it.
        const QueuedQuad& body = quads[0];
        EXPECT_EQ(body.Texture, Sheet());
        EXPECT_EQ(body.Source(), BodySource(c.row));
        // 172 is 100 + 72 and 95 is 80 + 15; taking off 16 centres the 32 by 32 body on that
        // point.
        EXPECT_EQ(body.Destination(), fw::IntRect(172 - 16, 95 - 16, 32, 32));
        EXPECT_EQ(body.MirroredX(), c.facing == 1);
    }
}

TEST_F(PlayerDrawTest, BlinkingDashingDefeatAndTheSeatHideTheBody) {
    const std::vector<QueuedQuad> shown = DrawPlayer();
    ASSERT_EQ(shown.size(), 2U);  // body and orb
    // The orb's source is kept so that the later checks can tell which of the two quads is left,
    // not just that one is.
    const fw::IntRect orb = shown[1].Source();

    // Out of the blink phase (the hit flash's blinking) only the body goes.
    player->invulnerabilityTimer = 0.2f;
    player->blinkVisible = false;
    std::vector<QueuedQuad> quads = DrawPlayer();
    ASSERT_EQ(quads.size(), 1U);
    EXPECT_EQ(quads[0].Source(), orb);
    player->invulnerabilityTimer = 0.0f;

    player->dashTimer = 0.05f;
    quads = DrawPlayer();
    ASSERT_EQ(quads.size(), 1U);
    EXPECT_EQ(quads[0].Source(), orb);
    player->dashTimer = 0.0f;

    // A defeated player draws nothing of itself, but its shockwaves still show.
    PlayerProfile::Instance().Health = 0;
    player->shockwavePool.Add(player->shockwaveStrip, 0, 100.0f, 80.0f);
    quads = DrawPlayer();
    ASSERT_EQ(quads.size(), 1U);
    // The one quad left is the shockwave's first frame, so the orb has gone along with the body.
    EXPECT_EQ(quads[0].Source(), player->shockwaveStrip.frames[0]);
    PlayerProfile::Instance().Health = 10;
    player->shockwavePool.Clear();

    // Seated: the seat frame alone, its corner at the position less the seat origin.
    player->portalState = 2;
    // A frame other than the first shows that portalFrame picks the picture.
    player->portalFrame = 4;
    quads = DrawPlayer();
    ASSERT_EQ(quads.size(), 1U);
    EXPECT_EQ(quads[0].Source(), player->portalFrames[4]);
    // The seat frame is 48 square, so its corner is 24 from the same centre point (172, 95).
    EXPECT_EQ(quads[0].Destination(), fw::IntRect(172 - 24, 95 - 24, 48, 48));
    // Hidden in a room device: nothing at all.
    player->portalState = 3;
    EXPECT_TRUE(DrawPlayer().empty());
}

TEST_F(PlayerDrawTest, TheOverlayFramesThePlayfieldAndShadesTheFourBands) {
    const std::vector<QueuedQuad> quads = Draw([&](fw::QuadBatch& b) { player->DrawOverlay(b, Camera); });
    // Four frame pieces come first and four bands after them, which is why the bands are read from
    // index 4.
    ASSERT_EQ(quads.size(), 8U);
    // The bands leave a hole of 336 by 240 at the camera offset in the 480 by 270 target. The side
    // bands take the full height and the other two only the width between them, so no two overlap
    // and nothing is shaded twice.
    const std::vector<fw::IntRect> bands = {fw::IntRect(72, 0, 336, 15), fw::IntRect(72, 255, 336, 15),
                                            fw::IntRect(0, 0, 72, 270), fw::IntRect(408, 0, 72, 270)};
    for (std::size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(quads[4 + i].Destination(), bands[i]) << i;
        EXPECT_EQ(quads[4 + i].Colour, SpriteAtlasCatalog::Instance().GetDarkColour()) << i;
    }
    const FrameStrip& overlayRects = SpriteAtlasCatalog::Instance().GetPlayerOverlayFrames();
    EXPECT_EQ(quads[0].Destination().X, 88);
    // The hole ends at y = 255 and x = 408. This piece starts 16 above that bottom edge, at 239,
    // and the last one 16 before the right edge, at 392.
    EXPECT_EQ(quads[1].Destination().Y, 15 + 224);
    EXPECT_TRUE(quads[1].MirroredY());
    EXPECT_EQ(quads[2].Source(), overlayRects[2]);
    EXPECT_TRUE(quads[2].MirroredX());
    EXPECT_EQ(quads[3].Destination().X, 72 + 320);
}

TEST_F(PlayerDrawTest, TheAimConeShowsOnlyWithItsOptionAndAnAim) {
    PlayerProfile& profile = PlayerProfile::Instance();
    // The aim is set before the option, so the first count of 8 shows that an aim alone draws no
    // cone.
    player->superAimDirection = {0.0f, -1.0f};
    EXPECT_EQ(Draw([&](fw::QuadBatch& b) { player->DrawOverlay(b, Camera); }).size(), 8U);
    profile.UnlockedOptions |= 1U << 13;
    profile.EnabledOptions |= 1U << 13;
    // The cone adds three quads to the eight of the plain overlay.
    EXPECT_EQ(Draw([&](fw::QuadBatch& b) { player->DrawOverlay(b, Camera); }).size(), 11U);
    // A zero direction means no aim; the option stays on, so the cone's going is due to the aim
    // alone.
    player->superAimDirection = fw::Vec2f::Zero;
    EXPECT_EQ(Draw([&](fw::QuadBatch& b) { player->DrawOverlay(b, Camera); }).size(), 8U);
}

}  // namespace
}  // namespace game
