/*
 * Drives the codex through single input steps and checks the level, cursor, scroll and recorded
 * sounds that follow. A typical case opens a page with OpenAt, sends one fresh press through
 * Press, then compares the cursor and the sounds taken since the last take. The tests work on the
 * UiManager and PlayerProfile singletons, so state carries from one step to the next: a loop
 * either reopens the page for each case or continues on purpose from where the last move ended.
 * Taking the sounds empties the list, so a take left out makes the next comparison see the earlier
 * sounds as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/base/Utf8.h"
#include "tests/game/interface/CodexFixture.h"

namespace game::interfacetest {
namespace {

TEST_F(CodexTest, ConfirmHeldAtOpeningDoesNothingUntilPressedAgain) {
    // OpenAt is not used here, because its empty step would already release the confirm that has
    // to count as held.
    Ui().OpenEntryList();
    EXPECT_FALSE(Step({.confirm = true}));
    EXPECT_FALSE(Step({.confirm = true}));
    EXPECT_EQ(Codex().CodexLevel, 0);
    EXPECT_TRUE(TakeSounds().empty());
    Step({});
    Step({.confirm = true});
    EXPECT_EQ(Codex().CodexLevel, 1) << "row 0 enters the collectibles";
    EXPECT_EQ(Codex().CodexSlide, 3);
    EXPECT_EQ(TakeSounds(), Sounds{87});
}

TEST_F(CodexTest, TheMenuWrapsWithoutABump) {
    OpenAt(0, 0);
    // Up from row 0 lands on row 3, so the menu has four rows. Moving up plays 86 and down 85; a
    // bump would show up as 81.
    Press({.up = true});
    EXPECT_EQ(Codex().CodexCursor, 3);
    EXPECT_EQ(TakeSounds(), Sounds{86});
    Press({.down = true});
    EXPECT_EQ(Codex().CodexCursor, 0);
    EXPECT_EQ(TakeSounds(), Sounds{85});
    // A held direction does not repeat.
    Step({.down = true});
    // Press ended with down held, so this step and the one before it are both held input, not a
    // new press.
    Step({.down = true});
    EXPECT_EQ(Codex().CodexCursor, 0);
}

TEST_F(CodexTest, CollectiblesPageBySevenInTouchPlayAndByOneWithAController) {
    struct Case {
        bool touch;
        std::int32_t from;
        bool up;
        std::int32_t to;
        Sounds sounds;
    };
    // Touch play moves by seven: 0 goes to 7 and 8 goes to 1. A page that would pass the end stops
    // on the last entry and adds the bump, so 10 + 7 = 17 becomes 14 with 81 and 85. Landing
    // exactly on 0 from 7 is expected to bump too.
    const Case cases[] = {
        {true, 10, false, 14, {81, 85}}, {false, 14, false, 14, {81}}, {true, 0, false, 7, {85}},
        {true, 8, true, 1, {86}},        {true, 7, true, 0, {81, 86}}, {false, 0, true, 0, {81}},
        {false, 5, false, 6, {85}},      {false, 5, true, 4, {86}},
    };
    for (const Case& c : cases) {
        // The active device outlives a case, so each case sets its own before the page is opened.
        if (c.touch) {
            UseTouchPointer(std::nullopt);
        } else {
            UsePad();
        }
        OpenAt(1, c.from);
        Press(c.up ? Input{.up = true} : Input{.down = true});
        EXPECT_EQ(Codex().CodexCursor, c.to) << c.touch << " from " << c.from;
        EXPECT_EQ(TakeSounds(), c.sounds) << c.touch << " from " << c.from;
    }
    // The list follows the cursor: 14 shows on the last of the six rows.
    UseTouchPointer(std::nullopt);
    OpenAt(1, 10);
    Press({.down = true});
    // The scroll is the negated index of the first row shown: 14 on the last of six rows gives 14
    // - 5 = 9.
    EXPECT_EQ(Codex().CodexListScroll, -9);
    Press({.up = true});
    EXPECT_EQ(Codex().CodexCursor, 7);
    // Entry 7 lies above the window of 9 to 14, so the window moves up just far enough to show it
    // on the first row.
    EXPECT_EQ(Codex().CodexListScroll, -7);
}

// Groups of 20 (8 x 3 a page), 12 (5 x 2), 3 (4 x 1) and 7 featured (5 x 2): slots 0-19, 20-31,
// 32-34 and 35-41; slot 10 is empty.
class CodexCatalogueTest : public CodexTest {
protected:
    // The base set-up fills the databases with nothing, so the sizes must be set after it.
    // FillDatabases also rebuilds the discovery arrays, so the slot can be emptied only after that
    // call.
    void SetUp() override {
        CodexTest::SetUp();
        FillDatabases({20, 12, 3}, 7);
        PlayerProfile::Instance().DiscoveryOrder0[10] = -1;
    }
};

TEST_F(CodexCatalogueTest, TheGridMovesAsTheGroupsAndPagesLieAndBumpsAtTheEnds) {
    // The wheel is sent as a direction plus the wheel flag. An arrow is sent as a click with its
    // hover flag on, so for arrows the move text only labels a failure.
    enum class Via { Key, Wheel, NextArrow, PrevArrow };
    struct Case {
        std::int32_t from;
        const char* move;
        Via via;
        std::int32_t to;
        Sounds sounds;
    };
    // A key moves up or down by the group's column count: 3 + 8 = 11 in the first group. The wheel
    // goes slot by slot and passes the empty one, so 9 goes to 11. The second group's first page
    // holds 20 to 29 in rows of five, so 24 ends its top row and right leads to 30, where its
    // second page begins.
    const Case cases[] = {
        {2, "down", Via::Key, 9, {85}},  // onto the empty slot 10: the nearest earlier entry
        {3, "down", Via::Key, 11, {85}},
        {16, "down", Via::Key, 16, {81}},  // the bottom row
        {9, "up", Via::Key, 1, {86}},
        {1, "up", Via::Key, 1, {81}},
        {24, "right", Via::Key, 30, {85}},  // the last column: the next page's top-left slot
        {7, "right", Via::Key, 20, {85}},   // the group's last page: the next group
        {30, "left", Via::Key, 24, {85}},   // column 0: the end of the previous page's top row
        {20, "left", Via::Key, 7, {85}},    // into the previous group's last page
        {0, "left", Via::Key, 0, {81}},
        {41, "right", Via::Key, 41, {81}},  // the last entry of the last group
        {11, "left", Via::Key, 9, {85}},    // over the empty slot
        {9, "down", Via::Wheel, 11, {85}},
        {11, "up", Via::Wheel, 9, {86}},
        {5, "down", Via::NextArrow, 20, {85}},
        {25, "up", Via::PrevArrow, 19, {86}},  // the last slot of the previous page
        {3, "up", Via::PrevArrow, 3, {81}},
        {36, "down", Via::NextArrow, 36, {81}},
    };
    for (const Case& c : cases) {
        OpenAt(2, c.from);
        const std::string move = c.move;
        Input in;
        if (c.via == Via::NextArrow || c.via == Via::PrevArrow) {
            // The hover flags are written directly, so the case does not depend on where the
            // arrows are drawn.
            Codex().CodexNextArrowHovered = c.via == Via::NextArrow;
            Codex().CodexPrevArrowHovered = c.via == Via::PrevArrow;
            in.click = true;
        } else {
            in.up = move == "up";
            in.down = move == "down";
            in.left = move == "left";
            in.right = move == "right";
            in.wheel = c.via == Via::Wheel;
        }
        Press(in);
        // Cleared so that no hover carries over into the next case.
        Codex().CodexNextArrowHovered = Codex().CodexPrevArrowHovered = false;
        EXPECT_EQ(Codex().CodexCursor, c.to) << c.move << " from " << c.from;
        EXPECT_EQ(TakeSounds(), c.sounds) << c.move << " from " << c.from;
        EXPECT_FALSE(Codex().CodexDetailOpen) << "an arrow click opens nothing";
    }
}

TEST_F(CodexCatalogueTest, OnlySeenEntriesOpenAndTheDetailViewSkipsTheRest) {
    PlayerProfile& profile = PlayerProfile::Instance();
    // Records 3 and 9 of the first group sit at slots 3 and 9; record 5 of the featured list sits
    // at slot 35 + 5 = 40. Both 1 and 2 count as seen for the moves below.
    profile.DiscoveryGroup0[3] = 2;
    profile.DiscoveryGroup0[9] = 1;
    profile.DiscoveryTemplates[5] = 2;
    OpenAt(2, 5);
    Press({.confirm = true});
    EXPECT_FALSE(Codex().CodexDetailOpen);
    EXPECT_EQ(TakeSounds(), Sounds{81}) << "an unseen entry bumps";

    Codex().CodexCursor = 3;
    Press({.confirm = true});
    EXPECT_TRUE(Codex().CodexDetailOpen);
    EXPECT_EQ(TakeSounds(), Sounds{87});
    struct Move {
        Input in;
        std::int32_t to;
        Sounds sounds;
    };
    // The moves follow on from one another, starting at slot 3, and only 3, 9 and 40 can be
    // reached. Right from 9 therefore crosses the groups to 40, and down from there bumps.
    const Move moves[] = {
        {{.down = true}, 9, {85}},  {{.right = true}, 40, {85}}, {{.down = true}, 40, {81}},
        {{.left = true}, 9, {85}},  {{.up = true}, 3, {86}},     {{.up = true}, 3, {81}},
    };
    for (const Move& m : moves) {
        Press(m.in);
        EXPECT_EQ(Codex().CodexCursor, m.to);
        EXPECT_EQ(TakeSounds(), m.sounds);
    }
    EXPECT_TRUE(Codex().CodexDetailOpen);
}

TEST_F(CodexCatalogueTest, BackClosesTheDetailThenThePageThenTheCodex) {
    PlayerProfile::Instance().DiscoveryGroup0[3] = 2;
    OpenAt(2, 3);
    Press({.confirm = true});
    // Drops the confirm's sound, so that the comparison below holds just the two back sounds.
    TakeSounds();
    EXPECT_FALSE(Ui().EntryListBack());
    EXPECT_EQ(Codex().CodexLevel, 2);
    EXPECT_FALSE(Codex().CodexDetailOpen);
    EXPECT_EQ(Codex().CodexCursor, 3) << "the grid at the same slot";
    EXPECT_EQ(Codex().CodexSlide, -3);
    EXPECT_FALSE(Ui().EntryListBack());
    EXPECT_EQ(Codex().CodexLevel, 0);
    // The menu cursor returns to the row that leads to the page left, which is level - 1.
    EXPECT_EQ(Codex().CodexCursor, 1);
    EXPECT_EQ(TakeSounds(), (Sounds{82, 82}));

    for (const std::int32_t level : {1, 3, 4}) {
        OpenAt(level, level == 3 ? 20 : 5);
        // Cursor and scroll start away from their expected values, so a missing reset would be
        // noticed.
        Codex().CodexListScroll = -3;
        EXPECT_FALSE(Ui().EntryListBack());
        EXPECT_EQ(Codex().CodexLevel, 0);
        EXPECT_EQ(Codex().CodexCursor, level - 1);
        EXPECT_EQ(Codex().CodexListScroll, 0);
    }
    TakeSounds();
    EXPECT_TRUE(Ui().EntryListBack()) << "back on the menu closes";
    EXPECT_TRUE(TakeSounds().empty());

    // The close prompt steps back the same way; on the menu its click asks to close.
    OpenAt(1, 0);
    // The flag is set once and serves both clicks: the first steps from level 1 to the menu, the
    // second returns true. TearDown puts it back with the rest of the manager.
    Ui().Shared.Panels.PanelCloseHovered = true;
    EXPECT_FALSE(Press({.click = true}));
    EXPECT_EQ(Codex().CodexLevel, 0);
    EXPECT_TRUE(Press({.click = true}));
}

TEST_F(CodexTest, AchievementsMoveByRowsWithAControllerAndByPagesInTouchPlay) {
    struct Case {
        bool touch;
        std::int32_t from;
        Input in;
        std::int32_t to;
        Sounds sounds;
    };
    // The 42 entries lie three to a row, so a controller goes from 4 to 7. Touch play moves by
    // nine, three rows: 20 goes to 11. A shortened page plays just the move sound, unlike in the
    // collectibles: 35 + 9 = 44 stops at 41 with 85 alone.
    const Case cases[] = {
        {false, 1, {.up = true}, 1, {81}},       {false, 39, {.down = true}, 39, {81}},
        {false, 4, {.down = true}, 7, {85}},     {true, 35, {.down = true}, 41, {85}},
        {true, 5, {.up = true}, 0, {86}},        {true, 20, {.up = true}, 11, {86}},
        {true, 41, {.down = true}, 41, {81}},    {false, 41, {.down = true, .wheel = true}, 41, {81}},
        {false, 0, {.left = true}, 0, {81}},     {false, 0, {.right = true}, 1, {85}},
        {false, 6, {.left = true}, 5, {86}},
    };
    for (const Case& c : cases) {
        if (c.touch) {
            UseTouchPointer(std::nullopt);
        } else {
            UsePad();
        }
        OpenAt(3, c.from);
        // Puts the cursor's row at the top of the window: 20 is in row 6, which gives a scroll of
        // -18.
        Codex().CodexAchievementScroll = -(c.from / 3) * 3;
        Press(c.in);
        EXPECT_EQ(Codex().CodexCursor, c.to) << c.from;
        EXPECT_EQ(TakeSounds(), c.sounds) << c.from;
    }
    // The window follows one row a step.
    OpenAt(3, 12);
    // Entry 12 is in row 4. The scroll settles at -6, where rows 2 to 4 are in view.
    Codex().CodexAchievementScroll = 0;
    Step({});
    EXPECT_EQ(Codex().CodexAchievementScroll, -3);
    Step({});
    EXPECT_EQ(Codex().CodexAchievementScroll, -6);
    Step({});
    EXPECT_EQ(Codex().CodexAchievementScroll, -6);
}

// How long the reveal runs at a display position: steps of 10 ms until the timer stands still.
float RevealEnd(CodexTest& test, std::int32_t position) {
    UiManager& ui = UiManager::Instance();
    ui.Codex.CodexCursor = position;
    // Both cursors are set alike so that the step sees no move; the timer is restarted by hand
    // instead.
    ui.Codex.CodexLastCursor = position;
    ui.Codex.CodexRevealTimer = 0.0f;
    float last = -1.0f;
    // Starting last at -1 lets the first step run. The limit of 1000 steps ends the loop even if
    // the timer never stands still.
    for (std::int32_t i = 0; i < 1000 && ui.Codex.CodexRevealTimer != last; ++i) {
        last = ui.Codex.CodexRevealTimer;
        ui.UpdateEntryList(false, false, false, false, false, false, false, 0.01f, false);
    }
    static_cast<void>(test);
    return ui.Codex.CodexRevealTimer;
}

TEST_F(CodexTest, ASecretAchievementNotYetEarnedRevealsThePlaceholder) {
    const AchievementTracker& tracker = AchievementTracker::Instance();
    std::int32_t position = -1;
    // GetListOrderEntry turns a display position into the achievement's own index, which the
    // hidden flags and the earned list are looked up by.
    for (std::int32_t p = 0; p < 42 && position < 0; ++p) {
        if (tracker.GetHiddenFlags()[static_cast<std::size_t>(tracker.GetListOrderEntry(p))]) {
            position = p;
        }
    }
    ASSERT_GE(position, 0) << "some achievement is secret";
    const std::int32_t n = tracker.GetListOrderEntry(position);
    OpenAt(3, position);
    // The placeholder has 28 characters, so the reveal should take (28 + 4) x 0.025 = 0.8 s. The
    // timer may overshoot by one step of 0.01 s, hence the upper bound of 0.011 more.
    const float placeholder = static_cast<float>(fw::utf8::Length(SecretPlaceholder) + 4) * 0.025f;
    const float secret = RevealEnd(*this, position);
    EXPECT_GE(secret, placeholder);
    EXPECT_LT(secret, placeholder + 0.011f);
    const Sounds ticks = TakeAllSounds();
    EXPECT_GE(ticks.size(), 30u) << "the reveal ticks every 0.025 s";
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), codex::TickSound), static_cast<std::ptrdiff_t>(ticks.size()));

    PlayerProfile::Instance().Achievements[static_cast<std::size_t>(n)] = true;
    const float earned = RevealEnd(*this, position);
    EXPECT_GE(earned, 0.125f) << "the description D takes (1 + 4) ticks";
    EXPECT_LT(earned, 0.136f);
}

TEST_F(CodexTest, WithEmptyDatabasesTheCatalogueOnlyBumps) {
    OpenAt(0, 1);
    Press({.confirm = true});
    ASSERT_EQ(Codex().CodexLevel, 2);
    TakeSounds();
    // With no slot to go to, each input, confirm included, has to leave the cursor at 0 and play
    // exactly one bump.
    const Input moves[] = {{.up = true},   {.down = true}, {.left = true}, {.right = true},
                           {.up = true, .wheel = true},     {.down = true, .wheel = true}, {.confirm = true}};
    for (const Input& in : moves) {
        Press(in);
        EXPECT_EQ(Codex().CodexCursor, 0);
        EXPECT_EQ(TakeSounds(), Sounds{81});
    }
    for (const bool next : {false, true}) {
        Codex().CodexNextArrowHovered = next;
        Codex().CodexPrevArrowHovered = !next;
        Press({.click = true});
        EXPECT_EQ(Codex().CodexCursor, 0);
        EXPECT_EQ(TakeSounds(), Sounds{81});
    }
    EXPECT_FALSE(Codex().CodexDetailOpen);
}

}  // namespace
}  // namespace game::interfacetest
