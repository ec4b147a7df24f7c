/*
 * Draws single HUD parts, or the whole HUD, and compares the queued quads with the expected
 * source, destination and colour. Helpers such as Bar, Counter and Pips wrap one draw call each,
 * and the tests then pick parts out by the atlas rectangle they are cut from. Draws also change
 * state in the UiManager, such as the shown health, the digit frames and the pip frames, so the
 * order of draws and UpdateHud calls within a test matters. The amounts shown come partly from
 * arguments and partly from the shared profile. Positions are in units of a 480 by 270 screen.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/world/Player.h"
#include "tests/game/interface/HudDrawFixture.h"
#include "tests/support/game/ItemWeapons.h"

namespace game::interfacetest {
namespace {

using fw::IntRect;
using fw::PackedColor;
using testsupport::QueuedQuad;

PackedColor Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return PackedColor::FromRgbaBytes(r, g, b, 255); }

// One-texel sources that are stretched into solid areas. The health fill, the screen's frame bars
// and the gauge's threshold mark are all cut from Fill, so tests tell them apart by colour or
// destination.
const IntRect Fill(1957, 100, 1, 1);
const IntRect Plate(387, 20, 1, 1);
const PackedColor Dark = Rgb(31, 24, 51);

// ---- Health bar ----

class HealthBarTest : public HudDrawTest {
protected:
    // The bar is drawn at (9, 8), and the destinations below build on that: the fill starts at 9 +
    // 6 = 15 and 8 + 5 = 13.
    std::vector<QueuedQuad> Bar(std::int32_t health, std::int32_t maximum) {
        return Queued([&](fw::QuadBatch& b) { ui.DrawHealthBar(b, HudSheet(), 9, 8, health, maximum); });
    }
};

TEST_F(HealthBarTest, FillColourFollowsTheHealthBandAndTheNumbersShowTwoDigitsEach) {
    struct Case {
        std::int32_t health;
        std::int32_t maximum;
        PackedColor fill;
        std::int32_t width;
        std::vector<std::int32_t> glyphs;
    };
    // A full bar is 47 units wide and the share is cut to whole units: 3 x 47 / 7 = 20.1 gives 20,
    // and 12 x 47 / 20 = 28.2 gives 28. The colour goes by the share, not the amount. Glyph 10 is
    // the slash between the two digits of health and the two of the maximum.
    const Case cases[] = {
        {3, 7, Rgb(201, 46, 56), 20, {0, 3, 10, 0, 7}},
        {4, 7, Rgb(222, 106, 56), 26, {0, 4, 10, 0, 7}},
        {7, 7, Rgb(255, 173, 59), 47, {0, 7, 10, 0, 7}},
        {0, 20, Rgb(201, 46, 56), 0, {0, 0, 10, 2, 0}},
        {12, 20, Rgb(255, 173, 59), 28, {1, 2, 10, 2, 0}},
        // Without a maximum there is no bar; digits past the table are clamped.
        {5, 0, Rgb(222, 106, 56), 0, {0, 5, 10, 0, 0}},
    };
    for (const Case& c : cases) {
        // Set to the value about to be drawn, so the draw sees no change of health and plays no
        // hit.
        ui.Hud.ShownHealth = c.health;
        const std::vector<QueuedQuad> quads = Bar(c.health, c.maximum);
        const std::string name = std::to_string(c.health) + "/" + std::to_string(c.maximum);
        const std::vector<QueuedQuad> fills = From(quads, Fill);
        if (c.width > 0) {
            ASSERT_EQ(fills.size(), 1u) << name;
            EXPECT_EQ(fills[0].Destination(), IntRect(15, 13, c.width, 7)) << name;
            EXPECT_EQ(fills[0].Colour, c.fill) << name;
        } else {
            EXPECT_TRUE(fills.empty()) << name;
        }
        // The heart's overlay takes the fill colour.
        const auto overlay = From(quads, ui.Health.HeartIconRects[1][0]);
        ASSERT_EQ(overlay.size(), 1u) << name;
        EXPECT_EQ(overlay[0].Colour, c.fill) << name;

        std::vector<IntRect> expected;
        std::vector<IntRect> drawn;
        for (const QueuedQuad& q : quads) {
            // Picks out the digits: white leaves out the dark outlines, and x = 20 is where the
            // first digit stands.
            if (q.Colour == PackedColor::White && q.Destination().Y == 8 && q.Destination().X >= 20) {
                drawn.push_back(q.Source());
            }
        }
        for (const std::int32_t g : c.glyphs) {
            expected.push_back(ui.Health.HealthDigitRects[static_cast<std::size_t>(g)]);
        }
        EXPECT_EQ(drawn, expected) << name;
    }
}

TEST_F(HealthBarTest, DigitsStepByTheirWidthsWithOutlinesUnderneathAndPipsInTheTray) {
    ui.Hud.ShownHealth = 7;
    profile().GuardPoints = 2;
    const std::vector<QueuedQuad> quads = Bar(7, 7);
    std::vector<std::int32_t> digitXs;
    for (const IntRect& glyph :
         {ui.Health.HealthDigitRects[0], ui.Health.HealthDigitRects[7], ui.Health.HealthDigitRects[10]}) {
        for (const QueuedQuad& q : From(quads, glyph)) {
            digitXs.push_back(q.Destination().X);
        }
    }
    // The positions were collected glyph by glyph, so sorting brings them back into reading order.
    std::sort(digitXs.begin(), digitXs.end());
    // 0 and 7 of the health, the slash (one extra unit after it), 0 and 7 of the maximum.
    EXPECT_EQ(digitXs, (std::vector<std::int32_t>{20, 27, 34, 43, 50}));
    const auto outlines = From(quads, ui.Health.HealthDigitOutlineRects[10]);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].Colour, Dark);
    // The tray starts at x = 26. The two pips, one for each guard point, start one unit inside it
    // and stand seven apart: 27 and 34.
    EXPECT_EQ(Destinations(From(quads, ui.Health.HealthPipRects[0])), (std::vector<IntRect>{IntRect(26, 18, 22, 8)}));
    EXPECT_EQ(Destinations(From(quads, ui.Health.HealthPipRects[1])),
              (std::vector<IntRect>{IntRect(27, 19, 6, 6), IntRect(34, 19, 6, 6)}));
}

TEST_F(HealthBarTest, TwoHitsHalfASecondApartBreakOffOneChunkASecondAfterTheSecond) {
    profile().MaxHealth = 7;
    profile().Health = 7;
    ui.Hud.ShownHealth = 7;
    // UpdateHud takes no health argument, so the profile is kept equal to the value drawn.
    const auto hitAt = [&](std::int32_t health) {
        profile().Health = health;
        return Bar(health, 7);
    };

    std::vector<QueuedQuad> quads = hitAt(5);
    // The hit: the bar jolts up a unit with a white fill, the loss waits in the loss colour.
    const std::vector<QueuedQuad> fills = From(quads, Fill);
    // Health 5 of 7 leaves 5 x 47 / 7 = 33 whole units. The loss takes the remaining 14 and starts
    // at 15 + 33 = 48.
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].Destination(), IntRect(15, 12, 33, 7));
    EXPECT_EQ(fills[0].Colour, PackedColor::White);
    EXPECT_EQ(fills[1].Destination(), IntRect(48, 12, 14, 7));
    EXPECT_EQ(fills[1].Colour, Rgb(201, 46, 56));
    EXPECT_EQ(From(quads, ui.Health.HealthFrameRects[2]).size(), 1u) << "the hit frame";
    EXPECT_EQ(ui.Hud.HeartFrame, 1);

    // The first hit is at 0 s and the second at 0.5 s. At 1.0 s nothing has broken off yet; the
    // chunk appears at 1.5 s, one second after the second hit.
    ui.UpdateHud(0.5f);
    hitAt(3);
    ui.UpdateHud(0.5f);
    Bar(3, 7);
    EXPECT_EQ(ui.Health.HealthLossChunks[0].Frame, -1) << "the second hit restarted the delay";
    ui.UpdateHud(0.5f);
    // Health 3 of 7 leaves 20 units of bar, so the chunk starts 20 into it, at 15 + 20 = 35 on
    // screen, and spans the lost 47 - 20 = 27.
    const HealthLossChunk& chunk = ui.Health.HealthLossChunks[0];
    EXPECT_EQ(chunk.Frame, 0);
    EXPECT_EQ(chunk.ScreenX, 35);
    EXPECT_EQ(chunk.BarStart, 20);
    EXPECT_EQ(chunk.BarWidth, 27) << "both losses in one chunk";
    EXPECT_EQ(ui.Health.HealthLossChunks[1].Frame, -1);

    quads = Bar(3, 7);
    // Both pieces are cut 20 units into their frame, where the chunk starts in the bar. Piece 1 is
    // drawn one unit wider than the 27 of the fill, piece 0.
    const auto& pieces = ui.Health.HealthLossChunkFrames[0];
    EXPECT_EQ(Destinations(From(quads, IntRect(pieces[1].X + 20, pieces[1].Y, 28, 10))),
              (std::vector<IntRect>{IntRect(35, 14, 28, 10)}));
    const auto chunkFill = From(quads, IntRect(pieces[0].X + 20, pieces[0].Y, 27, 10));
    ASSERT_EQ(chunkFill.size(), 1u);
    EXPECT_EQ(chunkFill[0].Colour, Rgb(133, 45, 102)) << "the loss colour of band 2";
}

// ---- Currency counters ----

class CurrencyCounterTest : public HudDrawTest {
protected:
    // Counter 0 shows BonusCurrency and counter 1 UpgradePoints. The 12 is a margin from the right
    // edge, so the pieces are laid out leftwards from 480 - 12.
    std::vector<QueuedQuad> Counter(std::int32_t counter, bool panel = false, std::int32_t frame = 0) {
        return Queued([&](fw::QuadBatch& b) { ui.DrawCurrencyCounter(b, HudSheet(), 12, 233, counter, frame, panel); });
    }
    // Row 0 has the dimmed leading zeros and row 1 the plain digits. The transfer test expects row
    // 2 while an amount is moving and row 3 for a bumped digit.
    static const FrameStrip& DigitRow(std::int32_t row) {
        return SpriteAtlasCatalog::Instance().GetCounterDigitRects()[static_cast<std::size_t>(row)];
    }
};

TEST_F(CurrencyCounterTest, ShowsFiveDigitsWithDimmedLeadingZeros) {
    struct Case {
        std::int32_t banked;
        std::vector<std::pair<std::int32_t, std::int32_t>> rowDigit;  // units first
    };
    // The units digit stays lit even when the amount is 0; only the places to the left of the
    // number are dimmed.
    const Case cases[] = {
        {0, {{1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {123, {{1, 3}, {1, 2}, {1, 1}, {0, 0}, {0, 0}}},
        {99999, {{1, 9}, {1, 9}, {1, 9}, {1, 9}, {1, 9}}},
    };
    for (const Case& c : cases) {
        profile().BonusCurrency = c.banked;
        const std::vector<QueuedQuad> quads = Counter(0);
        // One icon and five digits, queued in that order with the units digit first.
        ASSERT_EQ(quads.size(), 6u) << c.banked;
        const IntRect icon = SpriteAtlasCatalog::Instance().GetCurrencyIconRects()[0];
        EXPECT_EQ(quads[0].Source(), icon);
        EXPECT_EQ(quads[0].Destination(), IntRect(480 - 12 - icon.Width + 1, 232, icon.Width, icon.Height));
        // Walks left from the icon. Each digit takes up its own width and a gap of one unit, which
        // is why x is lowered before the comparison.
        std::int32_t x = 480 - 12 - icon.Width;
        for (std::size_t k = 0; k < 5; ++k) {
            const auto [row, digit] = c.rowDigit[k];
            const IntRect glyph = DigitRow(row)[static_cast<std::size_t>(digit)];
            x -= 1 + glyph.Width;
            EXPECT_EQ(quads[k + 1].Source(), glyph) << c.banked << " position " << k;
            EXPECT_EQ(quads[k + 1].Destination(), IntRect(x, 233, glyph.Width, glyph.Height)) << c.banked << " " << k;
        }
    }
}

TEST_F(CurrencyCounterTest, PendingAmountShowsItsSignLeftOfTheCounter) {
    profile().BonusCurrency = 40;
    profile().Currency = -25;
    std::vector<QueuedQuad> quads = Counter(0);
    // After the six quads of the counter come the units digit 5, the tens digit 2 and the sign.
    // Small glyph 11 is the minus and 10 the plus.
    ASSERT_EQ(quads.size(), 9u);
    const auto& small = ui.Currency.SmallDigitRects[0];
    // quads[5] is the counter's leftmost digit. The pending amount overlaps it by 3 units and runs
    // left from there without gaps.
    const std::int32_t left = quads[5].Destination().X;
    EXPECT_EQ(Sources({quads[6], quads[7], quads[8]}), (std::vector<IntRect>{small[5], small[2], small[11]}));
    EXPECT_EQ(quads[6].Destination(), IntRect(left + 3 - small[5].Width, 230, small[5].Width, small[5].Height));
    EXPECT_EQ(quads[8].Destination().X, left + 3 - small[5].Width - small[2].Width - small[11].Width);

    profile().Currency = 30;
    quads = Counter(0);
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(quads[8].Source(), small[10]) << "plus";
    profile().Currency = 0;
    EXPECT_EQ(Counter(0).size(), 6u) << "nothing pending, nothing shown";
}

TEST_F(CurrencyCounterTest, TransferBumpsReachedDigitsOnlyOfTheCounterThatChanged) {
    profile().BonusCurrency = 1000;
    profile().UpgradePoints = 1150;
    // Only the second counter has a gain: 150 on top of 1000, which matches the 1150 in the
    // profile. Counter 0 therefore has to stay still although the banking timer is running.
    ui.Hud.FirstBankingGain = 0;
    ui.Hud.SecondBankingGain = 150;
    ui.Hud.SecondBankingBase = 1000;
    ui.Hud.BankingTimer = 0.3f;  // second half: the marker has reached the units

    EXPECT_EQ(Counter(0).size(), 6u) << "the first counter neither bumps nor sparkles";
    EXPECT_EQ(ui.Currency.CurrencyDigitFrames[0], (std::array<std::int32_t, 5>{}));

    const std::vector<QueuedQuad> quads = Counter(1);
    EXPECT_EQ(ui.Currency.CurrencyDigitFrames[1][0], 1);
    EXPECT_EQ(ui.Currency.CurrencyBumpDigit[1], -1);
    // The bumped units digit comes from row 3, two units lower.
    EXPECT_EQ(quads[1].Source(), DigitRow(3)[0]);
    EXPECT_EQ(quads[1].Destination().Y, 235);
    // Three positions changed; the one reached keeps no sparkle.
    const auto& sparkles = ui.Currency.CurrencySparkleRects[1];
    // Any of the counter's sparkle frames counts, so the result does not depend on which one is
    // showing.
    std::size_t sparkleCount = 0;
    for (const QueuedQuad& q : quads) {
        sparkleCount += std::count(sparkles.begin(), sparkles.end(), q.Source());
    }
    EXPECT_EQ(sparkleCount, 2u);

    // First half: the amount moves across with sparkles over the changing digits, and no bump.
    UiManager first(SpriteAtlasCatalog::Instance());
    first.Hud.SecondBankingGain = 150;
    first.Hud.SecondBankingBase = 1000;
    first.Hud.BankingTimer = 0.75f;
    const std::vector<QueuedQuad> moving =
        Queued([&](fw::QuadBatch& b) { first.DrawCurrencyCounter(b, HudSheet(), 12, 233, 1, 0, false); });
    // At 0.75 half of the gain of 150 has crossed, so the counter reads 1075 and its units digit
    // is 5.
    EXPECT_EQ(moving[1].Source(), DigitRow(2)[5]) << "1000 + 75 shown";
    EXPECT_EQ(first.Currency.CurrencyDigitFrames[1][0], 0);
}

TEST_F(CurrencyCounterTest, PanelStyleUsesThePanelPiecesAndOverlappingSteps) {
    profile().UpgradePoints = 7;
    const std::vector<QueuedQuad> quads = Counter(1, true);
    ASSERT_EQ(quads.size(), 6u);
    const IntRect icon = ui.Currency.AltCurrencyIconRect;
    // The panel layout is measured from 476 instead of 480. The units digit ends at 476 - 12 -
    // icon width + 1, two units left of the icon.
    EXPECT_EQ(quads[0].Destination(), IntRect(476 - 12 - icon.Width + 3, 233, icon.Width, icon.Height));
    const auto& panelDigits = SpriteAtlasCatalog::Instance().GetPanelCounterDigitRects();
    EXPECT_EQ(quads[1].Source(), panelDigits[2][7]);
    EXPECT_EQ(quads[1].Destination().X, 476 - 12 - icon.Width + 1 - panelDigits[2][7].Width);
}

TEST_F(CurrencyCounterTest, ShortBankingStylesTheFirstCounterAndTheGuideHidesThemEarly) {
    profile().BonusCurrency = 5;
    const auto& icons = SpriteAtlasCatalog::Instance().GetCurrencyIconRects();
    // The icon index rises with the frame while the digit row falls: frame 7 uses icon 2 and row
    // 4, frame 9 uses icon 4 and row 2.
    for (const std::int32_t frame : {7, 8, 9}) {
        const std::vector<QueuedQuad> quads = Counter(0, false, frame);
        EXPECT_EQ(quads[0].Source().Width, icons[static_cast<std::size_t>(frame - 5)].Width);
        EXPECT_EQ(quads[0].Source(), icons[static_cast<std::size_t>(frame - 5)]) << frame;
        EXPECT_EQ(quads[1].Source(), DigitRow(11 - frame)[5]) << frame;
    }
    // In game mode 4 the guide's state decides: at 27 nothing is queued, at 28 the whole counter
    // is back.
    profile().GameMode = 4;
    GuidePresenter::ResetForTests(27);
    EXPECT_TRUE(Counter(0).empty());
    GuidePresenter::ResetForTests(28);
    EXPECT_EQ(Counter(0).size(), 6u);
}

// ---- Level pips, item box, slots, meter and gauge ----

class WeaponDisplayTest : public HudDrawTest {
protected:
    // DrawLevelPips queues more than the pips. The slots, the item box and the percent meter come
    // out of the same call, so their tests use this helper too.
    std::vector<QueuedQuad> Pips(std::int32_t baseY, std::int32_t level) {
        return Queued([&](fw::QuadBatch& b) { ui.DrawLevelPips(b, HudSheet(), baseY, level); });
    }
};

TEST_F(WeaponDisplayTest, PipStyleKeepsTheColumnNearItsHeightAndTheTopPipShowsFrameTwo) {
    ui.Hud.LevelPipCount = 26;
    // Equal to the level drawn, so the draw sees no level change.
    ui.Hud.ShownLevel = 26;
    std::int32_t height = 0;
    const std::vector<QueuedQuad> quads =
        Queued([&](fw::QuadBatch& b) { height = ui.DrawLevelPips(b, HudSheet(), 108, 26); });
    // (10 - 6) x 26 = 104 is the nearest to 110.
    const auto& style = ui.Level.LevelPipRects[13];
    EXPECT_EQ(height, 104);
    // The pips are queued before the other parts, so the first 26 quads are theirs, from the
    // bottom up.
    ASSERT_GE(quads.size(), 26u);
    // The lowest pip is at y = 108 + 116 - 10 = 214 and each next one 4 higher, which puts the
    // 26th at 214 - 100 = 114. The height of 10 with a step of 4 makes them overlap.
    for (std::int32_t i = 0; i < 26; ++i) {
        const std::int32_t frame = i == 25 ? 2 : 1;
        EXPECT_EQ(quads[static_cast<std::size_t>(i)].Source(), style[static_cast<std::size_t>(frame)]) << i;
        EXPECT_EQ(quads[static_cast<std::size_t>(i)].Destination(), IntRect(10, 108 + 116 - 10 - i * 4, 14, 10)) << i;
    }
    EXPECT_EQ(ui.Hud.ShownLevel, 26);

    // A special level entry turns a filled pip into the last frame; the filled top pip under a
    // spent one shows frame 1.
    UiManager other(SpriteAtlasCatalog::Instance());
    // Three pips at level 2: pip 0 has the special entry, pip 1 is the top filled one and pip 2 is
    // spent at frame 3. The expected sources are frames 8, 1 and 3 in that order.
    other.Hud.LevelPipCount = 3;
    other.Hud.ShownLevel = 2;
    other.Level.LevelPipFrames[2] = 3;
    profile().LevelEntries.assign(26, 0);
    profile().LevelEntries[0] = 1;
    const std::vector<QueuedQuad> three = Queued([&](fw::QuadBatch& b) { other.DrawLevelPips(b, HudSheet(), 108, 2); });
    // (43 - 6) x 3 = 111 is the nearest to 110: style 2.
    const auto& style2 = other.Level.LevelPipRects[2];
    EXPECT_EQ(Sources({three[0], three[1], three[2]}), (std::vector<IntRect>{style2[8], style2[1], style2[3]}));
}

TEST_F(WeaponDisplayTest, LevelChangesMarkSpentPipsOrStartTheFill) {
    ui.Hud.LevelPipCount = 6;
    ui.Hud.ShownLevel = 5;
    Pips(108, 2);
    // The drop from 5 to 2 marks the pips at indexes 2, 3 and 4 with frame 3. Index 5 was not
    // filled before and stays at 0.
    EXPECT_EQ(std::vector<std::int32_t>(ui.Level.LevelPipFrames.begin(), ui.Level.LevelPipFrames.begin() + 6),
              (std::vector<std::int32_t>{0, 0, 3, 3, 3, 0}));
    EXPECT_EQ(ui.Hud.ShownLevel, 2);
    // The draw before left the shown level at 2, so 6 counts as a rise.
    Pips(108, 6);
    EXPECT_FLOAT_EQ(ui.Hud.LevelFillTimer, 0.3f) << "a higher level plays the fill";
}

TEST_F(WeaponDisplayTest, SlotsShowTheirPulseAndHighlight) {
    profile().SlotId0 = 4;
    profile().SlotId1 = 0;
    profile().SlotId2 = 2;
    // The slots are put into three different states: slot 0 highlighted, slot 1 empty and at rest,
    // slot 2 in frame 2 of its pulse.
    ui.Level.SlotPulses[2].Frame = 2;
    ui.Hud.HighlightedSlot = 0;
    const std::vector<QueuedQuad> quads = Pips(108, 0);
    const auto& catalog = SpriteAtlasCatalog::Instance();
    const auto& icons = catalog.GetMapIconRows();
    const auto& rings = catalog.GetMapIcons();
    const auto& palette = catalog.GetObjectColours();
    // Each slot: its icon, then its ring at the same place.
    std::vector<QueuedQuad> slots;
    // The slot icons and rings are cut from the object sheet, which separates them from the pips
    // and the box on the HUD sheet.
    for (const QueuedQuad& q : quads) {
        if (q.Texture == Sheet(ObjectSheet)) {
            slots.push_back(q);
        }
    }
    ASSERT_EQ(slots.size(), 6u);
    // The slot's id picks the icon row, so the empty slot uses row 0. The second index is 0 for
    // the highlighted slot, 2 for the one at rest and 1 for the pulsing one.
    EXPECT_EQ(Sources(slots),
              (std::vector<IntRect>{icons[4][0], rings[1], icons[0][2], rings[2], icons[2][1], rings[2]}));
    EXPECT_EQ(slots[0].Destination().X, 4);
    EXPECT_EQ(slots[0].Destination().Y, 108 + 126);
    EXPECT_EQ(slots[2].Destination(), IntRect(15, 108 + 137, 21, 21));
    EXPECT_EQ(slots[1].Colour, PackedColor::White) << "highlighted";
    EXPECT_EQ(slots[3].Colour, palette[6]) << "an empty slot at rest";
    EXPECT_EQ(slots[5].Colour, palette[3]) << "pulse frame 2";
}

TEST_F(WeaponDisplayTest, ItemBoxShowsTheChargeFromTheBottomAndTheItemIcon) {
    testsupport::LoadItemWeapons({6, 2, 2.0f});
    Player player(40.0f, 50.0f);
    // DrawLevelPips has no player argument, so the equipped item has to reach it through the
    // floor.
    Floor::Instance().SetPlayer(&player);
    player.EquipItem(3, true, false);
    const IntRect fill = ui.Level.ItemBoxRects[1];
    const auto& icons = SpriteAtlasCatalog::Instance().GetObjectFramesB();
    const IntRect icon = icons[static_cast<std::size_t>(player.ItemIndex() + 52)][1][0];
    const std::vector<QueuedQuad> quads = Pips(108, 0);
    // The bottom rows of the 25x25 fill, as many as the charge's share.
    const std::int32_t rows = static_cast<std::int32_t>(25.0f * player.ItemChargeFraction());
    // Compares only the column and the width, so a fill of any height would be counted.
    const auto charged = std::count_if(quads.begin(), quads.end(), [&](const QueuedQuad& q) {
        return q.Source().X == fill.X && q.Source().Width == fill.Width;
    });
    if (rows == 0) {
        EXPECT_EQ(charged, 0) << "no charge, no fill";
    } else {
        EXPECT_EQ(Destinations(From(quads, IntRect(fill.X, fill.Y + 25 - rows, 25, rows))),
                  (std::vector<IntRect>{IntRect(13, 108 + 110 + 25 - rows, 25, rows)}));
    }
    EXPECT_EQ(Destinations(From(quads, icon)), (std::vector<IntRect>{IntRect(10, 215, icon.Width, icon.Height)}));
    Floor::Instance().SetPlayer(nullptr);
    testsupport::ClearItemWeapons();
}

TEST_F(WeaponDisplayTest, PercentMeterFlashesOnceWhenItCrossesAHundredAndOnlyInControllerPlay) {
    profile().UnlockedOptions = profile().EnabledOptions = 1u << 7;
    const auto& meter = SpriteAtlasCatalog::Instance().GetPercentMeterRects();
    UseTouch();
    profile().SpecialMeter = 50.0f;
    EXPECT_TRUE(From(Pips(108, 0), meter[0]).empty()) << "no meter in touch play";
    // The meter reaches a hundred while touch is in use and the flash frame stays 0, so the
    // crossing is still new when the controller takes over.
    profile().SpecialMeter = 100.0f;
    Pips(108, 0);
    EXPECT_EQ(ui.Hud.MeterFlashFrame, 0) << "not tracked in touch play";

    UsePad();
    std::vector<QueuedQuad> quads = Pips(108, 0);
    EXPECT_EQ(ui.Hud.MeterFlashFrame, 2) << "the crossing seen on the first controller frame";
    EXPECT_EQ(Destinations(From(quads, meter[2])),
              (std::vector<IntRect>{IntRect(37, 187, meter[0].Width, meter[0].Height)}));

    profile().SpecialMeter = 0.0f;
    quads = Pips(108, 0);
    // An empty meter keeps the bottom row of its fill. It is cut from the last source row and
    // drawn at the matching height, 187 + height - 1.
    const IntRect fill = meter[1];
    EXPECT_EQ(Destinations(From(quads, IntRect(fill.X, fill.Y + fill.Height - 1, meter[0].Width, 1))),
              (std::vector<IntRect>{IntRect(37, 187 + fill.Height - 1, meter[0].Width, 1)}))
        << "an empty meter shows one row";
}

class GaugeTest : public HudDrawTest {
protected:
    // Runs even when an ASSERT ends a test early, so the loaded item weapons do not reach the next
    // test.
    void TearDown() override {
        testsupport::ClearItemWeapons();
        HudDrawTest::TearDown();
    }
    // The gauge frame's top cap as the HUD draws it.
    std::optional<IntRect> TopCap() {
        // GaugeCapRects is indexed by form, kind and piece. Form 0 is the normal one and 1 the
        // wide one; kind 3 is the frame; piece 2 is the top cap. When no such quad is found, no
        // gauge was drawn and the result is empty.
        const auto floor = FloorWith(std::nullopt);
        const auto caps = From(Hud(*floor), ui.Level.GaugeCapRects[0][3][2]);
        return caps.empty() ? std::nullopt : std::optional<IntRect>(caps[0].Destination());
    }
};

TEST_F(GaugeTest, LengthGrowsWithTheCapacityInBothLayouts) {
    testsupport::LoadItemWeapons({6, 2, 2.0f});
    struct Case {
        bool touch;
        float capacity;
        std::int32_t length;
    };
    // Half the capacity gives half the length, cut to whole units: 155 to 77 and 103 to 51. The
    // foot stays at baseY + 107, so a longer gauge grows upwards; with a controller at capacity 2
    // the cap is at 108 + 107 - 155 = 60.
    for (const Case& c : {Case{false, 2.0f, 155}, Case{false, 1.0f, 77}, Case{true, 2.0f, 103}, Case{true, 1.0f, 51}}) {
        if (c.touch) {
            UseTouch();
        } else {
            UsePad();
        }
        ui.Hud.GaugeCapacity = c.capacity;
        const std::int32_t baseY = c.touch ? 63 : 108;
        const std::optional<IntRect> cap = TopCap();
        ASSERT_TRUE(cap.has_value()) << c.capacity;
        EXPECT_EQ(cap->Y, baseY + 107 - c.length) << c.touch << " " << c.capacity;
    }
    ui.Hud.GaugeCapacity = 0.0f;
    EXPECT_FALSE(TopCap().has_value()) << "no capacity: no gauge";
}

TEST_F(GaugeTest, FillSegmentAndThresholdMark) {
    // After the sheet come the top at 20 and the length of 100, then the fill, the threshold, the
    // gain and the held part; the frame is last.
    std::vector<QueuedQuad> quads =
        Queued([&](fw::QuadBatch& b) { ui.DrawGauge(b, HudSheet(), 20, 100, 1.0f, 1.0f, 0.0f, 0.0f, 3, 0); });
    const auto& full = ui.Level.GaugeCapRects[0][0];
    EXPECT_EQ(Destinations(From(quads, full[2])), (std::vector<IntRect>{IntRect(24, 20, 4, 4)}))
        << "a full gauge's top cap";
    EXPECT_TRUE(From(quads, Fill).empty()) << "no threshold mark at 1";

    quads = Queued([&](fw::QuadBatch& b) { ui.DrawGauge(b, HudSheet(), 20, 100, 0.5f, 0.25f, 0.0f, 0.0f, 3, 0); });
    const auto& part = ui.Level.GaugeCapRects[0][1];
    // A fill of 0.5 has its top at 20 + 50 = 70. The body runs 48 units down to 118, two short of
    // the foot at 120, and the tick lies on its top edge.
    EXPECT_EQ(Destinations(From(quads, part[1])), (std::vector<IntRect>{IntRect(24, 70, 4, 48)}));
    EXPECT_EQ(Destinations(From(quads, ui.Level.GaugeTickRects[0])), (std::vector<IntRect>{IntRect(24, 70, 4, 3)}));
    const std::vector<QueuedQuad> mark = From(quads, Fill);
    // The mark is made of five quads, each one unit wide and one unit higher than its left
    // neighbour. It starts at y = 94, which is 25 units up for a threshold of 0.25, and ends at
    // 90.
    ASSERT_EQ(mark.size(), 5u);
    EXPECT_EQ(mark[0].Destination(), IntRect(23, 20 + 100 - 1 - 25, 1, 2));
    EXPECT_EQ(mark[4].Destination(), IntRect(27, 20 + 100 - 1 - 25 - 4, 1, 2));
    EXPECT_EQ(mark[0].Colour, Rgb(222, 106, 56));

    // Nothing at all for a gauge of no length.
    EXPECT_TRUE(
        Queued([&](fw::QuadBatch& b) { ui.DrawGauge(b, HudSheet(), 20, 0, 1.0f, 0.0f, 0.0f, 0.0f, 3, 0); }).empty());
}

TEST_F(GaugeTest, ItemValueFramesWidenLiftAndHideTheFill) {
    // The helper takes ease before gain, while the draw takes gain first. The threshold stays at
    // 1, where no mark is drawn.
    const auto gauge = [&](float fill, float ease, float gain, std::int32_t frame) {
        return Queued(
            [&](fw::QuadBatch& b) { ui.DrawGauge(b, HudSheet(), 20, 100, fill, 1.0f, gain, ease, 4, frame); });
    };
    const auto& caps = ui.Level.GaugeCapRects;
    const IntRect solid = ui.Shared.SolidPixelRect;

    // Frame 2: the wide form (two units longer, one higher, set 1) with the gain markers over the top.
    std::vector<QueuedQuad> quads = gauge(0.5f, 0.0f, 0.1f, 2);
    // The wide form has its top at 19 and a length of 102, so a fill of 0.5 starts at 19 + 51 =
    // 70, the same row as in the normal form. It is one unit wider on each side.
    EXPECT_EQ(Destinations(From(quads, caps[1][1][1])), (std::vector<IntRect>{IntRect(23, 70, 6, 47)}));
    EXPECT_EQ(Destinations(From(quads, ui.Level.GaugeTickRects[1])), (std::vector<IntRect>{IntRect(23, 70, 6, 5)}));
    // There is one marker for each row. A gain of 0.1 is 10 whole units of 102, so the markers run
    // from 69 to 80, twelve in all.
    const std::vector<IntRect> markers = Destinations(From(quads, ui.Level.GaugeMarkerRects[1]));
    ASSERT_EQ(markers.size(), 12u) << "from one above the top to ten below";
    EXPECT_EQ(markers.front(), IntRect(23, 69, 5, 5));
    EXPECT_EQ(markers.back(), IntRect(23, 80, 5, 5));

    // Frame 7: a plain white column in place of the fill.
    quads = gauge(0.5f, 0.0f, 0.0f, 7);
    EXPECT_EQ(Destinations(From(quads, solid)), (std::vector<IntRect>{IntRect(25, 21, 1, 48)}));
    EXPECT_TRUE(From(quads, caps[0][1][1]).empty());

    // Frame 6: the frame alone.
    quads = gauge(0.5f, 1.0f, 0.0f, 6);
    EXPECT_TRUE(From(quads, caps[0][0][1]).empty());
    EXPECT_TRUE(From(quads, caps[0][1][1]).empty());
    EXPECT_EQ(From(quads, caps[0][3][1]).size(), 1u);

    // Frame 5: the fill includes what is held, and the held part is drawn again in the frame's pieces.
    quads = gauge(0.5f, 0.5f, 0.0f, 5);
    EXPECT_EQ(Destinations(From(quads, caps[0][0][2])), (std::vector<IntRect>{IntRect(24, 20, 4, 4)}));
    EXPECT_EQ(Destinations(From(quads, caps[0][3][1])),
              (std::vector<IntRect>{IntRect(24, 22, 4, 96), IntRect(24, 70, 4, 48)}));
    EXPECT_EQ(Destinations(From(quads, ui.Level.GaugeTickRects[2])), (std::vector<IntRect>{IntRect(24, 70, 4, 3)}));

    // Frame 3 lifts the whole gauge a unit.
    quads = gauge(0.5f, 0.0f, 0.0f, 3);
    EXPECT_EQ(Destinations(From(quads, caps[0][3][2])), (std::vector<IntRect>{IntRect(24, 19, 4, 4)}));
}

// ---- The whole HUD ----

TEST_F(HudDrawTest, FrameBarsDependOnTheRoomAndRecovery) {
    struct Case {
        std::optional<std::int32_t> kind;
        bool topBar;
    };
    // A cell without a room and a room of kind 3 get no top bar. The side bars and the bottom bar
    // are expected in each case.
    for (const Case& c : {Case{std::nullopt, false}, Case{3, false}, Case{0, true}, Case{5, true}}) {
        const auto floor = FloorWith(c.kind);
        const std::vector<IntRect> bars = Destinations(From(Hud(*floor), Fill));
        const auto has = [&](const IntRect& r) { return std::find(bars.begin(), bars.end(), r) != bars.end(); };
        EXPECT_TRUE(has(IntRect(0, 0, 72, 270)));
        EXPECT_TRUE(has(IntRect(408, 0, 72, 270)));
        EXPECT_TRUE(has(IntRect(0, 255, 480, 15)));
        EXPECT_EQ(has(IntRect(0, 0, 480, 15)), c.topBar) << (c.kind ? *c.kind : -1);
    }
}

TEST_F(HudDrawTest, RecoveringPlayerHidesTheBarsAndShowsTheRecoveryBox) {
    Player player(100.0f, 100.0f);
    player.superHitsLeft = 3;
    const auto floor = FloorWith(0);
    const std::vector<QueuedQuad> quads = Hud(*floor, &player);
    EXPECT_TRUE(From(quads, Fill).size() <= 2u) << "only the health bar's fill";
    // The health fill and the frame bars share a source rectangle, so the absence of the bars is
    // checked by their colour.
    for (const QueuedQuad& q : From(quads, Fill)) {
        EXPECT_NE(q.Colour, Dark);
    }
    // The count changed: change frame 1 shows one more step (4 x 4 units).
    const auto& bars = SpriteAtlasCatalog::Instance().GetHudBarFrames();
    // The count of 3 plus the extra step makes 4 x 4 = 16 units to each side. The left piece
    // therefore starts at 238 - 16 = 222 and the right cap at 241 + 16 = 257.
    const IntRect middle = bars[1][1][0];
    EXPECT_EQ(Destinations(From(quads, middle)),
              (std::vector<IntRect>{IntRect(238 - 16, 240, 14, middle.Height), IntRect(244, 240, 14, middle.Height)}));
    const auto caps = From(quads, bars[0][1][0]);
    ASSERT_EQ(caps.size(), 2u);
    // One cap source serves both ends: the right one is the left one mirrored.
    EXPECT_FALSE(caps[0].MirroredX());
    EXPECT_TRUE(caps[1].MirroredX());
    EXPECT_EQ(caps[1].Destination().X, 241 + 16);
    const IntRect emblem = SpriteAtlasCatalog::Instance().GetHudIconFrames()[1];
    EXPECT_EQ(Destinations(From(quads, emblem)),
              (std::vector<IntRect>{IntRect(240 - emblem.Width / 2, 232, emblem.Width, emblem.Height)}));
    // The draw stores the count it showed, which is what the next frame's count is compared with
    // to find a change.
    EXPECT_EQ(ui.Hud.RecoveryShownCount, 3);
}

TEST_F(HudDrawTest, TouchPlayMovesTheModifierSumThePipsAndTheCounters) {
    profile().SelectionsActive = true;
    // The two selections add up to 3, the text looked for below.
    profile().OptionSelection3 = 2;
    profile().OptionSelection7 = 1;
    const IntRect pip = ui.Board.ModifierPipRects[1];
    const IntRect icon = SpriteAtlasCatalog::Instance().GetCurrencyIconRects()[0];
    const IntRect box = ui.Level.ItemBoxRects[0];
    struct Case {
        bool touch;
        std::int32_t pipX;
        std::int32_t baseY;
        std::int32_t margin;
        std::int32_t counterY;
    };
    // Touch play moves the pip 8 units left, widens the counter's margin from 12 to 20 and lifts
    // both the item box and the counter. The pip's row stays at 71.
    for (const Case& c : {Case{false, 463, 108, 12, 233}, Case{true, 455, 63, 20, 85}}) {
        if (c.touch) {
            UseTouch();
        } else {
            UsePad();
        }
        const auto floor = FloorWith(0);
        const std::vector<QueuedQuad> quads = Hud(*floor);
        EXPECT_EQ(Destinations(From(quads, pip)), (std::vector<IntRect>{IntRect(c.pipX, 71, pip.Width, pip.Height)}));
        EXPECT_EQ(Destinations(From(quads, box)), (std::vector<IntRect>{IntRect(7, c.baseY + 104, 37, 37)}));
        const std::vector<IntRect> icons = Destinations(From(quads, icon));
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0].X, 480 - c.margin - icon.Width + 1);
        EXPECT_EQ(icons[0].Y, c.counterY - 1);
        // The sum of the run modifiers, right-aligned at the pip.
        const auto glyphs = Glyphs();
        const auto sum = std::find_if(glyphs.begin(), glyphs.end(), [](const TextRun& g) { return g.text == "3"; });
        ASSERT_NE(sum, glyphs.end());
        EXPECT_EQ(sum->x, static_cast<float>(c.pipX - 5));
        EXPECT_EQ(sum->y, 71.0f);
    }
}

TEST_F(HudDrawTest, RunFlagIconsSitByTheirStoredPositionsWithProgressBars) {
    // Bit 40 does not fit in 32 bits, so the ones are widened before the shift.
    profile().RunFlags = (std::uint64_t{1} << 28) | (std::uint64_t{1} << 3) | (std::uint64_t{1} << 40);
    // Holds the place of each flag's icon, or -1 for none. Places run three to a row from (9, 30),
    // 19 units across and 17 down: place 4 is the second column of the second row, at (28, 47).
    profile().RunFlagLevels.assign(45, -1);
    profile().RunFlagLevels[3] = 0;
    profile().RunFlagLevels[28] = 4;
    profile().RunFlagLevels[40] = 1;
    // Banked and pending currency add up to 10000 for the bar of flag 28, while HealProgress feeds
    // the bar of flag 40.
    profile().BonusCurrency = 9000;
    profile().Currency = 1000;
    profile().HealProgress = 500;
    const auto& icons = SpriteAtlasCatalog::Instance().GetRunFlagIcons();
    const auto floor = FloorWith(0);
    const std::vector<QueuedQuad> quads = Hud(*floor);
    EXPECT_EQ(Destinations(From(quads, icons[3])), (std::vector<IntRect>{IntRect(9, 30, 16, 16)}));
    EXPECT_EQ(Destinations(From(quads, icons[28])), (std::vector<IntRect>{IntRect(28, 47, 16, 16)}));
    EXPECT_EQ(Destinations(From(quads, icons[40])), (std::vector<IntRect>{IntRect(28, 30, 16, 16)}));

    // Bars come highest flag first: 40, then 28 (flag 3 has none).
    const std::vector<QueuedQuad> bars = From(quads, Plate);
    // Each bar is three quads: a dark border, a background and a fill of up to 12 units. The
    // border sits one unit right of and 14 below the icon's corner, so the icon at (28, 30) has
    // its bar at (29, 44).
    ASSERT_EQ(bars.size(), 6u);
    EXPECT_EQ(bars[0].Destination(), IntRect(29, 44, 14, 4));
    EXPECT_EQ(bars[0].Colour, Dark);
    EXPECT_EQ(bars[1].Colour, Rgb(35, 109, 122));
    EXPECT_EQ(bars[2].Destination(), IntRect(30, 45, 6, 2)) << "half of 1000";
    EXPECT_EQ(bars[2].Colour, Rgb(81, 196, 63));
    EXPECT_EQ(bars[5].Destination(), IntRect(30, 62, 12, 2)) << "10000 fills the flag-28 bar";
    EXPECT_EQ(bars[5].Colour, Rgb(255, 173, 59));

    // The stored places are left as they were, so this shows that the flag bit alone decides
    // whether an icon is drawn.
    profile().RunFlags = 0;
    EXPECT_TRUE(From(Hud(*floor), icons[3]).empty());
}

TEST_F(HudDrawTest, BankingTimerIsRememberedForTheNextFrame) {
    // No UpdateHud call is made, so the value can only have been stored by the draw. It is copied
    // without arithmetic, so an exact comparison holds.
    ui.Hud.BankingTimer = 0.4f;
    const auto floor = FloorWith(0);
    Hud(*floor);
    EXPECT_EQ(ui.Hud.PreviousBankingTimer, 0.4f);
}

}  // namespace
}  // namespace game::interfacetest
