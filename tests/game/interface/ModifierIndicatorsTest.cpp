#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "tests/game/interface/MapAndBannerFixture.h"

namespace game::interfacetest {
namespace {

using fw::IntRect;
using fw::PackedColor;

IntRect Glyph(std::int32_t row, std::int32_t glyph) {
    return UiManager::Instance()
        .Indicators.LargeDigitRects[static_cast<std::size_t>(row)][static_cast<std::size_t>(glyph)];
}
IntRect Top(const IntRect& piece, std::int32_t rows) { return IntRect(piece.X, piece.Y, piece.Width, rows); }

// The floor meter of the profile, fresh, with its option on outside the guided introduction.
class ModifierIndicatorsTest : public MapAndBannerTest {
protected:
    void SetUp() override {
        MapAndBannerTest::SetUp();
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.UnlockedOptions = profile.EnabledOptions = 1u << 2;
        profile.FloorNumber = 1;
        profile.FloorCycle = 0;
        ModifierRegistry::Instance() = ModifierRegistry();
        sheet = SpriteAtlasCatalog::Instance().GetTexture(0, UiManager::InterfaceSet);
    }
    std::vector<testsupport::QueuedQuad> Multiplier(std::int32_t whole, std::int32_t tenths, std::int32_t frame,
                                                    float factor) {
        return Queued(
            [&](fw::QuadBatch& b) { Ui().DrawMultiplierIndicator(b, sheet, 17, 212, whole, tenths, frame, factor); });
    }
    std::vector<testsupport::QueuedQuad> Progress(std::int32_t kind) {
        return Queued([&](fw::QuadBatch& b) { Ui().DrawFloorProgressIndicator(b, sheet, 17, 100, kind); });
    }
    std::shared_ptr<fw::Texture2DObject> sheet;
};

TEST_F(ModifierIndicatorsTest, TheMultiplierIsLaidOutRightToLeftAndJoltsOnTheFirstBankingFrames) {
    // Digits 10 wide, the point 4, the sign 7; from x 463 leftward.
    struct Case {
        std::int32_t frame;
        std::int32_t row;
        std::int32_t dx, dy;
    };
    const Case cases[] = {{0, 0, 0, 0},  {1, 0, 2, 0},  {2, 0, 1, 0}, {13, 2, 0, -1},
                          {14, 3, 0, 0}, {20, 4, 0, 0}, {7, 0, 0, 0}};
    for (const Case& c : cases) {
        const auto quads = Multiplier(1, 5, c.frame, 0.0f);
        ASSERT_EQ(quads.size(), 4u) << "frame " << c.frame << ": nothing fills at factor 0";
        const std::int32_t y = 212 + c.dy;
        EXPECT_EQ(quads[0].Source(), Glyph(c.row, 5));
        EXPECT_EQ(quads[0].Destination(), IntRect(453 + c.dx, y, 10, 17)) << c.frame;
        EXPECT_EQ(quads[1].Source(), Glyph(c.row, 10));
        EXPECT_EQ(quads[1].Destination(), IntRect(449 + c.dx, y, 4, 17));
        EXPECT_EQ(quads[2].Source(), Glyph(c.row, 1));
        EXPECT_EQ(quads[2].Destination(), IntRect(439 + c.dx, y, 10, 17));
        EXPECT_EQ(quads[3].Source(), Glyph(c.row, 11));
        EXPECT_EQ(quads[3].Destination(), IntRect(432 + c.dx, y, 7, 17));
    }
    // A whole number past one digit shows its last digit's glyph, never a glyph past the row.
    EXPECT_EQ(Multiplier(12, 3, 0, 0.0f)[2].Source(), Glyph(0, 9));
}

TEST_F(ModifierIndicatorsTest, TheGlyphsFillFromTheTopByTheRemainingFactor) {
    struct Case {
        float factor;
        std::int32_t rows;      // of the fill row
        std::int32_t edgeRows;  // of the softer edge row, 0 for none
    };
    // 17 rows a glyph: 1 fills all, 0.5 gives 8.5 (no edge at exactly a half), 0.68 gives 11.56.
    const Case cases[] = {{1.0f, 17, 0}, {0.5f, 8, 0}, {0.68f, 11, 12}};
    for (const Case& c : cases) {
        const auto quads = Multiplier(2, 3, 0, c.factor);
        const std::size_t perGlyph = c.edgeRows > 0 ? 2 : 1;
        ASSERT_EQ(quads.size(), 4u + 3u * perGlyph) << c.factor;
        const std::int32_t glyphs[] = {3, 10, 2};
        const std::int32_t lefts[] = {453, 449, 439};
        for (std::size_t k = 0; k < 3; ++k) {
            const auto& fill = quads[4 + k * perGlyph + perGlyph - 1];
            EXPECT_EQ(fill.Source(), Top(Glyph(1, glyphs[k]), c.rows)) << c.factor;
            EXPECT_EQ(fill.Destination().X, lefts[k]);
            EXPECT_EQ(fill.Destination().Y, 212);
            if (c.edgeRows > 0) {
                EXPECT_EQ(quads[4 + k * perGlyph].Source(), Top(Glyph(5, glyphs[k]), c.edgeRows));
            }
        }
    }
    // A style other than the plain row shows no fill.
    EXPECT_EQ(Multiplier(2, 3, 13, 1.0f).size(), 4u);
}

TEST_F(ModifierIndicatorsTest, TheCapCycleChoosesTheRowAndRaisesItsBadge) {
    // Raising the index to the cap starts the meter's cap cycle a few phase frames later.
    UsePad();
    ModifierRegistry& meter = ModifierRegistry::Instance();
    meter.AdvanceFloors(1000);
    std::map<std::int32_t, std::vector<testsupport::QueuedQuad>> byCycle;
    for (std::int32_t step = 0; step < 400 && byCycle.size() < 6; ++step) {
        meter.Update(false, false, 0.08f);
        const std::int32_t cycle = meter.GetCapPhase();
        if (cycle >= 1 && cycle <= 6 && !byCycle.contains(cycle)) {
            byCycle[cycle] = Multiplier(1, 5, 13, 0.0f);
        }
    }
    ASSERT_EQ(byCycle.size(), 6u);
    struct Case {
        std::int32_t cycle;
        std::int32_t row;
        std::int32_t badgeTop;
    };
    // Frame 13 asks for row 2; cycle 1 forces the plain row, 2 keeps the frame's, then 0, 2, 3, 0.
    const Case cases[] = {{1, 0, 203}, {2, 2, 202}, {3, 0, 201}, {4, 2, 201}, {5, 3, 201}, {6, 0, 201}};
    for (const Case& c : cases) {
        const auto& quads = byCycle[c.cycle];
        ASSERT_GE(quads.size(), 5u) << c.cycle;
        EXPECT_EQ(quads[0].Source(), Glyph(c.row, 5)) << c.cycle;
        const std::int32_t badge = std::min(c.cycle, 3);
        EXPECT_EQ(quads[3].Source(), IntRect(1608 + 26 * badge, 665, 25, 25));
        EXPECT_EQ(quads[3].Destination(), IntRect(quads[2].Destination().X, c.badgeTop, 25, 25)) << c.cycle;
        EXPECT_EQ(quads[4].Source(), Glyph(c.row, 11)) << "the sign after the badge";
    }
    UseTouch();
    EXPECT_EQ(Multiplier(1, 5, 0, 0.0f)[3].Destination().Y, 231) << "below the glyphs in touch play";
}

TEST_F(ModifierIndicatorsTest, TheProgressChartStacksTheStepsGainsAboveItsRequirement) {
    // Right margin 17 and y 100: o 463, l 468, baseline 118.
    const IntRect pixel = SpriteAtlasCatalog::Instance().GetSolidTexel1();
    const auto& palette = Ui().Shared.Palette;
    ModifierRegistry& meter = ModifierRegistry::Instance();
    EXPECT_EQ(Progress(0).size(), 2u) << "the requirement's columns alone";

    meter.RegisterGain(0, false);
    meter.RegisterGain(2, false);
    ASSERT_EQ(meter.SumCountsA(), 2);
    const std::int32_t entry = meter.GetFloorEntryA();
    // Fresh gains play their pop-up: a 10-unit line at the running base, which stays.
    auto quads = Progress(0);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].Destination(), IntRect(468, 118 - entry, 1, entry - 1));
    EXPECT_EQ(quads[0].Colour, palette[4]);
    EXPECT_EQ(quads[2].Destination(), IntRect(464, 117, 10, 1));
    EXPECT_EQ(quads[2].Colour, palette[0]);
    EXPECT_EQ(quads[3].Destination(), IntRect(464, 117, 10, 1));
    EXPECT_EQ(quads[3].Colour, palette[2]);

