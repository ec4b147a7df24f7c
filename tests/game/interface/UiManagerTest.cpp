/*
 * Checks the interface's rectangle tables, starting state and preview texture loading, and the
 * arithmetic that turns a flat catalogue index into a group, page and slot. The plain tests build
 * a SpriteAtlasCatalog and hand it to a UiManager, then read its public groups, so they need no
 * device or content. The catalogue tests instead feed hand-made group sizes and a PlayerProfile
 * through one helper and compare the resulting location field by field. The panel tests write tiny
 * texture assets to a temporary bundle, set the catalog up over it and load through the manager.
 * Expected numbers are literals, so a deliberate change to the art layout has to be repeated here.
 */
#include "game/interface/UiManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/resources/Texture2DObject.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/interface/CatalogEntryLocation.h"
#include "game/services/PlayerProfile.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tools/writers/AssetWriter.h"

namespace game {
namespace {

using fw::IntRect;

// Every rectangle of a table, however nested.
void Collect(std::vector<IntRect>& out, const IntRect& rect) { out.push_back(rect); }
// Recurses through ranges until an item is an IntRect, where the plain overload wins over the
// template and stores it. That overload has to stay declared above this one: IntRect lives in
// another namespace, so argument-dependent lookup would not find a later declaration, and the
// template would try to iterate a rectangle.
template <typename Range>
void Collect(std::vector<IntRect>& out, const Range& range) {
    for (const auto& item : range) {
        Collect(out, item);
    }
}

// Samples mostly first and last elements, since a wrong start, stride or count in a table shows up
// there. The loops after the table then check the preview data for each upgrade index.
TEST(UiManager, TablesHoldTheArtsPiecesAtTheirEdges) {
    const SpriteAtlasCatalog catalog;
    const UiManager ui(catalog);
    struct Case {
        const char* what;
        IntRect actual;
        IntRect expected;
    };
    // Frames 96 and 97 of preview 11 show the wrapping: frames are 160 wide, so twelve fit across
    // a 2048 sheet. Frame 96 therefore opens row 8, at X 0 and Y 8 * 96 = 768, and frame 97 sits
    // beside it at X 160.
    const std::vector<Case> cases = {
        {"minimap marker", ui.Map.MinimapRoomRects[23], IntRect(1861, 757, 3, 6)},
        {"map cell 17", ui.Map.MapCellRects[17], IntRect(1871, 767, 9, 9)},
        {"map panel arrow", ui.Map.MapPanelArrowRects[1][2], IntRect(1871, 747, 9, 8)},
        {"last cursor frame", ui.Map.MapCursorFrames[4], IntRect(1904, 800, 15, 15)},
        {"last strip frame", ui.Map.MapStripFrames[2], IntRect(368, 1648, 32, 144)},
        {"last counter icon", ui.Map.CounterIconRects[6], IntRect(1967, 736, 9, 9)},
        {"last large glyph", ui.Map.LargeGlyphRects[25][15], IntRect(360, 1000, 24, 40)},
        {"second heart row", ui.Health.HeartIconRects[1][3], IntRect(1808, 672, 16, 16)},
        {"ninth health digit", ui.Health.HealthDigitRects[9], IntRect(1850, 166, 7, 9)},
        {"wide health glyph", ui.Health.HealthDigitOutlineRects[10], IntRect(1858, 193, 8, 9)},
        {"last loss chunk frame", ui.Health.HealthLossChunkFrames[3][1], IntRect(1792, 723, 48, 10)},
        {"first pip", ui.Level.LevelPipRects[0][0], IntRect(1922, 1152, 14, 116)},
        {"second pip row", ui.Level.LevelPipRects[1][8], IntRect(2034, 1271, 14, 61)},
        {"gauge cap set 0", ui.Level.GaugeCapRects[0][3][2], IntRect(1916, 164, 4, 4)},
        {"gauge cap set 1", ui.Level.GaugeCapRects[1][2][0], IntRect(1915, 157, 6, 6)},
        {"last gauge tick", ui.Level.GaugeTickRects[4], IntRect(1890, 159, 4, 3)},
        {"small digit sign", ui.Currency.SmallDigitRects[2][11], IntRect(1700, 753, 4, 7)},
        {"alt small digit", ui.Currency.AltSmallDigitRects[1][9], IntRect(1836, 181, 4, 7)},
        {"sparkle", ui.Currency.CurrencySparkleRects[1][4], IntRect(1705, 788, 5, 8)},
        {"alt sparkle", ui.Currency.AltCurrencySparkleRects[1][4], IntRect(1854, 155, 8, 8)},
        {"large digit sign", ui.Indicators.LargeDigitRects[5][10], IntRect(1823, 826, 4, 17)},
        {"last column icon", ui.Choice.ChoiceIconRects[33][2], IntRect(2000, 1584, 48, 48)},
        {"first of the second column", ui.Choice.ChoiceIconRects[34][0], IntRect(416, 1056, 48, 48)},
        {"last flag icon", ui.Choice.ChoiceIconRects[44][1], IntRect(464, 1536, 48, 48)},
        {"last aura", ui.Choice.ChoiceAuraRects[13], IntRect(624, 1808, 48, 64)},
        {"last reel", ui.Message.MessageReelRects[2], IntRect(16, 1554, 8, 253)},
        {"node 7", ui.Board.ModifierNodeRects[6], IntRect(1296, 128, 32, 32)},
        {"last node", ui.Board.ModifierNodeRects[11], IntRect(1472, 112, 48, 48)},
        {"last modifier icon", ui.Board.ModifierIconRects[10][2], IntRect(1840, 1584, 32, 32)},
        {"modifier level", ui.Board.ModifierLevelRects[10][1], IntRect(1536, 784, 48, 48)},
        {"last switch frame", ui.Board.SwitchOnFrames[8], IntRect(1520, 176, 64, 128)},
        {"upgrade icon 28", ui.Upgrades.UpgradeIconRects[28][0], IntRect(1776, 1232, 32, 32)},
        {"upgrade icon 29", ui.Upgrades.UpgradeIconRects[29][2], IntRect(1840, 304, 32, 32)},
        {"upgrade badge", ui.Upgrades.UpgradeBadgeRects[29][1], IntRect(1728, 1696, 48, 48)},
        {"preview 9 last", ui.Upgrades.UpgradePreviewSheets[9].back(), IntRect(1280, 1824, 160, 96)},
        {"preview 11 frame 96", ui.Upgrades.UpgradePreviewSheets[11][96], IntRect(0, 768, 160, 96)},
        {"preview 11 frame 97", ui.Upgrades.UpgradePreviewSheets[11][97], IntRect(160, 768, 160, 96)},
        {"codex icon", ui.Codex.CodexRowIconRects[5], IntRect(1157, 49, 7, 9)},
        {"corner button", ui.Shared.CornerButtonRect, IntRect(1926, 118, 57, 57)},
    };
    for (const Case& c : cases) {
        // Puts the piece's name into the failure message, because the compared rectangles alone do
        // not say which table is wrong.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.actual, c.expected);
    }
    // Frame counts for upgrades 0 to 11, zero meaning no preview. The one later upgrade with
    // frames is 27, with 24, and the loop adds it separately.
    const std::vector<std::size_t> sheetSizes = {0, 0, 92, 0, 0, 0, 0, 83, 0, 57, 0, 98};
    for (std::size_t s = 0; s < UpgradeTreeGroup::UpgradeCount; ++s) {
        const std::size_t expected = s < sheetSizes.size() ? sheetSizes[s] : (s == 27 ? 24 : 0);
        EXPECT_EQ(ui.Upgrades.UpgradePreviewSheets[s].size(), expected) << s;
        // The sheet index that holds the preview, or -1 for none. Upgrade 29 is the odd one: it
        // names texture 4 although its frame list is empty and its frame time is zero, so a
        // texture index does not imply that there are frames to play.
        const std::int32_t texture = (s == 2 || s == 7 || s == 9 || s == 29) ? 4 : (s == 11 || s == 27) ? 5 : -1;
        EXPECT_EQ(ui.Upgrades.UpgradePreviewTextures[s], texture) << s;
        // Seconds per frame, compared exactly rather than within a tolerance, so the table has to
        // hold the same float values as these expressions.
        const float time = (s == 2 || s == 7 || s == 9 || s == 27) ? 0.05f : s == 11 ? 1.0f / 15.0f : 0.0f;
        EXPECT_EQ(ui.Upgrades.UpgradeFrameTimes[s], time) << s;
    }
}

// Pins the values a newly built manager holds before any update or draw. Frame fields at -1 mean
// nothing is playing, while the slot pulses rest at frame 3 with a zero timer, so zeroing these
// structures wholesale would not give the same state.
TEST(UiManager, StateStartsAtRestAndTheOutlineIsTheCatalogsDarkColour) {
    const SpriteAtlasCatalog catalog;
    const UiManager ui(catalog);
    EXPECT_EQ(ui.Shared.OutlineColor, catalog.GetDarkColour());
    EXPECT_EQ(ui.Shared.Panels.LastPointerPosition, fw::IntPoint2(0, 0));
    EXPECT_EQ(ui.Map.MapStripFrame, -1);
    EXPECT_EQ(ui.Upgrades.UpgradeOnFrame, -1);
    EXPECT_EQ(ui.Board.ModifierOnFrame, -1);
    EXPECT_EQ(ui.Upgrades.UpgradeCursorStep, 6);
    EXPECT_EQ(ui.Board.ModifierCursorStep, 6);
    EXPECT_FLOAT_EQ(ui.Codex.CodexTickTimer, 0.025f);
    for (const HealthLossChunk& chunk : ui.Health.HealthLossChunks) {
        EXPECT_EQ(chunk.Frame, -1);
    }
    for (const SlotPulse& pulse : ui.Level.SlotPulses) {
        EXPECT_EQ(pulse.Frame, 3);
        EXPECT_EQ(pulse.Timer, 0.0f);
    }
    // The exact speeds are left open; a zero or negative one would leave a reel standing still or
    // running backwards.
    for (const float speed : ui.Message.MessageReelSpeeds) {
        EXPECT_GT(speed, 0.0f);
    }
    EXPECT_FALSE(ui.Codex.CodexCaption.empty());
}

// Guards against rectangles that are empty or reach past the 2048 by 2048 sheet. A table is
// covered only if it is collected here, so a new one needs its own line. Upgrades with an empty
// preview list simply add nothing.
TEST(UiManager, EveryPieceLiesOnTheSheet) {
    const SpriteAtlasCatalog catalog;
    const UiManager ui(catalog);
    std::vector<IntRect> rects;
    Collect(rects, ui.Map.MinimapRoomRects);
    Collect(rects, ui.Map.MinimapArrowRects);
    Collect(rects, ui.Map.MapCellRects);
    Collect(rects, ui.Map.MapPanelArrowRects);
    Collect(rects, ui.Map.MapCursorFrames);
    Collect(rects, ui.Map.MapStripFrames);
    Collect(rects, ui.Map.CounterIconRects);
    Collect(rects, ui.Map.LargeGlyphRects);
    Collect(rects, ui.Health.HealthFrameRects);
    Collect(rects, ui.Health.HeartIconRects);
    Collect(rects, ui.Health.HealthDigitRects);
    Collect(rects, ui.Health.HealthLossChunkFrames);
    Collect(rects, ui.Level.LevelPipRects);
    Collect(rects, ui.Level.GaugeCapRects);
    Collect(rects, ui.Currency.SmallDigitRects);
    Collect(rects, ui.Currency.AltSmallDigitRects);
    Collect(rects, ui.Indicators.LargeDigitRects);
    Collect(rects, ui.Choice.ChoiceIconRects);
    Collect(rects, ui.Choice.ChoiceAuraRects);
    Collect(rects, ui.Board.ModifierIconRects);
    Collect(rects, ui.Board.ModifierLevelRects);
    Collect(rects, ui.Upgrades.UpgradeIconRects);
    Collect(rects, ui.Upgrades.UpgradeBadgeRects);
    Collect(rects, ui.Upgrades.UpgradePreviewSheets);
    // The right and bottom edges are exclusive, so a sum of exactly 2048 passes: the choice icon
    // at X 2000 with width 48 ends right on the border.
    for (const IntRect& r : rects) {
        EXPECT_TRUE(r.X >= 0 && r.Y >= 0 && r.Width > 0 && r.Height > 0 && r.X + r.Width <= 2048 &&
                    r.Y + r.Height <= 2048)
            << r.X << "," << r.Y << " " << r.Width << "x" << r.Height;
    }
}

// For each possible pip count, at least one style has to give a column within 15 units of 110. A
// pip advances the column by its height less 6: the first style is 116 high, so one pip gives 110,
// and the second is 61 high, so two pips give 2 * 55 = 110.
TEST(UiManager, SomePipStyleStacksEveryCountIntoAColumnNear110) {
    const SpriteAtlasCatalog catalog;
    const UiManager ui(catalog);
    const auto& heights = ui.Level.LevelPipHeights;
    for (std::int32_t count = 1; count <= LevelGroup::MaxPips; ++count) {
        // Starts far above any real distance, so the first style tried replaces it.
        std::int32_t best = 1 << 30;
        for (const std::int32_t h : heights) {
            best = std::min(best, std::abs(110 - (h - 6) * count));
        }
        EXPECT_LE(best, 15) << count << " pips";
    }
    // Ties the heights to the rectangles and checks that the rows follow one another down the
    // sheet with a gap of 3. Row 0 starts at 1152 and is 116 high, which puts row 1 at 1152 + 116
    // + 3 = 1271.
    for (std::size_t r = 0; r < heights.size(); ++r) {
        const IntRect first = ui.Level.LevelPipRects[r][0];
        EXPECT_EQ(first.Height, heights[r]);
        if (r > 0) {
            const IntRect above = ui.Level.LevelPipRects[r - 1][0];
            EXPECT_EQ(first.Y, above.Y + above.Height + 3) << r;
        }
    }
}

// The catalogue of four groups over databases of 30, 20 and 8 regular templates and 10 featured
// ones; the first group's page holds 24, the second's 10, the third's 4.
class CatalogEntryLocationTest : public ::testing::Test {
protected:
    // The order tables map a slot to an entry, with -1 for an empty slot, and the group tables map
    // that entry to its state. Slot 0 holds entry 7 and only element 7 is given state 2, so code
    // that looked up the state by slot instead of by entry would read 0 and fail.
    void SetUp() override {
        profile.DiscoveryOrder0.assign(30, -1);
        profile.DiscoveryOrder0[0] = 7;
        profile.DiscoveryOrder0[29] = 3;
        profile.DiscoveryGroup0.assign(30, 0);
        profile.DiscoveryGroup0[7] = 2;
        profile.DiscoveryOrder1.assign(20, 4);
        profile.DiscoveryGroup1.assign(20, 1);
        profile.DiscoveryOrder2.assign(5, 1);  // shorter than its group
        profile.DiscoveryGroup2.assign(8, 0);
        profile.DiscoveryTemplateOrder.assign(10, 9);
        profile.DiscoveryTemplates.assign(10, 2);
    }
    // Reads the fixture's sizes at the time of the call, so a test can change them first and then
    // ask for a location.
    CatalogEntryLocation At(std::int32_t index) const { return CatalogEntryLocation(index, sizes, profile, catalog); }

