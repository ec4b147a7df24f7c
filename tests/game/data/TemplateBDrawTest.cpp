/*
 * Checks what an actor's drawing calls put into a quad batch: the sheet, source rectangle,
 * destination and colour of the quads, and their order. The fixture loads white sheets and makes
 * the batch. A test then clones an actor from a small prototype, sets timers, frames and position
 * by hand, and passes a draw call to QueuedBy, whose quads it compares with rectangles worked out
 * by At. The last test lets the batch really draw and probes back buffer pixels instead. The atlas
 * catalog, the profile and the weapon and projectile tables are shared singletons, so TearDown
 * resets or empties them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/QuadBatch.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/TemplateB.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "game/services/PlayerProfile.h"
#include "tests/game/data/WeaponTestTables.h"
#include "tests/support/BackBufferFixture.h"
#include "tests/support/QueuedQuads.h"
#include "tools/writers/AssetWriter.h"

namespace game {
namespace {

using testsupport::QueuedQuad;

// The sheets hold the same white pixels, so a test can't tell them apart by colour. It compares
// texture pointers with SheetTexture instead.
constexpr std::int32_t ActorSheet = 7;
constexpr std::int32_t OverlaySheet = 6;
constexpr std::int32_t MarkSheet = 0;
constexpr std::int32_t EntrySheet = 14;

// Regular actors drawn into a real sprite batch on headless GL over a 480x270 back buffer, with the
// sheets they use (the actor's own 7, overlays 6, marks and lines 0, the entry list 14) loaded
// through the game's atlas catalog as plain white squares.
class TemplateBDraw : public testsupport::WorldLayerFixture {
protected:
    // The catalog gets its content root and device first, and a sheet's asset is written to the
    // bundle before EnsureTexture asks for it. GameMode is set after the reset so that the reset
    // can't replace it. Mode 2 does not wrap, so a plain body stays a single quad.
    void SetUp() override {
        WorldLayerFixture::SetUp();
        const std::string root = std::string(ContentNames::ContentRoot) + "/";
        SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
        catalog.SetUpContent(&services_, ContentNames::ContentRoot, device_.get());
        for (const std::int32_t sheet : {ActorSheet, OverlaySheet, MarkSheet, EntrySheet}) {
            // The pixel data is 64 x 64 x 4 = 16384 bytes of 255, which is opaque white at four
            // bytes a pixel.
            bundle_.Write(root + ContentNames::AtlasSheetName(TemplateB::SpriteSet, sheet) + ".asset",
                          testsupport::AssetWriter::BuildTexture2DAsset(
                              0, 64, 64, {std::vector<std::uint8_t>(64 * 64 * 4, 255)}, {}));
            catalog.EnsureTexture(sheet, TemplateB::SpriteSet);
        }
        batch = std::make_unique<fw::QuadBatch>(device_, 64);
        PlayerProfile::Instance().ResetToDefaults();
        PlayerProfile::Instance().GameMode = 2;
    }
    // The batch was built on the fixture's device, so it goes before the base TearDown. The tables
    // are emptied because the telegraph test fills them and they outlive the test.
    void TearDown() override {
        batch.reset();
        weapontest::ReadWeapons(WeaponTemplateDatabase::Instance(), weapontest::WeaponPayload({}));
        weapontest::FillProjectiles(ProjectileTemplateDatabase::Instance(), {});
        PlayerProfile::Instance().ResetToDefaults();
        PlayerProfile::Instance().GameMode = 0;
        SpriteAtlasCatalog::Instance().UnloadContent(true);
        WorldLayerFixture::TearDown();
    }

    // The callable receives the batch and makes the draw calls under test. The quads come back in
    // queue order, which is also the layering order the tests check.
    template <typename DrawFn>
    std::vector<QueuedQuad> QueuedBy(DrawFn&& draw) {
        return testsupport::QueueAndRead(*batch, draw);
    }

    // A live actor at (100, 80) on sheet 7: slot 0 two frames of width x height, drawn with its
    // point (6, 20) at the screen point.
    static std::shared_ptr<TemplateB> Actor(std::int32_t width = 32, std::int32_t height = 24) {
        TemplateB prototype;
        // The second frame starts one width to the right, so Frame = 1 gives a source X of 32 for
        // the default size. Slot 5 sits at Y 40 with 16 x 16 frames, which keeps the display
        // animation distinct from the body's.
        prototype.Animations->Frames[0] = {fw::IntRect(0, 0, width, height), fw::IntRect(width, 0, width, height)};
        prototype.Animations->FrameTimes[0] = 0.1f;
        prototype.Animations->Frames[5] = {fw::IntRect(0, 40, 16, 16), fw::IntRect(16, 40, 16, 16)};
        prototype.DisplayAnimation = 5;
        prototype.SpriteSheet = ActorSheet;
        prototype.DrawOffset = {6.0f, 20.0f};
        prototype.HurtBox = CollisionBox(0.0f, 0.0f, 20.0f, 10.0f);
        // With both weapon ids at -1 the actor has no weapon. The telegraph test builds its own
        // prototype because it needs one.
        prototype.WeaponIdA = -1;
        prototype.WeaponIdB = -1;
        return TemplateB::Clone(prototype, true, 100.0f, 80.0f);
    }
    static const SpriteAtlasCatalog& Catalog() { return SpriteAtlasCatalog::Instance(); }
    static const fw::Texture2DObject* SheetTexture(std::int32_t sheet) {
        return Catalog().GetTexture(sheet, TemplateB::SpriteSet).get();
    }
    // Expected rectangle for a frame whose origin lies on the given point: the casts drop
    // fractions and the size is the source's, unscaled. Point (109, 86) with origin (6, 20) and a
    // 32 x 24 source gives (103, 66, 32, 24).
    static fw::IntRect At(fw::IntPoint2 point, fw::Vec2f origin, const fw::IntRect& source) {
        return fw::IntRect(point.X - static_cast<std::int32_t>(origin.X), point.Y - static_cast<std::int32_t>(origin.Y),
                           source.Width, source.Height);
    }

    std::unique_ptr<fw::QuadBatch> batch;
};

// FlashFrame moves the source down by whole frame heights: 1 x 24 = 24 and 2 x 24 = 48. Mirroring
// keeps the same source but measures the origin from the other side, 32 - 6 = 26, so the left edge
// moves from 109 - 6 = 103 to 109 - 26 = 83.
TEST_F(TemplateBDraw, TheBodyTakesItsFlashRowAndMirrorsAboutTheFrameCentre) {
    struct Case {
        const char* name;
        std::int32_t flashFrame;
        std::int32_t orientation;
        std::int32_t sourceY;
        float originX;
    };
    const Case cases[] = {
        {"normal", 0, 0, 0, 6.0f},
        {"first white row", 1, 0, 24, 6.0f},
        {"second white row", 2, 0, 48, 6.0f},
        {"mirrored", 2, 1, 48, 32.0f - 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto actor = Actor();
        actor->Frame = 1;
        actor->FlashFrame = c.flashFrame;
        actor->Orientation = c.orientation;
        // Jitter, shake and the camera offset are added before truncation. The fractions 0.5 and
        // 0.75 sum to 1.25, so truncating the parts one by one would give x 108 instead of 109.
        actor->Jitter = {-2, 1};
        actor->ShakeOffset = {0.75f, 0.5f};
        const std::vector<QueuedQuad> quads = QueuedBy([&](fw::QuadBatch& b) { actor->Draw(b, {10.5f, 5.0f}); });
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].Texture, SheetTexture(ActorSheet));
        EXPECT_EQ(quads[0].Source(), fw::IntRect(32, c.sourceY, 32, 24));
        // 100 - 2 + 10.5 + 0.75 = 109.25 and 80 + 1 + 5 + 0.5 = 86.5, truncated.
        EXPECT_EQ(quads[0].Destination(), At({109, 86}, {c.originX, 20.0f}, quads[0].Source()));
        EXPECT_EQ(quads[0].MirroredX(), c.orientation == 1);
        EXPECT_EQ(quads[0].Colour, fw::PackedColor::White);
    }
}

// Expects six quads, in this order: status underlay, body, left and right chill pieces, stun star,
// vulnerable mark. The frame fields get different values so that an overlay reading another one's
// frame is noticed.
TEST_F(TemplateBDraw, StatusOverlaysLayerUnderAndOverTheBody) {
    const auto actor = Actor();
    actor->MarkTimer = 1.0f;
    actor->ChillTimer = 1.0f;
    actor->StatusFrame = 3;
    actor->ChillFrame = 2;
    actor->StunTimer = 1.0f;
    actor->StunFrame = 4;
    actor->StunMarkOffset = {16.0f, -8.0f};
    actor->VulnerableTimer = 1.0f;
    actor->VulnerableFrame = 6;
    actor->VulnerableMarkOffset = {4.0f, -12.0f};
    const fw::Vec2f offset(2.0f, 3.0f);
    const std::vector<QueuedQuad> quads = QueuedBy([&](fw::QuadBatch& b) { actor->Draw(b, offset); });
    ASSERT_EQ(quads.size(), 6u);
    // Actor position (100, 80) plus the draw offset (2, 3). The overlays are placed from this
    // point, not from the body's top left corner.
    const fw::IntPoint2 base(102, 83);

    const fw::IntRect status = (*Catalog().GetTemplateSizedStrips()[0])[3];
    EXPECT_EQ(quads[0].Texture, SheetTexture(OverlaySheet));
    EXPECT_EQ(quads[0].Source(), status);
    EXPECT_EQ(quads[0].Destination(), At(base, Catalog().GetTemplateSizedOrigins()[0], status));
    EXPECT_EQ(quads[0].Colour, Catalog().GetStatusColours()[0]);

    EXPECT_EQ(quads[1].Texture, SheetTexture(ActorSheet)) << "the body over the underlay";

    // The chill pair flanks the hurt box: half its width and 4 more to each side.
    const fw::Vec2f tallOrigin = Catalog().GetTemplateTallOrigin();
    // Both pieces use ChillFrame 2. The hurt box is 20 wide, so the distance is 10 + 4 = 14 and
    // the two points lie at x 88 and x 116.
    const fw::IntRect chillLeft = Catalog().GetTemplateTallStrips()[0][2];
    const fw::IntRect chillRight = Catalog().GetTemplateTallStrips()[1][2];
    EXPECT_EQ(quads[2].Source(), chillLeft);
    EXPECT_EQ(quads[2].Destination(), At({base.X - 14, base.Y}, tallOrigin, chillLeft));
    EXPECT_EQ(quads[3].Source(), chillRight);
    EXPECT_EQ(quads[3].Destination(), At({base.X + 14, base.Y}, tallOrigin, chillRight));

    // The star's point is the base plus StunMarkOffset: 102 + 16 = 118 and 83 - 8 = 75.
    const fw::IntRect star = Catalog().GetTemplateFramesB()[4];
    EXPECT_EQ(quads[4].Source(), star);
    EXPECT_EQ(quads[4].Destination(), At({118, 75}, Catalog().GetTemplateFramesBOrigin(), star));

    // Worked the same way from VulnerableMarkOffset: 102 + 4 = 106 and 83 - 12 = 71.
    const fw::IntRect mark = Catalog().GetTemplateFramesD()[6];
    EXPECT_EQ(quads[5].Source(), mark);
    EXPECT_EQ(quads[5].Destination(), At({106, 71}, Catalog().GetTemplateFramesDOrigin(), mark));
    EXPECT_EQ(quads[5].Colour, Catalog().GetVulnerableColour());

    // While the wind-up glow shows at the mark's place, the mark steps aside by half a frame.
    actor->MarkTimer = actor->ChillTimer = actor->StunTimer = 0.0f;
    // VulnerableTimer is still running, so Draw now queues two quads, the body and the shifted
    // mark. The glow itself comes from DrawOverlay, at the unshifted point (106, 71).
    actor->ChargeGlowFrame = 2;
    const std::vector<QueuedQuad> glowing = QueuedBy([&](fw::QuadBatch& b) { actor->Draw(b, offset); });
    ASSERT_EQ(glowing.size(), 2u);
    EXPECT_EQ(glowing[1].Destination(), At({106 + 16, 71}, Catalog().GetTemplateFramesDOrigin(), mark));
    const std::vector<QueuedQuad> overlay = QueuedBy([&](fw::QuadBatch& b) { actor->DrawOverlay(b, offset); });
    ASSERT_EQ(overlay.size(), 1u);
    const fw::IntRect glow = Catalog().GetTemplateFramesF()[2];
    EXPECT_EQ(overlay[0].Texture, SheetTexture(MarkSheet));
    EXPECT_EQ(overlay[0].Source(), glow);
    EXPECT_EQ(overlay[0].Destination(), At({106, 71}, Catalog().GetTemplateFramesFOrigin(), glow));
}

// In modes 6 and 7 a frame that crosses an edge is queued again, 336 across or 240 down on the
// opposite side. An 8 x 8 frame at x 330 ends at 338, so a copy appears at -6, while one at x 320
// ends at 328 and stays single. Past a corner there are three quads: the original, the horizontal
// copy and the vertical copy, with no diagonal one.
TEST_F(TemplateBDraw, WrappingRoomsDrawAFrameOverAnEdgeAgainAcrossTheOtherOne) {
    struct Case {
        const char* name;
        std::int32_t mode;
        fw::Vec2f position;
        std::vector<fw::Vec2f> copies;
    };
    const Case cases[] = {
        {"past the right edge", 6, {330.0f, 100.0f}, {{0.0f, 0.0f}, {-336.0f, 0.0f}}},
        {"inside", 6, {320.0f, 100.0f}, {{0.0f, 0.0f}}},
        {"not a wrapping room", 2, {330.0f, 100.0f}, {{0.0f, 0.0f}}},
        {"past the left edge", 7, {-3.0f, 100.0f}, {{0.0f, 0.0f}, {336.0f, 0.0f}}},
        {"past a corner", 7, {330.0f, 233.0f}, {{0.0f, 0.0f}, {-336.0f, 0.0f}, {0.0f, -240.0f}}},
        {"past the top", 6, {50.0f, -1.0f}, {{0.0f, 0.0f}, {0.0f, 240.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerProfile::Instance().GameMode = c.mode;
        const auto actor = Actor(8, 8);
        // Without a draw offset the frame's top left corner is the position itself, so the edge
        // cases can be read straight from the table.
        actor->DrawOffset = fw::Vec2f::Zero;
        actor->Position = c.position;
        // The offset (72, 15) centres a 336 x 240 area in the 480 x 270 back buffer. The wrap must
        // be decided from the position in the room, not from the screen point.
        const std::vector<QueuedQuad> quads = QueuedBy([&](fw::QuadBatch& b) { actor->Draw(b, {72.0f, 15.0f}); });
        ASSERT_EQ(quads.size(), c.copies.size());
        // Quads are matched by index, so the original has to come first and the horizontal copy
        // before the vertical one. For x 330 the two destinations are 402 and 402 - 336 = 66.
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const fw::Vec2f at = c.position + fw::Vec2f(72.0f, 15.0f) + c.copies[i];
            const fw::IntRect expected(static_cast<std::int32_t>(std::trunc(at.X)),
                                       static_cast<std::int32_t>(std::trunc(at.Y)), 8, 8);
            EXPECT_EQ(quads[i].Destination(), expected) << i;
        }
    }
}

TEST_F(TemplateBDraw, HiddenFallenAndMovingAwayActorsDrawNothing) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(TemplateB&);
    };
    const Case cases[] = {
        {"dead", [](TemplateB& a) { a.Health = 0.0f; }},
        {"buried", [](TemplateB& a) { a.State = 8; }},
        {"surfacing", [](TemplateB& a) { a.State = 9; }},
        {"relocating", [](TemplateB& a) { a.RelocatePending = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto actor = Actor();
        c.set(*actor);
        EXPECT_TRUE(QueuedBy([&](fw::QuadBatch& b) { actor->Draw(b, {}); }).empty());
    }
    // Zero health alone hides the actor, as the first case shows. A running DeathTimer overrides
    // that.
    const auto dying = Actor();
    dying->Health = 0.0f;
    dying->DeathTimer = 0.5f;
    EXPECT_EQ(QueuedBy([&](fw::QuadBatch& b) { dying->Draw(b, {}); }).size(), 1u) << "the death sequence still shows";
}

// One line is expected for each aim that has a direction, starting at the actor's screen point
// (102, 83). Lines need the blink on and the player within SlowRadius: a distance of 30 against 40
// shows them, 41 hides them.
TEST_F(TemplateBDraw, TelegraphLinesFadeInAlongEachAimAndHideWhileTheBlinkIsOff) {
    ProjectileStats shown;
    shown.mode = 1;
    // The tables are filled before the clone is made, because the clone's aim list takes its size
    // from the weapon. Three shot groups give three directions. All three groups use projectile 0,
    // whose mode is 1.
    weapontest::FillProjectiles(ProjectileTemplateDatabase::Instance(), {shown});
    weapontest::ReadWeapons(WeaponTemplateDatabase::Instance(),
                            weapontest::WeaponPayload({weapontest::Weapon(
                                {weapontest::Group({0}), weapontest::Group({0}), weapontest::Group({0})})}));
    TemplateB prototype;
    prototype.Animations->Frames[0] = {fw::IntRect(0, 0, 32, 32)};
    prototype.WeaponIdA = 0;
    prototype.WeaponIdB = -1;
    prototype.SlowRadius = 40.0f;
    const auto actor = TemplateB::Clone(prototype, true, 100.0f, 80.0f);
    ASSERT_EQ(actor->AimDirections.size(), 3u);
    actor->PlayerDistance = 30.0f;
    actor->TelegraphClock = 0.05f;
    // The third aim keeps a length of 80 but has no direction, so it is the zero direction that
    // suppresses its line.
    actor->AimDirections = {{0.0f, 1.0f}, {1.0f, 0.0f}, fw::Vec2f::Zero};
    actor->AimLengths = {50.0f, 20.0f, 80.0f};

    const std::vector<QueuedQuad> quads = QueuedBy([&](fw::QuadBatch& b) { actor->DrawOverlay(b, {2.0f, 3.0f}); });
    ASSERT_EQ(quads.size(), 2u) << "a group without a direction draws nothing";
    EXPECT_EQ(quads[0].Texture, SheetTexture(MarkSheet));
    EXPECT_EQ(quads[0].Colour, Catalog().GetLineColour() * (0.05f / 0.1f)) << "half way through its fade-in";
    // The mean of the four corners is the middle of the line whatever its rotation. For the first
    // aim that is 83 + 50 / 2 = 108 in Y.
    const auto centre = [](const QueuedQuad& q) {
        return (q.Corners[0] + q.Corners[1] + q.Corners[2] + q.Corners[3]) * 0.25f;
    };
    EXPECT_NEAR(centre(quads[0]).X, 102.0f, 0.01f);
    EXPECT_NEAR(centre(quads[0]).Y, 83.0f + 25.0f, 0.01f) << "half its length down the aim";
    EXPECT_NEAR(centre(quads[1]).X, 102.0f + 10.0f, 0.01f);
    EXPECT_NEAR(centre(quads[1]).Y, 83.0f, 0.01f);
    // Adding the two sides that meet at corner 0 gives 50 + 1 = 51 without needing to know which
    // one is the long side.
    EXPECT_NEAR((quads[0].Corners[2] - quads[0].Corners[0]).Length() +
                    (quads[0].Corners[1] - quads[0].Corners[0]).Length(),
                51.0f, 0.01f)
        << "50 long, one texel wide";

    // A clock of 0.3 is past the 0.1 fade-in, so the colour stays at full strength and does not
    // grow to three times it.
    actor->TelegraphClock = 0.3f;
    EXPECT_EQ(QueuedBy([&](fw::QuadBatch& b) { actor->DrawOverlay(b, {}); })[0].Colour, Catalog().GetLineColour());
    actor->BlinkOn = false;
    EXPECT_TRUE(QueuedBy([&](fw::QuadBatch& b) { actor->DrawOverlay(b, {}); }).empty());
    actor->BlinkOn = true;
    actor->PlayerDistance = 41.0f;
    EXPECT_TRUE(QueuedBy([&](fw::QuadBatch& b) { actor->DrawOverlay(b, {}); }).empty()) << "the player is too far";
}

// The limit is pi / 8, about 0.393 radians. Direction (1, 0.38) lies at about 0.363 and is inside,
// while (1, 0.45) lies at about 0.423 and is outside. A zero direction skips the angle check and
// shows the mark, unless the state hides the actor, as 7 does.
TEST_F(TemplateBDraw, TheAimMarkShowsWithinAnEighthOfPiOfTheConeDirection) {
    struct Case {
        const char* name;
        fw::Vec2f direction;
        std::int32_t state;
        bool drawn;
    };
    const Case cases[] = {
        {"straight at it", {1.0f, 0.0f}, 0, true},
        {"inside the cone", {1.0f, 0.38f}, 0, true},
        {"outside the cone", {1.0f, 0.45f}, 0, false},
        {"across", {0.0f, 1.0f}, 0, false},
        {"no direction", {0.0f, 0.0f}, 0, true},
        {"no direction, hidden", {0.0f, 0.0f}, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto actor = Actor();
        actor->State = c.state;
        actor->FrozenIdleFrame = 3;
        // Seen from (50, 80) the actor at (100, 80) lies at angle 0.
        const std::vector<QueuedQuad> quads = QueuedBy(
            [&](fw::QuadBatch& b) { actor->DrawExtra(b, 4.0f, 6.0f, c.direction.X, c.direction.Y, 50.0f, 80.0f); });
        ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            const fw::IntRect mark = Catalog().GetTemplateFramesG()[3];
            EXPECT_EQ(quads[0].Texture, SheetTexture(MarkSheet));
            EXPECT_EQ(quads[0].Source(), mark);
            EXPECT_EQ(quads[0].Destination(), At({104, 86}, Catalog().GetTemplateFramesGOrigin(), mark));
        }
    }
}

// The display offsets move the source rectangle, not the place on screen. Slot 5, frame 1 starts
// at (16, 40), and adding (3, -2) gives (19, 38). The point (40.9, 30.2) is truncated to (40, 30)
// before the draw offset is taken off.
TEST_F(TemplateBDraw, TheEntryListDrawsTheDisplayFrameFromItsOwnSheet) {
    const auto actor = Actor();
    actor->Frame = 1;
    actor->DisplayOffsetX = 3;
    actor->DisplayOffsetY = -2;
    const std::vector<QueuedQuad> quads = QueuedBy([&](fw::QuadBatch& b) { actor->DrawIcon(b, {40.9f, 30.2f}); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Texture, SheetTexture(EntrySheet));
    EXPECT_EQ(quads[0].Source(), fw::IntRect(19, 38, 16, 16));
    EXPECT_EQ(quads[0].Destination(), At({40, 30}, {6.0f, 20.0f}, quads[0].Source()));
}

// Unlike the other tests, this one runs Begin and End on the batch and reads pixels back. The
// screen is cleared to black first so that the white body stands out.
TEST_F(TemplateBDraw, AHeadlessFrameShowsTheBodyWhereItWasDrawn) {
    const auto actor = Actor();
    device_->Clear(fw::PackedColor::FromRgbaBytes(0, 0, 0, 255));
    batch->Begin();
    actor->Draw(*batch, {10.0f, 10.0f});
    batch->End();
    // The 32x24 body lies at (110 - 6, 90 - 20) to (136, 94).
    EXPECT_EQ(Probe(105, 71), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(Probe(135, 93), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(Probe(103, 71), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(Probe(137, 80), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(Probe(120, 95), (std::array<int, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace game