    // At their third frame the gains stack as column pairs of their heights, raised one unit.
    const std::int32_t h0 = meter.SummarizeA(0).Amount;
    const std::int32_t h1 = meter.SummarizeA(1).Amount;
    const auto marks = [&] {
        std::vector<IntRect> rects;
        const auto drawn = Progress(0);
        for (std::size_t i = 2; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].Source(), pixel);
            rects.push_back(drawn[i].Destination());
        }
        return rects;
    };
    meter.Update(false, false, 0.1f);
    meter.Update(false, false, 0.1f);
    ASSERT_EQ(meter.SummarizeA(0).Frame, 3);
    EXPECT_EQ(marks(), (std::vector<IntRect>{IntRect(468, 117 - h0, 1, h0), IntRect(469, 118 - h0, 1, h0),
                                             IntRect(468, 117 - h0 - h1, 1, h1), IntRect(469, 118 - h0 - h1, 1, h1)}));
    // Settled: a column pair each, and a dot above the baseline for the first.
    meter.Update(false, false, 0.1f);
    ASSERT_EQ(meter.SummarizeA(0).Frame, 0);
    EXPECT_EQ(marks(), (std::vector<IntRect>{IntRect(468, 118 - h0, 1, h0 - 1), IntRect(469, 119 - h0, 1, h0 - 1),
                                             IntRect(467, 115, 1, 1), IntRect(468, 118 - h0 - h1, 1, h1 - 1),
                                             IntRect(469, 119 - h0 - h1, 1, h1 - 1)}));

    // Kind 8 marks the previous step (none yet) over this step's requirement; kind 1 that of the
    // step before, none at the first index. Kinds 2-6 draw only their figure of the stored total,
    // which is 0 here: rectangles of no height draw nothing.
    EXPECT_EQ(Destinations(Progress(8)),
              (std::vector<IntRect>{IntRect(468, 118 - entry, 1, entry - 1), IntRect(469, 119 - entry, 1, entry - 1)}));
    EXPECT_EQ(meter.GetFloorEntryB(), 0);
    EXPECT_TRUE(Progress(1).empty());
    EXPECT_EQ(Destinations(Progress(3)), (std::vector<IntRect>{IntRect(467, 115, 1, 1)}));
    for (const std::int32_t kind : {2, 4, 5, 6}) {
        EXPECT_TRUE(Progress(kind).empty()) << kind;
    }
}

