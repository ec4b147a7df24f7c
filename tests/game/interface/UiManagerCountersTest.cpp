/*
 * Checks the stat counter boxes and the run timer by what they queue: icons come back as quads,
 * while text lands in the draw command list and is read back as glyphs. The helpers send one draw
 * call through Queued and the tests then inspect both results, so glyphs must be read before the
 * next draw replaces them. The draws read global profile fields, which each test sets first and
 * the fixture puts back afterwards. Calls straight to the static time functions bypass Queued and
 * need the command list cleared by hand between them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/interface/InterfaceDrawFixture.h"

namespace game::interfacetest {
namespace {

using fw::IntRect;
using fw::PackedColor;
using testsupport::QueuedQuad;

const PackedColor Alert = PackedColor::FromRgbaBytes(201, 48, 56, 255);

// Icons are 9 units square at a pitch of 10, so kind 4 starts at 1907 + 40 = 1947.
IntRect CounterIcon(std::int32_t kind) { return IntRect(1907 + 10 * kind, 736, 9, 9); }

// Font widths (see the fixture): '+' 6, '-' 4, '%' 7, digits 5 but '1' 3, ':' 2.
class UiManagerCounterTest : public InterfaceDrawTest {
protected:
    void SetUp() override {
        InterfaceDrawTest::SetUp();
        PlayerProfile& profile = PlayerProfile::Instance();
        // TearDown reads these back by position, stat levels at 0 to 4 and the mode at 5, so both
        // lists must change together.
        saved_ = {profile.StatLevel1, profile.StatLevel2, profile.StatLevel3, profile.StatLevel4, profile.StatLevel5,
                  profile.GameMode};
        savedRunTime_ = profile.RunTime;
        savedDisplayTimer_ = profile.DisplayTimer;
    }
    void TearDown() override {
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.StatLevel1 = saved_[0];
        profile.StatLevel2 = saved_[1];
        profile.StatLevel3 = saved_[2];
        profile.StatLevel4 = saved_[3];
        profile.StatLevel5 = saved_[4];
        profile.GameMode = saved_[5];
        profile.RunTime = savedRunTime_;
        profile.DisplayTimer = savedDisplayTimer_;
        InterfaceDrawTest::TearDown();
    }

    // Only the icon is in the returned quads; sign, value and suffix have to be read with Glyphs
    // or DrawnText afterwards.
    std::vector<QueuedQuad> Box(std::int32_t x, std::int32_t y, std::int32_t value, std::int32_t kind, bool noIcon) {
        return Queued([&](fw::QuadBatch& b) { UiManager::Instance().DrawCounterBox(b, x, y, value, kind, noIcon); });
    }
    // The queued glyphs sit at these x, all on line y in the colour.
    static void ExpectGlyphsAt(const std::vector<float>& xs, float y, PackedColor colour) {
        const auto glyphs = Glyphs();
        // A failed ASSERT leaves only this helper, not the calling test, but it keeps the loop
        // from indexing past the shorter list.
        ASSERT_EQ(glyphs.size(), xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_EQ(glyphs[i].x, xs[i]) << i;
            EXPECT_EQ(glyphs[i].y, y) << i;
            EXPECT_EQ(glyphs[i].colour, colour) << i;
        }
    }
    // The run timer's text.
    std::string Timer(bool fullTime) {
        // Only the text matters here, so the quads are dropped. It holds just this call's
        // characters, which lets callers draw repeatedly without clearing.
        Queued([&](fw::QuadBatch& b) { UiManager::Instance().DrawRunTimer(b, fullTime); });
        return DrawnText();
    }

private:
    std::vector<std::int32_t> saved_;
    float savedRunTime_ = 0.0f;
    float savedDisplayTimer_ = 0.0f;
};

// Traced for kind 0 with value 15: the 9-wide icon puts the sign at 111 and the value at 119, the
// narrow '1' brings the '5' to 122, and the suffix at 128 ends at 135, hence the width 35. Leaving
// the icon out moves each glyph 9 left and takes 9 off the width.
TEST_F(UiManagerCounterTest, ABoxShowsIconSignValueAndSuffixInTheAlertColour) {
    struct Case {
        std::int32_t kind;
        bool noIcon;
        std::int32_t value;
        std::string text;
        std::vector<float> xs;  // of each glyph
        std::int32_t width;
    };
    // At x 100: sign room 6; value at x + icon + 10; suffix 5 past the value's end.
    const std::vector<Case> cases = {
        {0, false, 15, "+15%", {111, 119, 122, 128}, 35},
        {3, true, 15, "+15%", {102, 110, 113, 119}, 26},
        // The narrower second sign is centred in the first one's room.
        {4, false, 20, "-20%", {112, 119, 124, 130}, 37},
        {6, true, 21, "-21%", {103, 110, 115, 119}, 26},
        // Kind 5 has no suffix and no share for it.
        {5, false, 7, "+7", {111, 119}, 23},
        {5, true, 7, "+7", {102, 110}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " no icon " << c.noIcon);
        const std::vector<QueuedQuad> quads = Box(100, 40, c.value, c.kind, c.noIcon);
        if (c.noIcon) {
            EXPECT_TRUE(quads.empty());
        } else {
            // Text adds nothing to the quads, so the icon stands alone, and the test must stop
            // here before quads[0] is read from an empty list.
            ASSERT_EQ(quads.size(), 1u);
            EXPECT_EQ(quads[0].Destination(), IntRect(100, 40, 9, 9));
            EXPECT_EQ(quads[0].Source(), CounterIcon(c.kind));
            EXPECT_EQ(quads[0].Colour, PackedColor::White);
        }
        EXPECT_EQ(DrawnText(), c.text);
        // The text line lies 3 above the box's y of 40.
        ExpectGlyphsAt(c.xs, 37.0f, Alert);
        EXPECT_EQ(UiManager::Instance().MeasureCounterBox(c.value, c.kind, c.noIcon), c.width);
    }
}

// Holds drawing and measuring to the same layout, so a change of spacing has to be made in both.
// Kind 5 is left out because its last glyph is a digit, not a suffix.
TEST_F(UiManagerCounterTest, ASuffixedBoxEndsWhereItsMeasureSays) {
    for (const std::int32_t kind : {0, 1, 2, 3, 4, 6}) {
        for (const bool noIcon : {false, true}) {
            for (const std::int32_t value : {0, 1, 35, 111, -20}) {
                SCOPED_TRACE(testing::Message() << kind << " " << noIcon << " " << value);
                Box(50, 20, value, kind, noIcon);
                const auto glyphs = Glyphs();
                ASSERT_FALSE(glyphs.empty());
                // The suffix is the last glyph, 7 units wide.
                EXPECT_EQ(glyphs.back().text, "%");
                // By the same sum, value 15 at x 100 in the test above gives 128 + 7 - 100 = 35.
                EXPECT_EQ(glyphs.back().x + 7.0f - 50.0f,
                          static_cast<float>(UiManager::Instance().MeasureCounterBox(value, kind, noIcon)));
            }
        }
    }
}

// Kinds 0, 1, 2, 4 and 6 show stats 2, 3, 4, 1 and 5 in that order, so stat 1 comes fourth. The
// levels give each line a different value, which makes a swapped pair visible in the joined text.
// A level of 0 still gets its line.
TEST_F(UiManagerCounterTest, TheRowListsTheFiveStatBonuses) {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.StatLevel1 = 1;
    profile.StatLevel2 = 2;
    profile.StatLevel3 = 3;
    profile.StatLevel4 = 0;
    profile.StatLevel5 = 3;
    const std::vector<QueuedQuad> quads =
        Queued([&](fw::QuadBatch& b) { UiManager::Instance().DrawCounterRow(b, 344, 32); });
    const std::vector<std::int32_t> kinds = {0, 1, 2, 4, 6};
    ASSERT_EQ(quads.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Lines are 11 apart, so the fifth icon is at 32 + 44 = 76.
        EXPECT_EQ(quads[i].Destination(), IntRect(344, 32 + 11 * static_cast<std::int32_t>(i), 9, 9)) << i;
        EXPECT_EQ(quads[i].Source(), CounterIcon(kinds[i])) << i;
    }
    // Levels 2, 3, 4 and 1 are worth 5 each; level 3 of stat 5 shows 21.
    EXPECT_EQ(DrawnText(), "+10%+15%+0%-5%-21%");
}

TEST_F(UiManagerCounterTest, TheRunTimerTruncatesAndCapsTheMinutes) {
    PlayerProfile& profile = PlayerProfile::Instance();
    GameSettings::Instance().SetShowRunTimer(true);
    profile.GameMode = 0;
    struct Case {
        float time;
        std::string text;
    };
    // 59.9995 leaves 999.5 milliseconds, cut to 999, and 3725.25 is 62 * 60 + 5.25. The fractions
    // .25, .5 and .75 are exact in a float, so the expected milliseconds hold even at the large
    // times.
    const std::vector<Case> cases = {
        {59.9995f, "000:59:999"},    // milliseconds never carry into the next second
        {0.0f, "000:00:000"},
        {3725.25f, "062:05:250"},
        {60012.5f, "999:12:500"},    // 1000 minutes show 999, with the true seconds
        {120000.75f, "999:00:750"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        profile.RunTime = c.time;
        // Kept apart from RunTime so that reading the wrong field would show 000:01:000.
        profile.DisplayTimer = 1.0f;
        EXPECT_EQ(Timer(false), c.text);
    }
    // Centred on the template "000:00:000" (44 wide): x = trunc(240 - 46 / 2); each digit moves the
    // pen by its own width, each separator by its width + 1.
    profile.RunTime = 59.9995f;
    // The loop left the last case's glyphs behind, so the first time is drawn again for its
    // positions.
    Timer(false);
    ExpectGlyphsAt({217, 222, 227, 232, 235, 240, 245, 248, 253, 258}, 0.0f, PackedColor::White);
}

// The flag picks the field as well as the line: true reads DisplayTimer, 125.125 = 2 * 60 + 5.125,
// and false reads RunTime, 61.5 = 60 + 1.5.
TEST_F(UiManagerCounterTest, TheFullTimeShowsOneLineLower) {
    PlayerProfile& profile = PlayerProfile::Instance();
    GameSettings::Instance().SetShowRunTimer(true);
    profile.GameMode = 2;
    profile.RunTime = 61.5f;
    profile.DisplayTimer = 125.125f;
    EXPECT_EQ(Timer(true), "002:05:125");
    EXPECT_EQ(Glyphs()[0].y, 10.0f) << "a line of 40 text-layer pixels is 10 units";
    EXPECT_EQ(Timer(false), "001:01:500");
}

TEST_F(UiManagerCounterTest, NoTimerInModeOneOrWithTheOptionOff) {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.RunTime = 30.0f;
    profile.DisplayTimer = 30.0f;
    struct Case {
        std::int32_t mode;
        bool shown;
        bool drawn;
    };
    // The last case is the control: mode 4 draws once the option is on, so its empty result one
    // case earlier is due to the option alone.
    for (const Case c : {Case{1, true, false}, Case{0, false, false}, Case{4, false, false}, Case{4, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.shown);
        profile.GameMode = c.mode;
        GameSettings::Instance().SetShowRunTimer(c.shown);
        for (const bool fullTime : {false, true}) {
            EXPECT_EQ(Timer(fullTime).empty(), !c.drawn);
        }
    }
}

TEST_F(UiManagerCounterTest, TimesDrawDigitByDigit) {
    // Per-digit widths: a '1' moves the pen 3 units, other digits 5.
    UiManager::DrawPreciseTime(*font, 11, 1, 111, 0.0f, 7.0f, Alert);
    EXPECT_EQ(DrawnText(), "011:01:111");
    ExpectGlyphsAt({0, 5, 8, 11, 14, 19, 22, 25, 28, 31}, 7.0f, Alert);
    // Without this the second time would be appended to the first in DrawnText.
    DrawCommandList::Instance().Clear();
    UiManager::DrawPreciseTime(*font, 4000, 5, 7, 0.0f, 0.0f, Alert);
    EXPECT_EQ(DrawnText(), "999:05:007");
}

TEST_F(UiManagerCounterTest, MinutesAndSecondsCapAtNineHundredNinetyNine) {
    struct Case {
        std::int32_t seconds;
        std::string text;
    };
    // 60000 seconds are 1000 minutes, capped to 999 while the seconds still come from the
    // remainder: 61234 = 1020 * 60 + 34 reads 999:34. That is why 59999 and 60059 show the same
    // text.
    for (const Case& c : {Case{0, "000:00"}, Case{59, "000:59"}, Case{3725, "062:05"}, Case{59999, "999:59"},
                          Case{60000, "999:00"}, Case{60059, "999:59"}, Case{61234, "999:34"}}) {
        SCOPED_TRACE(c.seconds);
        DrawCommandList::Instance().Clear();
        UiManager::DrawMinutesSeconds(*font, c.seconds, 10.0f, 20.0f, PackedColor::White);
        EXPECT_EQ(DrawnText(), c.text);
    }
    DrawCommandList::Instance().Clear();
    // 71 seconds read 001:11; after the '1' at 20 the separator sits at 23, and its 2 + 1 units
    // put the next digit at 26.
    UiManager::DrawMinutesSeconds(*font, 71, 10.0f, 20.0f, PackedColor::White);
    ExpectGlyphsAt({10, 15, 20, 23, 26, 29}, 20.0f, PackedColor::White);
}

}  // namespace
}  // namespace game::interfacetest
