/*
 * Draws the boss banner at chosen clock times and compares the queued quads and text with
 * worked-out places, sprites and colours. Banner makes one draw and returns its quads, while
 * Letter and Bar take the expected sprites from the manager's own tables. DrawnText and Glyphs
 * describe the latest draw, so they are read before the next Banner call. The clock is passed in
 * by hand, but the damage chunk lives in the manager's Hud and carries over from draw to draw
 * within a test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/interface/MapAndBannerFixture.h"

namespace game::interfacetest {
namespace {

using fw::IntRect;
using fw::PackedColor;

// c has to be a capital, since the row is its distance from 'A': 'C' gives row 2. Names in mixed
// case are still expected to draw these capitals.
IntRect Letter(char c, std::int32_t frame) {
    return UiManager::Instance()
        .Map.LargeGlyphRects[static_cast<std::size_t>(c - 'A')][static_cast<std::size_t>(frame)];
}

// The playfield's origin (72, 15): letters from y 8, the bar at (131, 21), 217 x 6.
class BossBannerTest : public MapAndBannerTest {
protected:
    // Health comes before the alternate flag here but after it in DrawBossBanner. float and bool
    // convert to each other silently, so a swapped pair would still compile.
    std::vector<testsupport::QueuedQuad> Banner(std::int32_t boss, float t, float health, bool alternate = false,
                                                bool playerFlag = false) {
        return Queued(
            [&](fw::QuadBatch& b) { Ui().DrawBossBanner(b, 72.0f, 15.0f, boss, t, alternate, health, playerFlag); });
    }
    // Draw order is kept, so comparing the result with a list also checks the count and the
    // layering.
    static std::vector<IntRect> Sources(const std::vector<testsupport::QueuedQuad>& quads) {
        std::vector<IntRect> rects;
        for (const auto& quad : quads) {
            rects.push_back(quad.Source());
        }
        return rects;
    }
    IntRect Bar(std::int32_t from, std::int32_t width) const {
        const IntRect bar = Ui().Map.BossBarRect;
        return IntRect(bar.X + from, bar.Y, width, bar.Height);
    }
};

TEST_F(BossBannerTest, TheNamesLettersFollowTheirTimeline) {
    // Boss 0's name has 10 letters (in mixed case): in place at 0.9 s, gone at 2.05 s.
    struct Case {
        float t;
        std::vector<std::int32_t> frames;  // of the first letters drawn
        std::size_t letters;
    };
    // A single frame stands for all the letters. In the 0.52 s row the first four letters already
    // hold frame 7, while the rest trail by one frame each, down to 1 for the tenth.
    const Case cases[] = {
        {0.12f, {2, 1, 0}, 3}, {0.52f, {7, 7, 7, 7, 6, 5, 4, 3, 2, 1}, 10}, {1.02f, {10}, 10}, {1.2f, {12}, 10},
        {1.96f, {14}, 10},
    };
    const char name[] = "ABCDEFGHIJ";
    for (const Case& c : cases) {
        const auto quads = Banner(0, c.t, 0.0f);
        ASSERT_EQ(quads.size(), c.letters) << c.t;
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const std::int32_t frame = c.frames.size() == 1 ? c.frames[0] : c.frames[i];
            EXPECT_EQ(quads[i].Source(), Letter(name[i], frame)) << c.t << " letter " << i;
            EXPECT_EQ(quads[i].Destination(), IntRect(138 + 20 * static_cast<std::int32_t>(i), 8, 24, 40));
            EXPECT_EQ(quads[i].Colour, PackedColor::White);
        }
    }
    // 0.06 s is 0.15 of the 0.4 s fill-up; easing out as 1 - 0.85 * 0.85 = 0.2775 gives 60 of the
    // 217 units. Health is zero here, yet the fill-up still runs.
    EXPECT_EQ(Sources(Banner(0, 2.06f, 0.0f)), (std::vector<IntRect>{Bar(0, 60)})) << "only the bar filling up";
    EXPECT_TRUE(Banner(0, -0.01f, 1.0f).empty()) << "nothing before the clock starts";
    EXPECT_EQ(Banner(0, 1.99f, 1.0f).size(), 10u) << "letters only: no bar before D + 1.1";
    EXPECT_TRUE(DrawnText().empty()) << "nor a subtitle";
}

TEST_F(BossBannerTest, SpacesKeepTheirGapAndOtherCharactersAreSkipped) {
    // Boss 1 is "a b1,c": six characters, so the pen starts at 72 + 110 - 4.
    const auto quads = Banner(1, 1.0f, 0.0f);
    EXPECT_EQ(Sources(quads), (std::vector<IntRect>{Letter('A', 12), Letter('B', 12), Letter('C', 12)}));
    // The space moves the pen on by 20, so B lands at 218 and not 198, while the digit and the
    // comma add no gap and C follows at 238.
    EXPECT_EQ(Destinations(quads),
              (std::vector<IntRect>{IntRect(178, 8, 24, 40), IntRect(218, 8, 24, 40), IntRect(238, 8, 24, 40)}));
    EXPECT_TRUE(Banner(-1, 0.3f, 0.0f).empty()) << "no boss, no name";
}

TEST_F(BossBannerTest, TheBarFillsUpOnceThenShowsTheHealthAndItsChunk) {
    const PackedColor fill = Ui().Map.BossBarFillColor;
    const PackedColor back = Ui().Map.BossBarBackColor;
    const PackedColor text = Ui().Map.BossBarTextColor;

    // 0.2 s into the 0.4 s fill-up: three quarters; no empty bar yet; the subtitle over the bar.
    auto quads = Banner(0, 2.2f, 0.5f);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Source(), Bar(0, 162));
    EXPECT_EQ(quads[0].Destination(), IntRect(131, 21, 162, 6));
    EXPECT_EQ(quads[0].Colour, fill);
    EXPECT_EQ(DrawnText(), "SUB");
    EXPECT_EQ(Glyphs().front().x, 134.0f);
    EXPECT_EQ(Glyphs().front().y, 8.0f);
    EXPECT_EQ(Glyphs().front().colour, text);
    EXPECT_EQ(Banner(0, 2.2f, 0.5f, false, true).size(), 2u) << "the player flag shows the empty bar";

    // A hit of a quarter: the chunk lies beyond the fill, white for its first tenth of a second.
    Ui().AddBossDamage(0.25f);
    EXPECT_FLOAT_EQ(Ui().Hud.BossDamageTimer, 0.8f);
    EXPECT_GT(SmallSingletonD::Instance().GetStrength(6), 0.0f) << "the chunk's channel shakes";
    // The fill-up ended at 2.4 s. Half health is 108.5 units, cut to 108, so the chunk starts at
    // 131 + 108 = 239; a quarter is 54.25 units, cut to 54.
    quads = Banner(0, 2.5f, 0.5f);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].Destination(), IntRect(131, 21, 217, 6));
    EXPECT_EQ(quads[0].Colour, back);
    EXPECT_EQ(quads[1].Source(), Bar(108, 54));
    EXPECT_EQ(quads[1].Destination(), IntRect(239, 21, 54, 6));
    EXPECT_EQ(quads[1].Colour, PackedColor::White);
    EXPECT_EQ(quads[2].Source(), Bar(0, 108));
    EXPECT_EQ(quads[2].Colour, fill);
    // Set by hand to a tenth of a second below the full 0.8 s, the point where white gives way to
    // the text colour.
    Ui().Hud.BossDamageTimer = 0.7f;
    EXPECT_EQ(Banner(0, 2.5f, 0.5f)[1].Colour, text);

    // Hits add up; clearing empties the chunk.
    Ui().AddBossDamage(0.1f);
    EXPECT_FLOAT_EQ(Ui().Hud.BossDamage, 0.35f);
    EXPECT_FLOAT_EQ(Ui().Hud.BossDamageTimer, 0.8f);
    Ui().ClearBossDamage();
    EXPECT_EQ(Ui().Hud.BossDamage, 0.0f);
    EXPECT_EQ(Ui().Hud.BossDamageTimer, 0.0f);
    EXPECT_EQ(Banner(0, 2.5f, 0.5f).size(), 2u);
}

TEST_F(BossBannerTest, TheFillKeepsOneUnitForALivingBossAndNothingForADefeatedOne) {
    // 0.001 of 217 units is about 0.2, which would be cut to nothing without the one-unit minimum.
    auto quads = Banner(0, 3.0f, 0.001f);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].Source(), Bar(0, 1));

    quads = Banner(0, 3.0f, 0.0f);
    EXPECT_TRUE(quads.empty()) << "no fill, no empty bar";
    EXPECT_TRUE(DrawnText().empty()) << "no subtitle";
    EXPECT_EQ(Destinations(Banner(0, 3.0f, 0.0f, false, true)), (std::vector<IntRect>{IntRect(131, 21, 217, 6)}));

    // Health above one and a chunk past the end stay within the bar piece.
    Ui().AddBossDamage(0.5f);
    // A full bar leaves the chunk no room, so the two quads are the empty bar and the fill. At 0.8
    // the fill takes 173 units, and the chunk of 108 is cut to the remaining 44.
    EXPECT_EQ(Sources(Banner(0, 3.0f, 1.5f)), (std::vector<IntRect>{Bar(0, 217), Bar(0, 217)}));
    EXPECT_EQ(Sources(Banner(0, 3.0f, 0.8f)), (std::vector<IntRect>{Bar(0, 217), Bar(173, 44), Bar(0, 173)}));
}

TEST_F(BossBannerTest, TheAlternateBossShowsNoLettersButWaitsAsLong) {
    EXPECT_TRUE(Banner(0, 0.5f, 1.0f, true).empty());
    EXPECT_TRUE(Banner(0, 1.99f, 1.0f, true).empty());
    Banner(0, 2.0f, 1.0f, true);
    EXPECT_EQ(DrawnText(), "ALT");
    Banner(1, 2.0f, 1.0f);
    EXPECT_EQ(DrawnText(), "SUBB");
}

}  // namespace
}  // namespace game::interfacetest