    CatalogEntryLocation::GroupSizes sizes{30, 20, 8, 10};
    PlayerProfile profile;
    const SpriteAtlasCatalog catalog;
};

// Walks the flat index over both sides of the group boundaries. The groups start at 0, 30, 50 and
// 58, the running sums of the sizes, and the last one is numbered 4, not 3.
TEST_F(CatalogEntryLocationTest, GroupEdgesPagesAndSlots) {
    struct Case {
        std::int32_t index;
        std::int32_t group, indexInGroup, entry, columns, rows, size, page, pageCount, first, title;
        std::size_t frame;
        std::int32_t state;
    };
    // The page is the index in the group divided by columns times rows, and the page count is the
    // size divided by the same product, plus one. Index 54 is 4 into the third group, with 4 slots
    // a page: page 4 / 4 = 1 of 8 / 4 + 1 = 3. The page is not clamped, so index 500 gives page
    // 442 / 10 = 44 although the count is 2, and -3 / 24 truncates to page 0.
    const std::vector<Case> cases = {
        {0, 0, 0, 7, 8, 3, 30, 0, 2, 0, 34, 3, 2},
        {24, 0, 24, -1, 8, 3, 30, 1, 2, 0, 34, 3, 0},
        {29, 0, 29, 3, 8, 3, 30, 1, 2, 0, 34, 3, 0},
        {30, 1, 0, 4, 5, 2, 20, 0, 3, 30, 35, 4, 1},  // 20 fills two pages exactly: a third, empty one
        {49, 1, 19, 4, 5, 2, 20, 1, 3, 30, 35, 4, 1},
        {50, 2, 0, 1, 4, 1, 8, 0, 3, 50, 36, 5, 0},
        {54, 2, 4, 1, 4, 1, 8, 1, 3, 50, 36, 5, 0},
        {55, 2, 5, -1, 4, 1, 8, 1, 3, 50, 36, 5, 0},  // past the short slot table
        {58, 4, 0, 9, 5, 2, 10, 0, 2, 58, 37, 4, 2},
        {67, 4, 9, 9, 5, 2, 10, 0, 2, 58, 37, 4, 2},
        {68, 4, 10, -1, 5, 2, 10, 1, 2, 58, 37, 4, 0},  // past every database
        {500, 4, 442, -1, 5, 2, 10, 44, 2, 58, 37, 4, 0},
        {-3, 0, -3, -1, 8, 3, 30, 0, 2, 0, 34, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const CatalogEntryLocation at = At(c.index);
        EXPECT_EQ(at.Group, c.group);
        EXPECT_EQ(at.IndexInGroup, c.indexInGroup);
        EXPECT_EQ(at.EntryIndex, c.entry);
        EXPECT_EQ(at.IsEmpty(), c.entry < 0);
        EXPECT_EQ(at.Columns, c.columns);
        EXPECT_EQ(at.Rows, c.rows);
        EXPECT_EQ(at.GroupSize, c.size);
        EXPECT_EQ(at.Page, c.page);
        EXPECT_EQ(at.PageCount, c.pageCount);
        EXPECT_EQ(at.FirstIndex, c.first);
        EXPECT_EQ(at.TitleEntry, c.title);
        // The case stores a position in the catalog's option frames, not a rectangle, so the
        // expectation follows the catalog if the art moves.
        EXPECT_EQ(at.Frame, catalog.GetOptionsFrames()[c.frame]);
        EXPECT_EQ(at.State(), c.state);
    }
}

// With every size zero, index 0 is already past the three regular groups and falls into group 4.
// The page count is still 0 / 10 + 1 = 1, so a caller has a page to show even with no entries.
TEST_F(CatalogEntryLocationTest, EmptyDatabasesGiveEmptySlots) {
    sizes = {};
    const CatalogEntryLocation at = At(0);
    EXPECT_EQ(at.Group, 4);
    EXPECT_TRUE(at.IsEmpty());
    EXPECT_EQ(at.PageCount, 1);
    EXPECT_EQ(at.State(), 0);
    // The game's own databases before anything loaded: the same.
    EXPECT_TRUE(CatalogEntryLocation(5).IsEmpty());
}

// The panel textures, loaded through a catalog set up as the game object sets it up.
class UiManagerPanelAtlasTest : public testsupport::ContentDeviceFixture {
protected:
    // The base goes first because it provides the bundle, services and device used below. Both
    // sheets are on disk before the catalog is given its content root.
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        for (const std::int32_t index : {4, 5}) {
            Write(index);
        }
        catalog.SetUpContent(&services_, ContentNames::ContentRoot, device_.get());
    }
    // The catalog lets go of its textures before the base takes down the device they were made
    // with.
    void TearDown() override {
        catalog.UnloadContent(true);
        ContentDeviceFixture::TearDown();
    }
    void Write(std::int32_t index) {
        bundle_.Write(Path(index), testsupport::AssetWriter::BuildTexture2DAsset(0, 1, 1, {{9, 9, 9, 255}}, {}));
    }
    // The asset's path relative to the bundle root. The sheet name takes the set first and the
    // index second, while GetTexture takes the index first, so the arguments are easily swapped.
    std::string Path(std::int32_t index) const {
        return std::string(ContentNames::ContentRoot) + "/" + ContentNames::AtlasSheetName(3, index) + ".asset";
    }

    SpriteAtlasCatalog catalog;
};

// The first call has to fill both textures, and the handles kept from it serve as the reference
// for the second call.
TEST_F(UiManagerPanelAtlasTest, LoadsThePreviewTexturesOnce) {
    UiManager ui(catalog);
    ui.LoadPanelAtlas(catalog);
    const auto four = catalog.GetTexture(4, 3);
    const auto five = catalog.GetTexture(5, 3);
    ASSERT_NE(four, nullptr);
    ASSERT_NE(five, nullptr);
    // With the files gone, a second call must not reach the content manager.
    for (const std::int32_t index : {4, 5}) {
        std::filesystem::remove(bundle_.Path() + "/" + Path(index));
    }
    EXPECT_NO_THROW(ui.LoadPanelAtlas(catalog));
    // The same handles as before mean the textures were kept, not replaced by fresh copies.
    EXPECT_EQ(catalog.GetTexture(4, 3), four);
    EXPECT_EQ(catalog.GetTexture(5, 3), five);
}

}  // namespace
}  // namespace game