TEST_F(ModifierIndicatorsTest, FiguresOfTheStoredTotal) {
    // Completing a step stores its total.
    ModifierRegistry& meter = ModifierRegistry::Instance();
    for (std::int32_t n = 0; n < 40 && meter.GetLastTotal() == 0; ++n) {
        meter.RegisterGain(n % ModifierRegistry::KindCount, false);
    }
    const std::int32_t v = meter.GetLastTotal();
    ASSERT_GE(v, 10) << "a total tall enough for every figure";
    const PackedColor white = PackedColor::White;
    const auto& palette = Ui().Shared.Palette;
    struct Rect {
        IntRect rect;
        PackedColor colour;
    };
    const std::int32_t o = 463, l = 468, b = 118;
    const std::map<std::int32_t, std::vector<Rect>> figures = {
        {2,
         {{IntRect(o + 4, b - v - 1, 1, v - 1), white},
          {IntRect(l, b - v, 1, v - 1), white},
          {IntRect(o + 6, b - v + 1, 1, v - 1), white},
          {IntRect(o + 7, b - v + 2, 1, v - 1), white},
          {IntRect(o + 3, b + v - 4, 1, 1), white}}},
        {3,
         {{IntRect(l, b - v, 1, v - 1), white},
          {IntRect(o + 6, b - v + 1, 1, v - 1), white},
          {IntRect(o + 4, b + v - 3, 1, 1), white}}},
        {5,
         {{IntRect(l, b - v, 1, v - 1), white},
          {IntRect(o + 6, b - v + 1, 1, v - 1), white},
          {IntRect(l, b - v + 4, 1, v - 9), palette[5]},
          {IntRect(o + 6, b - v + 5, 1, v - 9), palette[5]},
          {IntRect(o + 4, b + v - 3, 1, 1), white}}},
        {6,
         {{IntRect(l, b - v, 1, v - 1), white},
          {IntRect(o + 6, b - v + 1, 1, v - 1), white},
          {IntRect(l, b - v + 1, 1, v - 3), palette[4]},
          {IntRect(o + 6, b - v + 1, 1, v - 3), palette[4]},
          {IntRect(o + 4, b + v - 3, 1, 1), white}}},
    };
    for (const auto& [kind, rects] : figures) {
        const auto quads = Progress(kind);
        ASSERT_EQ(quads.size(), rects.size()) << kind;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(quads[i].Destination(), rects[i].rect) << kind << " " << i;
            EXPECT_EQ(quads[i].Colour, rects[i].colour) << kind << " " << i;
        }
    }
    EXPECT_EQ(Destinations(Progress(4)), Destinations(Progress(2)));
}

}  // namespace
}  // namespace game::interfacetest
