/*
 * Draws one featured actor with its marks, glow, aim mark and icon into a real sprite batch and
 * checks the queued quads for source frame, place, texture and order. The fixture writes plain
 * coloured sheets, loads them through the shared atlas catalog and builds an actor with one body
 * part. Tests switch a mark on by setting the actor's fields and work out the expected place with
 * At. The icon test also draws for real and probes pixels in the back buffer.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/QuadBatch.h"
#include "framework/math/PackedColor.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/TemplateA.h"
#include "tests/game/data/FeaturedActorRecords.h"
#include "tests/support/BackBufferFixture.h"
#include "tests/support/QueuedQuads.h"
#include "tools/writers/AssetWriter.h"

namespace game {
namespace {

using testsupport::QueuedQuad;

constexpr std::int32_t ActorSheet = 3;

// A featured actor drawn through the game's atlas catalog into a real sprite batch on headless GL,
// with the 480x270 world layer as the back buffer: white sheets for the interface set's sheets 0 and
// 6 and the actor's own sheet, a red one for the icons.
class FeaturedDraw : public testsupport::WorldLayerFixture {
protected:
    void SetUp() override {
        WorldLayerFixture::SetUp();
        // The sheets must be written before the catalog is asked for them further down. Red is
        // kept for the icons so that a probed pixel shows the icon sheet was used.
        WriteSheet(3, 0, 255, 255, 255);
        WriteSheet(3, 6, 255, 255, 255);
        WriteSheet(3, TemplateA::IconSheet, 255, 0, 0);
        WriteSheet(TemplateA::SpriteSet, ActorSheet, 255, 255, 255);
        SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
        catalog.SetUpContent(&services_, ContentNames::ContentRoot, device_.get());
        for (const std::int32_t sheet : {0, 6, static_cast<int>(TemplateA::IconSheet)}) {
            catalog.EnsureTexture(sheet, 3);
        }
        batch = std::make_unique<fw::QuadBatch>(device_, 64);

        actor.SpriteSheet = ActorSheet;
        actor.Parts.push_back(records::Part("body"));
        actor.Parts[0]->SheetIndex = ActorSheet;
        actor.Parts[0]->WorldPosition = {100.0f, 80.0f};
        // The draw order holds plain pointers into Parts, which owns the part, so the part has to
        // stay in Parts for as long as it is listed here.
        actor.PartsInDrawOrder = {actor.Parts[0].get()};
        actor.EnsureSprites();
        actor.BodyBox = CollisionBox(-8.0f, -4.0f, 16.0f, 12.0f);  // centre (0, 2)
        // The fractions make a difference between cutting and rounding visible: x is cut to 100
        // where rounding would give 101.
        actor.Position = {100.6f, 80.2f};
        actor.Health = 10.0f;
        actor.MaxHealth1 = 10;
    }
    void TearDown() override {
        // The batch goes first, then the catalog's textures, and the device of the base fixture
        // last.
        batch.reset();
        SpriteAtlasCatalog::Instance().UnloadContent(true);
        WorldLayerFixture::TearDown();
    }

    void WriteSheet(std::int32_t set, std::int32_t sheet, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::vector<std::uint8_t> pixels;
        for (std::int32_t i = 0; i < 64 * 64; ++i) {
            pixels.insert(pixels.end(), {r, g, b, 255});
        }
        // As in the calls to EnsureTexture, mind the order: the name takes the set and then the
        // sheet, the catalog the sheet and then the set.
        bundle_.Write(std::string(ContentNames::ContentRoot) + "/" + ContentNames::AtlasSheetName(set, sheet) + ".asset",
                      testsupport::AssetWriter::BuildTexture2DAsset(0, 64, 64, {pixels}, {}));
    }

    template <typename DrawFn>
    std::vector<QueuedQuad> QueuedBy(DrawFn&& draw) {
        return testsupport::QueueAndRead(*batch, draw);
    }

    // Where a frame drawn at the point lands: the truncated point less the frame's origin.
    static fw::IntRect At(fw::Vec2f point, fw::Vec2f origin, const fw::IntRect& source) {
        // Point and origin are cut separately, which can differ from cutting their difference:
        // 110.6 and 15.7 give 110 - 15 = 95, while 94.9 would be cut to 94.
        return fw::IntRect(static_cast<std::int32_t>(point.X) - static_cast<std::int32_t>(origin.X),
                           static_cast<std::int32_t>(point.Y) - static_cast<std::int32_t>(origin.Y), source.Width,
                           source.Height);
    }

    const SpriteAtlasCatalog& Catalog() const { return SpriteAtlasCatalog::Instance(); }

    TemplateA actor;
    std::unique_ptr<fw::QuadBatch> batch;
};

TEST_F(FeaturedDraw, TheBodyDrawsBetweenTheMarkAndTheChillThenTheStunAndVulnerableMarks) {
    const fw::Vec2f offset{10.0f, 5.0f};
    EXPECT_EQ(QueuedBy([&](fw::QuadBatch& b) { actor.Draw(b, offset); }).size(), 1u) << "the body alone";

    // A time above zero turns its mark on. The frame numbers all differ, so a quad that took its
    // frame from the wrong field would not match.
    actor.MarkTime = 1.0f;
    actor.ChillTime = 1.0f;
    actor.MarkFrame = 2;
    actor.ChillFrame = 5;
    actor.StunTime = 1.0f;
    actor.StunFrame = 7;
    actor.VulnerableTime = 1.0f;
    actor.VulnerableFrame = 12;
    actor.StunMarkOffset = {0.0f, -30.0f};
    actor.GlowOffset = {4.0f, -20.0f};
    const std::vector<QueuedQuad> quads = QueuedBy([&](fw::QuadBatch& b) { actor.Draw(b, offset); });
    ASSERT_EQ(quads.size(), 6u);

    const SpriteAtlasCatalog& catalog = Catalog();
    // The mark and the chill are centred on the body box, not on the actor's position: (10 + 100.6
    // + 0, 5 + 80.2 + 2) is (110.6, 87.2).
    const fw::Vec2f body = offset + actor.Position + fw::Vec2f(0.0f, 2.0f);
    const fw::IntRect mark = (*catalog.GetTemplateSizedStrips()[4])[2];
    EXPECT_EQ(quads[0].Source(), mark);
    EXPECT_EQ(quads[0].Destination(), At(body, catalog.GetTemplateSizedOrigins()[4], mark));
    EXPECT_EQ(quads[0].Texture, catalog.GetTexture(6, 3).get());

    EXPECT_EQ(quads[1].Texture, catalog.GetTexture(ActorSheet, TemplateA::SpriteSet).get()) << "the body";

    // The chill is drawn as two quads, the left one first, 32 units to either side of the body's
    // centre: at x 78.6 and 142.6.
    for (std::size_t side = 0; side < 2; ++side) {
        const fw::IntRect chill = catalog.GetTemplateTallStrips()[side][5];
        const fw::Vec2f at = body + fw::Vec2f(side == 0 ? -32.0f : 32.0f, 0.0f);
        EXPECT_EQ(quads[2 + side].Source(), chill);
        EXPECT_EQ(quads[2 + side].Destination(), At(at, catalog.GetTemplateTallOrigin(), chill));
    }

    const fw::IntRect stun = catalog.GetTemplateFramesA()[7];
    EXPECT_EQ(quads[4].Source(), stun);
    // Unlike the mark and the chill, the stun and vulnerable marks are placed from the actor's
    // position with offsets of their own.
    EXPECT_EQ(quads[4].Destination(),
              At(offset + actor.Position + actor.StunMarkOffset, catalog.GetTemplateFramesAOrigin(), stun));
    EXPECT_EQ(quads[4].Texture, catalog.GetTexture(ActorSheet, TemplateA::SpriteSet).get()) << "the actor's own sheet";
    const fw::IntRect vulnerable = catalog.GetTemplateFramesC()[12];
    EXPECT_EQ(quads[5].Source(), vulnerable);
    EXPECT_EQ(quads[5].Destination(),
              At(offset + actor.Position + actor.GlowOffset, catalog.GetTemplateFramesCOrigin(), vulnerable));
}

TEST_F(FeaturedDraw, TheGlowShowsWhileTheTelegraphRunsOnALivingActor) {
    actor.GlowOffset = {4.0f, -20.0f};
    EXPECT_TRUE(QueuedBy([&](fw::QuadBatch& b) { actor.DrawOverlay(b, {}); }).empty()) << "no telegraph";
    // Setting the frame is enough to start the glow, and the same number picks the frame from the
    // strip.
    actor.TelegraphFrame = 3;
    const std::vector<QueuedQuad> quads = QueuedBy([&](fw::QuadBatch& b) { actor.DrawOverlay(b, {1.0f, 2.0f}); });
    ASSERT_EQ(quads.size(), 1u);
    const fw::IntRect glow = Catalog().GetTemplateFramesE()[3];
    EXPECT_EQ(quads[0].Source(), glow);
    EXPECT_EQ(quads[0].Destination(),
              At(fw::Vec2f(1.0f, 2.0f) + actor.Position + actor.GlowOffset, Catalog().GetTemplateFramesEOrigin(), glow));
    EXPECT_EQ(quads[0].Texture, Catalog().GetTexture(0, 3).get());
    // The telegraph frame stays set, so it is the health of zero alone that hides the glow.
    actor.Health = 0.0f;
    EXPECT_TRUE(QueuedBy([&](fw::QuadBatch& b) { actor.DrawOverlay(b, {}); }).empty()) << "no glow once beaten";
}

TEST_F(FeaturedDraw, TheAimMarkShowsOnTheActorTheAimPointsAt) {
    // The player stands at (0, 0); the actor's offset lies at an angle just above -pi (to the left,
    // slightly up), so an aim at an angle just below pi points at it across the angle wrap.
    actor.Offset = {-100.0f, -2.0f};
    actor.FrozenIdleFrame = 4;
    struct Case {
        const char* name;
        fw::Vec2f aim;
        bool shown;
    };
    // An aim of zero length has no direction and shows the mark anyway. The last case lies about
    // 0.40 radians from the actor, so the cone is narrower than that on this side.
    for (const Case& c : {Case{"no aim", {0.0f, 0.0f}, true}, Case{"straight at it", {-1.0f, -0.02f}, true},
                          Case{"across the wrap", {-1.0f, 0.05f}, true}, Case{"away from it", {1.0f, 0.0f}, false},
                          Case{"just outside the cone", {-1.0f, -0.45f}, false}}) {
        SCOPED_TRACE(c.name);
        const std::vector<QueuedQuad> quads = QueuedBy(
            [&](fw::QuadBatch& b) { actor.DrawExtra(b, 10.0f, 5.0f, c.aim.X, c.aim.Y, 0.0f, 0.0f); });
        ASSERT_EQ(quads.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            // FrozenIdleFrame picks the frame of the aim mark.
            const fw::IntRect mark = Catalog().GetTemplateFramesG()[4];
            EXPECT_EQ(quads[0].Source(), mark);
            EXPECT_EQ(quads[0].Destination(),
                      At(fw::Vec2f(10.0f, 5.0f) + actor.Position, Catalog().GetTemplateFramesGOrigin(), mark));
        }
    }
    actor.Health = 0.0f;
    // The zero aim would show the mark on a living actor, so the empty result comes from the
    // health.
    EXPECT_TRUE(QueuedBy([&](fw::QuadBatch& b) { actor.DrawExtra(b, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); }).empty());
}

TEST_F(FeaturedDraw, TheIconIsCentredOnItsPointInARealFrame) {
    actor.IconRect = {8, 8, 21, 10};
    actor.IconOffset = {4, 2};
    const std::vector<QueuedQuad> quads = QueuedBy([&](fw::QuadBatch& b) { actor.DrawIcon(b, {200.9f, 100.0f}); });
    ASSERT_EQ(quads.size(), 1u);
    // IconOffset moves the source rectangle: 8 + 4 and 8 + 2 give (12, 10), with the size
    // unchanged.
    EXPECT_EQ(quads[0].Source(), (fw::IntRect{12, 10, 21, 10}));
    // Half of 21 is cut to 10, so the left edge is 200 - 10 = 190 and the top edge 100 - 5 = 95.
    EXPECT_EQ(quads[0].Destination(), (fw::IntRect{190, 95, 21, 10})) << "origin in whole halves: (10, 5)";

    // Black under a red icon makes the edges readable by probing. The icon covers x 190 to 210 and
    // y 95 to 104, so 211 and 105 are the first column and row outside it.
    device_->Clear(fw::PackedColor::Black);
    batch->Begin();
    actor.DrawIcon(*batch, {200.9f, 100.0f});
    batch->End();
    EXPECT_EQ(Probe(200, 100), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(Probe(190, 95), (std::array<int, 3>{255, 0, 0})) << "the top-left corner";
    EXPECT_EQ(Probe(211, 100), (std::array<int, 3>{0, 0, 0})) << "past the right edge";
    EXPECT_EQ(Probe(200, 105), (std::array<int, 3>{0, 0, 0})) << "past the bottom edge";
}

}  // namespace
}  // namespace game
