/*
 * Checks the rectangles, colours, mirroring and order of the quads queued by status icons,
 * pickups, shockwaves and slashes. Each test builds its objects at chosen positions, hands a
 * drawing lambda to the fixture's Draw and compares the quads read back with values worked out by
 * hand or taken from the atlas catalog's strips. Positions gain the camera offset and are cut to
 * whole units, and several inputs carry fractions to show it. The catalog, the pickup pool and the
 * player profile are singletons, so a test must undo what it changes in them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/services/PlayerProfile.h"
#include "game/world/PickupPool.h"
#include "game/world/Shockwave.h"
#include "game/world/SlashEffect.h"
#include "game/world/StatusIcon.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tests/support/QueuedQuads.h"
#include "tools/writers/AssetWriter.h"

namespace game {
namespace {

using testsupport::QueuedQuad;

// Added to a world position to get its place on the layer: a player at (100.6, 80.9) lands at
// (172.6, 95.9), which the icon test expects cut to (172, 95).
constexpr fw::Vec2f Camera{72.0f, 15.0f};

// The player's sheet (texture 0 of set 3) loaded through the game's atlas catalog on headless GL,
// drawn into the 480x270 world layer; the queued quads show what each draw asked for.
class CompanionDrawTest : public testsupport::ContentDeviceFixture {
protected:
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        // Must be written before EnsureTexture asks for the sheet. The sheet is only 64x64
        // although the tests expect source rectangles as far out as x 1664; that does not matter,
        // since they compare queued quads and not pixels.
        bundle_.Write(std::string(ContentNames::ContentRoot) + "/" + ContentNames::AtlasSheetName(3, 0) + ".asset",
                      testsupport::AssetWriter::BuildTexture2DAsset(
                          0, 64, 64, {std::vector<std::uint8_t>(64 * 64 * 4, 255)}, {}));
        SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
        catalog.SetUpContent(&services_, ContentNames::ContentRoot, device_.get());
        // The texture index comes first here and in GetTexture, while AtlasSheetName above takes
        // the set first; swapping them would ask for a sheet that was not written.
        catalog.EnsureTexture(0, 3);
        sheet = catalog.GetTexture(0, 3);
        batch = std::make_unique<fw::QuadBatch>(device_, 64);
        layer = std::make_shared<fw::OffscreenTarget2D>(device_, 480, 270);
        device_->BindTarget(layer);
        // The pool outlives the fixture, so pickups left in it by another test would add quads and
        // upset the counts.
        PickupPool::Instance().CollectAll();
    }
    // Undoes SetUp from the outside in: the objects made from the device go first, with the layer
    // unbound before it is released, then the catalog's content, and the base fixture last because
    // the catalog was given raw pointers to its services and device.
    void TearDown() override {
        PickupPool::Instance().CollectAll();
        sheet.reset();
        batch.reset();
        device_->BindTarget(std::shared_ptr<fw::OffscreenTarget2D>());
        layer.reset();
        SpriteAtlasCatalog::Instance().UnloadContent(true);
        ContentDeviceFixture::TearDown();
    }
    template <typename DrawFunction>
    std::vector<QueuedQuad> Draw(DrawFunction&& draw) {
        return testsupport::QueueAndRead(*batch, draw);
    }
    // The badges of one phase, indexed by icon kind. The tests expect phase 0 for an icon still
    // fading in and phase 2 for a settled one.
    static const FrameStrip& IconRow(std::int32_t phase) {
        return SpriteAtlasCatalog::Instance().GetPlayerDigitsLarge()[static_cast<std::size_t>(phase)];
    }
    // One set of glyphs: 0 to 9 are the digits, 10 the percent sign and 11 the separator between
    // two values. Set 0 belongs to the fading phase; a settled icon's set depends on its kind.
    static const FrameStrip& GlyphRow(std::int32_t set) {
        return SpriteAtlasCatalog::Instance().GetPlayerDigitsSmall()[static_cast<std::size_t>(set)];
    }

    std::shared_ptr<fw::Texture2DObject> sheet;
    std::unique_ptr<fw::QuadBatch> batch;
    std::shared_ptr<fw::OffscreenTarget2D> layer;
};

// Fills the fields directly, so a test can pick any age without going through StatusIconList. The
// percentage icons pass -1 as value2.
StatusIcon Icon(std::int32_t kind, std::int32_t value, std::int32_t value2, float age) {
    StatusIcon icon;
    icon.kind = kind;
    icon.value = value;
    icon.value2 = value2;
    icon.age = age;
    return icon;
}

TEST_F(CompanionDrawTest, AStatusIconDrawsItsBadgeThenItsGlyphsCentredOverThePlayer) {
    struct Case {
        const char* name;
        StatusIcon icon;
        std::int32_t glyphSet;
        std::vector<std::int32_t> glyphs;
        // Digit glyphs only; the one remaining glyph in the list is the percent sign or the
        // separator.
        std::int32_t digits;
    };
    const Case cases[] = {
        {"health 7 of 9: two digits each", Icon(5, 7, 9, 1.0f), 5, {0, 7, 11, 0, 9}, 4},
        {"a percentage of three digits", Icon(2, 100, -1, 1.0f), 3, {1, 0, 0, 10}, 3},
        {"a percentage of one digit", Icon(0, 5, -1, 1.0f), 2, {5, 10}, 1},
        {"shield 3 of 4: a glyph each", Icon(6, 3, 4, 1.0f), 6, {3, 11, 4}, 2},
        {"shield 12 of 15: two digits where the glyphs stop at 9", Icon(6, 12, 15, 1.0f), 6, {1, 2, 11, 1, 5}, 4},
    };
    const fw::Vec2f player(100.6f, 80.9f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QueuedQuad> quads =
            Draw([&](fw::QuadBatch& b) { c.icon.Draw(b, sheet, 1, player, Camera); });
        // Also guards the indexing below: one badge plus the glyphs, so 6 quads for 7 of 9.
        ASSERT_EQ(quads.size(), c.glyphs.size() + 1);
        const fw::IntRect badge = IconRow(2)[static_cast<std::size_t>(c.icon.kind)];
        const FrameStrip& row = GlyphRow(c.glyphSet);
        // Neighbouring glyphs overlap by one unit. There is one more glyph than there are digits,
        // so the overlaps number exactly c.digits: 7 of 9 has five glyphs and four overlaps. The
        // badge does not overlap the first glyph.
        const std::int32_t total = badge.Width + c.digits * row[0].Width +
                                   row[static_cast<std::size_t>(c.glyphs.back() == 10 ? 10 : 11)].Width - c.digits;
        // 172 is 100.6 + 72 cut to whole units. The halving is an integer division, so an odd
        // total leaves the extra unit on the right.
        const std::int32_t left = 172 - total / 2;
        // Risen 28 units once settled, 9 more for the second place in the stack.
        const std::int32_t baseY = 95 - 28 - 9;
        EXPECT_EQ(quads[0].Source(), badge);
        EXPECT_EQ(quads[0].Destination(), (fw::IntRect{left, baseY - 1, badge.Width, badge.Height}));
        std::int32_t pen = left + badge.Width;
        for (std::size_t g = 0; g < c.glyphs.size(); ++g) {
            const fw::IntRect glyph = row[static_cast<std::size_t>(c.glyphs[g])];
            EXPECT_EQ(quads[g + 1].Source(), glyph) << "glyph " << g;
            EXPECT_EQ(quads[g + 1].Destination(), (fw::IntRect{pen, baseY, glyph.Width, glyph.Height})) << "glyph " << g;
            EXPECT_EQ(quads[g + 1].Colour, fw::PackedColor::White);
            // Steps one unit less than the glyph's width, which gives the overlap counted in
            // total.
            pen += glyph.Width - 1;
        }
    }
}

TEST_F(CompanionDrawTest, AStatusIconFadesInWhileItRisesAndHidesWhileBlinking) {
    // With player and camera at zero, the destination's Y is the rise alone. The colour is white
    // scaled by 0.0625 / 0.1, or 0.625, as the fade lasts a tenth of a second.
    const StatusIcon fresh = Icon(1, 20, -1, 0.0625f);
    const std::vector<QueuedQuad> quads = Draw([&](fw::QuadBatch& b) { fresh.Draw(b, sheet, 0, {0.0f, 0.0f}, {}); });
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].Source(), IconRow(0)[1]) << "the fading phase's badge";
    EXPECT_EQ(quads[1].Source(), GlyphRow(0)[2]) << "and its glyph row";
    EXPECT_EQ(quads[0].Destination().Y, -10 - 1) << "risen 10 units after 1/16 s";
    EXPECT_EQ(quads[0].Colour, fw::PackedColor::White * (0.0625f / 0.1f));

    // At this age the icon is past its fade, so the flag alone keeps it from drawing. Kind 7 below
    // has no flag set and still must queue nothing; one empty result covers both.
    StatusIcon hidden = Icon(1, 20, -1, 2.0f);
    hidden.hidden = true;
    const StatusIcon unknown = Icon(7, 0, -1, 1.0f);
    EXPECT_TRUE(Draw([&](fw::QuadBatch& b) {
                    hidden.Draw(b, sheet, 0, {}, {});
                    unknown.Draw(b, sheet, 0, {}, {});
                }).empty());
}

TEST_F(CompanionDrawTest, TheIconListDrawsTheNewestOnTop) {
    PlayerProfile& profile = PlayerProfile::Instance();
    // The pushed values depend on this level: 3 makes the kind 0 icon read 15 %. The profile is
    // shared, so the level is put back straight after the pushes, and Draw has to use what Push
    // stored.
    const std::int32_t level = profile.StatLevel0;
    profile.StatLevel0 = 3;
    StatusIconList list;
    list.Push(5);
    list.Push(0);
    profile.StatLevel0 = level;
    const std::vector<QueuedQuad> quads = Draw([&](fw::QuadBatch& b) { list.Draw(b, sheet, {}, {}); });
    // Kind 5 takes a badge, two digits, a separator and two digits; kind 0 takes a badge, two
    // digits and the percent sign. Neither has aged, so both use the phase 0 rows.
    ASSERT_EQ(quads.size(), 6u + 4u);
    EXPECT_EQ(quads.front().Source(), IconRow(0)[5]) << "the older icon first";
    // The newest last: 15 %.
    EXPECT_EQ(quads[6].Source(), IconRow(0)[0]);
    EXPECT_EQ(quads[7].Source(), GlyphRow(0)[1]);
    EXPECT_EQ(quads[8].Source(), GlyphRow(0)[5]);
    EXPECT_EQ(quads[9].Source(), GlyphRow(0)[10]);
}

TEST_F(CompanionDrawTest, AHomingPickupDrawsItsTrailBehindIt) {
    PickupRing& ring = PickupPool::Instance().Ring();
    // Level with the first pickup's y of 100, so that pickup homes straight to the right and its
    // trail offset has no vertical part.
    const fw::Vec2f target(250.0f, 100.0f);
    ring.Spawn(1, {100.0f, 100.0f}, fw::Vec2f::Zero);
    ring.Spawn(0, {40.5f, 30.5f}, fw::Vec2f::Zero);
    std::vector<QueuedQuad> quads = Draw([&](fw::QuadBatch& b) { ring.DrawAll(b, Camera); });
    ASSERT_EQ(quads.size(), 2u) << "no trail while launching";
    EXPECT_EQ(quads[0].Source(), (fw::IntRect{1568, 128, 16, 16}));
    EXPECT_EQ(quads[0].Destination(), (fw::IntRect{72 + 100 - 8, 15 + 100 - 8, 16, 16}));
    EXPECT_EQ(quads[1].Source(), (fw::IntRect{1552, 128, 16, 16}));
    EXPECT_EQ(quads[1].Destination(), (fw::IntRect{72 + 40 - 8, 15 + 30 - 8, 16, 16}));

    ring.UpdateAll(1.0f, target);  // the small change is collected; the other ends its launch
    ASSERT_EQ(ring.Count(), 1);
    // A third of a second of homing in frame-sized steps, enough to pass the speed of 200 asserted
    // below.
    for (std::int32_t i = 0; i < 20; ++i) {
        ring.UpdateAll(1.0f / 60.0f, target);
    }
    const Pickup& pickup = ring.At(0);
    ASSERT_GT(pickup.HomingSpeed(), 200.0f);
    // The homing position is no longer a whole number, so the expected x is cut after the camera
    // and the half width of 8 are applied.
    const std::int32_t x = fw::TruncateToInt32(72.0f + pickup.Position().X - 8.0f);
    quads = Draw([&](fw::QuadBatch& b) { ring.DrawAll(b, Camera); });
    ASSERT_EQ(quads.size(), 2u);
    // The trail is queued first and so lies under the pickup, 5 units behind it on the left.
    EXPECT_EQ(quads[0].Source(), (fw::IntRect{1568 + 6 * 16, 128, 16, 16})) << "the reserved last frame";
    EXPECT_EQ(quads[0].Destination(), (fw::IntRect{x - 5, 15 + 100 - 8, 16, 16}));
    EXPECT_EQ(quads[1].Destination(), (fw::IntRect{x, 15 + 100 - 8, 16, 16}));
    EXPECT_EQ(pickup.TrailOffset(), fw::Vec2f(-5.0f, 0.0f)) << "settled to whole units";
}

TEST_F(CompanionDrawTest, ShockwavesFaceTheWayTheyRunAndSlashesDrawAtTheAnchor) {
    // The origin (16, 8) is the middle of the 32x16 frame, so mirroring leaves the wave centred on
    // its position. The unmirrored art serves direction 0.
    const AnimatedStrip wave{MakeStrip(3, 32, 16, 1344, 142), 0, fw::Vec2f(16.0f, 8.0f), 0.0667f};
    ShockwavePool waves;
    waves.Add(wave, 1, 100.5f, 151.5f);
    waves.Add(wave, 0, 60.0f, 151.0f);
    std::vector<QueuedQuad> quads = Draw([&](fw::QuadBatch& b) { waves.Draw(b, Camera); });
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].Source(), (fw::IntRect{1344, 142, 32, 16}));
    EXPECT_EQ(quads[0].Destination(), (fw::IntRect{172 - 16, 166 - 8, 32, 16}));
    EXPECT_TRUE(quads[0].MirroredX()) << "running right";
    EXPECT_FALSE(quads[1].MirroredX());

    const AnimatedStrip swing{MakeStrip(3, 48, 32, 928, 96), 0, fw::Vec2f(17.0f, 16.0f), 0.1f};
    SlashPool slashes;
    slashes.Add(swing, 0.0f);
    // A slash stores no position of its own at Add; the anchor comes with each Draw. 100.7 + 72
    // and 50.2 + 15 are cut to 172 and 65 before the origin (17, 16) comes off.
    quads = Draw([&](fw::QuadBatch& b) { slashes.Draw(b, {100.7f, 50.2f}, Camera); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Source(), (fw::IntRect{928, 96, 48, 32}));
    EXPECT_EQ(quads[0].Destination(), (fw::IntRect{172 - 17, 65 - 16, 48, 32}));
}

}  // namespace
}  // namespace game
