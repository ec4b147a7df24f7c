/*
 * Opens the codex at a given level and cursor, draws it and checks the quads, texts and hover
 * state. Draw does more than queue quads: it also reads the pointer, moves the cursor to a menu
 * row the pointer has moved onto, plays the sound for it and sets the hover flags that a press in
 * a later Step relies on. The pointer and its last position therefore have to be in place before
 * Draw, and the flags are read after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/interface/CodexFixture.h"

namespace game::interfacetest {
namespace {

using testsupport::QueuedQuad;

// Keeps draw order and gives an empty list when the sprite was not drawn, so check the size before
// taking an element.
std::vector<QueuedQuad> WithSource(const std::vector<QueuedQuad>& quads, const fw::IntRect& source) {
    std::vector<QueuedQuad> found;
    std::copy_if(quads.begin(), quads.end(), std::back_inserter(found),
                 [&](const QueuedQuad& q) { return q.Source() == source; });
    return found;
}

class CodexDrawTest : public CodexTest {
protected:
    std::vector<QueuedQuad> Draw() {
        return Queued([](fw::QuadBatch& into) { UiManager::Instance().DrawEntryList(into); });
    }
    // The checks tell sprites apart by this index: 0 is the header rule, 3 and 4 are the cells of
    // an ordinary and a featured page, and 6 is the mark on unseen or secret entries.
    static fw::IntRect Frame(std::size_t i) { return SpriteAtlasCatalog::Instance().GetOptionsFrames()[i]; }
};

// Menu row 2 lies at y 148; its hit area runs from x 126 - 23 to 379.
TEST_F(CodexDrawTest, AHoveredRowWithoutMovementOnlyArmsConfirm) {
    const fw::IntPoint2 onRow2(200, 150);
    UseTouchPointer(onRow2);
    OpenAt(0, 0);
    // Equal to the pointer, so Draw sees no movement. It is set after OpenAt so that opening the
    // page cannot change it.
    Ui().Shared.Panels.LastPointerPosition = onRow2;
    Draw();
    EXPECT_TRUE(Codex().CodexConfirmHovered);
    EXPECT_EQ(Codex().CodexCursor, 0) << "a resting pointer does not move the cursor";
    EXPECT_TRUE(TakeSounds().empty());
    Step({.press = true});
    EXPECT_EQ(Codex().CodexLevel, 1) << "the press enters the cursor's page";

    // A bare press elsewhere does nothing.
    UseTouchPointer(fw::IntPoint2(20, 20));
    OpenAt(0, 0);
    Draw();
    EXPECT_FALSE(Codex().CodexConfirmHovered);
    Step({.press = true});
    EXPECT_EQ(Codex().CodexLevel, 0);

    // A pointer that moved onto the row selects it.
    UseTouchPointer(onRow2);
    OpenAt(0, 0);
    Ui().Shared.Panels.LastPointerPosition = fw::IntPoint2(20, 20);
    Draw();
    EXPECT_EQ(Codex().CodexCursor, 2);
    EXPECT_EQ(TakeSounds(), Sounds{85});
    EXPECT_EQ(Ui().Shared.Panels.LastPointerPosition, onRow2);
}

TEST_F(CodexDrawTest, TheCatalogueGridDrawsTheFilledCellsOfThePage) {
    FillDatabases({20, 12, 3}, 7);
    PlayerProfile& profile = PlayerProfile::Instance();
    // Slot 10 becomes a gap in the grid. Slot 5 gets a discovery group, which sets its colour
    // apart and leaves it without the mark, hence 18 marks on 19 cells.
    profile.DiscoveryOrder0[10] = -1;
    profile.DiscoveryGroup0[5] = 2;
    OpenAt(2, 3);
    const std::vector<QueuedQuad> quads = Draw();
    const std::vector<QueuedQuad> cells = WithSource(quads, Frame(3));
    ASSERT_EQ(cells.size(), 19u) << "20 slots, one of them empty";
    // The grid of 8 x 3 cells of 30 + 2 is centred in 302 x 117 from (90, 85).
    const auto at = [&](std::int32_t slot) {
        // The gap after the last column and row counts: 8 * 32 = 256 leaves 46 of 302, so x starts
        // at 90 + 23 = 113; 3 * 32 = 96 leaves 21 of 117, so y starts at 85 + 10 = 95.
        return fw::IntRect(113 + 32 * (slot % 8), 95 + 32 * (slot / 8), 30, 30);
    };
    for (const QueuedQuad& cell : cells) {
        const fw::IntRect d = cell.Destination();
        // Turns a place back into its slot: (209, 127) is column 3 of row 1, slot 11. The
        // divisions drop remainders, so the comparison with at() is what catches a cell lying off
        // the grid.
        const std::int32_t slot = (d.X - 113) / 32 + 8 * ((d.Y - 95) / 32);
        EXPECT_EQ(d, at(slot));
        EXPECT_NE(slot, 10);
        const fw::PackedColor expected = slot == 3   ? fw::PackedColor::White
                                         : slot == 5 ? Ui().Shared.AccentColor
                                                     : Ui().Shared.AlertColor;
        EXPECT_EQ(cell.Colour, expected) << slot;
    }
    EXPECT_EQ(WithSource(quads, Frame(6)).size(), 18u) << "unseen entries show the mark";

    // The featured group's only page is partly filled: 7 of its 10 cells.
    Codex().CodexCursor = 36;
    EXPECT_EQ(WithSource(Draw(), Frame(4)).size(), 7u);

    // While the page slides in it blinks out.
    Codex().CodexSlide = 3;
    const std::vector<QueuedQuad> sliding = Draw();
    EXPECT_TRUE(WithSource(sliding, Frame(4)).empty());
    EXPECT_FALSE(WithSource(sliding, Frame(0)).empty()) << "the header rule stays";
}

TEST_F(CodexDrawTest, ThePageArrowsLightAndReportTheHover) {
    FillDatabases({20, 12, 3}, 7);
    const fw::IntRect left = SpriteAtlasCatalog::Instance().GetArrowGlyphs()[0];
    const fw::IntRect right = SpriteAtlasCatalog::Instance().GetArrowGlyphs()[1];
    UseTouchPointer(fw::IntPoint2(375, 100));
    OpenAt(2, 3);
    std::vector<QueuedQuad> quads = Draw();
    ASSERT_EQ(WithSource(quads, left).size(), 1u);
    EXPECT_EQ(WithSource(quads, left)[0].Colour, Ui().Shared.AlertColor) << "nothing before group 0's first page";
    EXPECT_EQ(WithSource(quads, right)[0].Colour, fw::PackedColor::White);
    EXPECT_TRUE(Codex().CodexNextArrowHovered);
    EXPECT_FALSE(Codex().CodexPrevArrowHovered);

    // Changing to the pad takes the pointer off the arrow, and the next Draw clears the hover
    // flag. Position 24 lies beyond the first page, so the left arrow has somewhere to go.
    UsePad();
    Codex().CodexCursor = 24;
    quads = Draw();
    EXPECT_EQ(WithSource(quads, left)[0].Colour, Ui().Shared.AccentColor);
    EXPECT_FALSE(Codex().CodexNextArrowHovered);
}

TEST_F(CodexDrawTest, ASecretAchievementShowsItsPlaceholderTitle) {
    const AchievementTracker& tracker = AchievementTracker::Instance();
    std::int32_t position = 0;
    // Finds the first hidden achievement in list order. Stopping at 41 keeps the lookup within the
    // 42 entries.
    while (position < 41 && !tracker.GetHiddenFlags()[static_cast<std::size_t>(tracker.GetListOrderEntry(position))]) {
        ++position;
    }
    OpenAt(3, position);
    // Scrolls to the row of three that holds the entry, as a negative offset: position 7 gives -6.
    Codex().CodexAchievementScroll = -(position / 3) * 3;
    const std::vector<QueuedQuad> quads = Draw();
    EXPECT_NE(DrawnText().find("SECRET"), std::string::npos);
    std::size_t secretShown = 0;
    for (std::int32_t cell = 0; cell < 9; ++cell) {
        const std::int32_t p = cell + (position / 3) * 3;
        // Near the end of the list the nine cells run past it, so p < 42 is tested before the
        // lookup. The result adds 0 or 1 to the count.
        secretShown += p < 42 && tracker.GetHiddenFlags()[static_cast<std::size_t>(tracker.GetListOrderEntry(p))];
    }
    EXPECT_EQ(WithSource(quads, Frame(6)).size(), secretShown) << "secret cells show the mark";
    const std::int32_t n = tracker.GetListOrderEntry(position);
    // Earned flags go by achievement number and not by place in the list, so n and not position is
    // the index.
    PlayerProfile::Instance().Achievements[static_cast<std::size_t>(n)] = true;
    Draw();
    EXPECT_NE(DrawnText().find("T" + std::to_string(n)), std::string::npos);
    EXPECT_EQ(DrawnText().find("SECRET"), std::string::npos);
}

TEST_F(CodexDrawTest, EveryPageDrawsWithEmptyDatabasesAndNothingEarned) {
    for (const bool touch : {false, true}) {
        if (touch) {
            UseTouchPointer(fw::IntPoint2(240, 130));
        } else {
            UsePad();
        }
        for (std::int32_t level = 0; level <= 4; ++level) {
            OpenAt(level, 0);
            Codex().CodexDetailOpen = level == 2;
            // Declared out here because EXPECT_NO_THROW runs its statement in a block of its own,
            // and the check after it still needs the quads.
            std::vector<QueuedQuad> quads;
            EXPECT_NO_THROW(quads = Draw()) << level;
            EXPECT_FALSE(quads.empty()) << level;
            EXPECT_NO_THROW(Step({.down = true}, 0.5f)) << level;
        }
    }
}

}  // namespace
}  // namespace game::interfacetest
