/*
 * Presses the floor's pause menu through its handlers and checks what each press leaves behind:
 * the cursor, the open flags, the press latches and the sounds recorded since they were last
 * taken. The state under test sits in singletons (floor, options screen, settings, bindings,
 * profile), so a test sets the fields it relies on before pressing. The first group covers the
 * entry list, the confirmation prompt, the notice and the options running inside the menu. The
 * second adds a player and a one-room grid, and checks what confirming a restart or quit does to
 * the profile, mostly by calling ApplyPauseChoice directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/floors/Room.h"
#include "game/menus/GameSettings.h"
#include "game/services/InputStateValue.h"
#include "game/services/RandomSource.h"
#include "game/services/TinyMt32Generator.h"
#include "game/world/Player.h"
#include "tests/game/floors/PauseMenuFixture.h"
#include "tools/harness/TestRoomActor.h"
#include "tests/support/platform/StandInStore.h"

namespace game::pausetest {
namespace {

using Sounds = std::vector<std::int32_t>;

// Entries run from 0 to 4. Level 1 hides 2 and 3, while level 2 without the returning flag hides
// only 3. A move steps on until it reaches a shown entry, so up from 4 on level 1 passes 3 and 2
// and lands on 1.
TEST_F(PauseMenuTest, TheCursorWrapsAndSkipsTheEntriesTheMenuDoesNotShow) {
    struct Case {
        std::string name;
        std::int32_t level;
        bool restartOffered;
        std::int32_t from;
        bool up;
        std::int32_t to;
    };
    const Case cases[] = {
        {"up from the first entry", 2, true, 0, true, 4},
        {"down from the last entry", 2, true, 4, false, 0},
        {"down through every entry", 2, true, 2, false, 3},
        {"base level: up from quit", 1, true, 4, true, 1},
        {"base level: down from options", 1, true, 1, false, 4},
        {"base level: up from the first entry", 1, false, 0, true, 4},
        {"no second restart: down from restart", 2, false, 2, false, 4},
        {"no second restart: up from quit", 2, false, 4, true, 2},
    };
    for (const Case& c : cases) {
        PlayerProfile::Instance().GameMode = c.level;
        PlayerProfile::Instance().ReturningFlag = c.restartOffered;
        floor.pauseCursor = c.from;
        if (c.up) {
            floor.OnMenuUp();
        } else {
            floor.OnMenuDown();
        }
        EXPECT_EQ(floor.pauseCursor, c.to) << c.name;
    }
    EXPECT_TRUE(TakeSounds().empty()) << "the update plays the move sound, not the handlers";

    // Exactly one overlay is up in each pass, first the notice and then the prompt, so both are
    // shown to block the cursor on their own.
    for (const bool notice : {true, false}) {
        floor.pauseNoticeShown = notice;
        floor.pauseConfirmShown = !notice;
        floor.pauseCursor = 2;
        floor.OnMenuUp();
        floor.OnMenuDown();
        EXPECT_EQ(floor.pauseCursor, 2) << "an overlay holds the cursor";
    }
}

// The cursor decides what accept does: 0 closes the menu, 1 opens the options on top of it, and 2
// to 4 only raise the prompt without ending anything yet.
TEST_F(PauseMenuTest, AcceptResumesOpensTheOptionsOrAsksForConfirmation) {
    floor.OnMenuAccept(false);
    EXPECT_FALSE(floor.pauseOpen);
    EXPECT_TRUE(floor.confirmLatched);
    EXPECT_EQ(TakeSounds(), Sounds{26});

    ResetFloor();
    OptionsScreen& options = OptionsScreen::Instance();
    // Values away from the first tab, first option and zero scroll, so the checks below show that
    // opening the options resets all three.
    options.Tab = 3;
    options.OptionId = 14;
    options.ScrollOffset = -2;
    floor.pauseCursor = 1;
    floor.OnMenuAccept(false);
    EXPECT_TRUE(floor.pauseOpen);
    EXPECT_TRUE(floor.pauseOptionsOpen);
    EXPECT_EQ(options.Tab, 1);
    EXPECT_EQ(options.OptionId, 1);
    EXPECT_EQ(options.ScrollOffset, 0);
    EXPECT_EQ(TakeSounds(), Sounds{28});

    for (const std::int32_t entry : {2, 3, 4}) {
        ResetFloor();
        floor.pauseCursor = entry;
        // Yes is left set on purpose: the prompt has to clear it when it opens, or a second accept
        // would confirm straight away.
        floor.pauseConfirmYes = true;
        floor.OnMenuAccept(true);
        EXPECT_TRUE(floor.pauseConfirmShown) << entry;
        EXPECT_FALSE(floor.pauseConfirmYes) << "the prompt starts on no";
        EXPECT_EQ(floor.pauseBlinkFrame, 1);
        EXPECT_EQ(TakeSounds(), Sounds{28});
    }
}

TEST_F(PauseMenuTest, ThePromptChoiceMovesWithSoundOnlyWhenItChangesAndNoKeepsTheMenuOpen) {
    floor.pauseCursor = 3;
    floor.OnMenuAccept(false);
    TakeSounds();

    // The prompt opens on no, which is the right-hand choice, so this press changes nothing and is
    // silent. Of the four presses here only the first left and the last right flip the choice,
    // which gives two sounds of 24.
    floor.OnMenuRight();
    EXPECT_FALSE(floor.pauseConfirmYes);
    floor.OnMenuLeft();
    EXPECT_TRUE(floor.pauseConfirmYes);
    floor.OnMenuLeft();
    floor.OnMenuRight();
    EXPECT_FALSE(floor.pauseConfirmYes);
    EXPECT_EQ(TakeSounds(), (Sounds{24, 24}));

    // Accepting no drops back to the entry list with the cursor still on 3, and floorState stays 0
    // because no choice was applied.
    floor.OnMenuAccept(false);
    EXPECT_FALSE(floor.pauseConfirmShown);
    EXPECT_TRUE(floor.pauseOpen);
    EXPECT_EQ(floor.pauseCursor, 3);
    EXPECT_EQ(floor.floorState, 0);
    EXPECT_EQ(TakeSounds(), Sounds{27});

    // Accept reopens the prompt (28) and back dismisses it (27). Back leaves its latch unset here,
    // since the menu itself stays open.
    floor.OnMenuAccept(false);
    floor.OnMenuBack();
    EXPECT_FALSE(floor.pauseConfirmShown);
    EXPECT_TRUE(floor.pauseOpen);
    EXPECT_FALSE(floor.backLatched);
    EXPECT_EQ(TakeSounds(), (Sounds{28, 27}));
}

// Whichever press closes the whole menu sets its own latch and not the other: accept sets
// confirmLatched, back sets backLatched.
TEST_F(PauseMenuTest, BackClosesTheMenuAndTheNoticeClosesWithEitherPress) {
    floor.OnMenuBack();
    EXPECT_FALSE(floor.pauseOpen);
    EXPECT_TRUE(floor.backLatched);
    EXPECT_EQ(TakeSounds(), Sounds{26});

    ResetFloor();
    floor.pauseNoticeShown = true;
    floor.OnMenuAccept(true);
    EXPECT_FALSE(floor.pauseNoticeShown);
    EXPECT_FALSE(floor.pauseOpen);
    EXPECT_TRUE(floor.confirmLatched);
    EXPECT_FALSE(floor.backLatched);

    ResetFloor();
    floor.pauseNoticeShown = true;
    // With the cursor on quit, the unchanged floorState below shows that closing the notice never
    // acts on the entry beneath it.
    floor.pauseCursor = 4;
    floor.OnMenuBack();
    EXPECT_FALSE(floor.pauseNoticeShown);
    EXPECT_FALSE(floor.pauseOpen);
    EXPECT_TRUE(floor.backLatched);
    EXPECT_EQ(floor.floorState, 0);
    // One 26 for each of the two notice closings. ResetFloor does not empty the recorded sounds,
    // so both are still there to be taken together.
    EXPECT_EQ(TakeSounds(), (Sounds{26, 26}));
}

TEST_F(PauseMenuTest, WhileTheOptionsRunEveryPressGoesToThem) {
    testsupport::StandInStore store;
    OptionsScreen& options = OptionsScreen::Instance();
    GameSettings& settings = GameSettings::Instance();
    // The settings object is shared by the whole process, so a copy is kept here and written back
    // at the end of the test.
    const GameSettings saved = settings;
    // Starting at 1 leaves room to move both ways: one right gives 2, then two lefts give 0.
    settings.SetScreenShake(1);
    floor.pauseOptionsOpen = true;
    floor.pauseCursor = 1;
    floor.OnMenuDown();
    floor.OnMenuDown();
    EXPECT_EQ(options.OptionId, 4) << "the hidden row 3 is skipped";
    floor.OnMenuUp();
    EXPECT_EQ(options.OptionId, 2);
    floor.OnMenuRight();
    EXPECT_EQ(settings.ScreenShake(), 2);
    floor.OnMenuLeft();
    floor.OnMenuLeft();
    EXPECT_EQ(settings.ScreenShake(), 0);
    // The pause cursor is still on the options entry, so none of the up and down presses above
    // leaked through to the entry list.
    EXPECT_EQ(floor.pauseCursor, 1);

    // The third button resets the bindings, on the binding tab only.
    InputBindings& bindings = InputBindings::Instance();
    // A code other than the entry's default, so a reset can be told apart from a press that did
    // nothing.
    bindings.PadBindings[3] = InputStateValue(PadCode::Back);
    floor.OnMenuAlternate();
    EXPECT_EQ(bindings.PadBindings[3].GetCode(), PadCode::Back);
    options.Tab = 4;
    floor.OnMenuAlternate();
    EXPECT_EQ(bindings.PadBindings[3].GetCode(), InputBindings::DefaultPadCode(3));

    // A capture keeps the options open whatever is pressed; leaving by back sounds, by the back
    // prompt it is silent.
    options.OptionId = 20;
    floor.OnMenuAccept(false);
    ASSERT_TRUE(options.IsWaitingForBinding());
    // Drops the sounds made so far, so the empty check below covers only the two presses made
    // during the capture.
    TakeSounds();
    floor.OnMenuAccept(true);
    floor.OnMenuBack();
    EXPECT_TRUE(floor.pauseOptionsOpen);
    EXPECT_TRUE(TakeSounds().empty());
    // No input is delivered to finish the capture, so it is ended by hand. The same back press
    // that was swallowed before now leaves the options.
    options.WaitingForBinding = false;
    floor.OnMenuBack();
    EXPECT_FALSE(floor.pauseOptionsOpen);
    EXPECT_TRUE(floor.pauseOpen);
    EXPECT_EQ(TakeSounds(), Sounds{27});
    floor.pauseOptionsOpen = true;
    // With this control hovered, accept with true leaves the options instead of acting on the
    // selected row.
    options.HoveredControl = 5;
    floor.OnMenuAccept(true);
    EXPECT_FALSE(floor.pauseOptionsOpen);
    EXPECT_TRUE(TakeSounds().empty());

    bindings.PadBindings[3] = InputStateValue(PadCode::Back);
    floor.OnMenuAlternate();
    EXPECT_EQ(bindings.PadBindings[3].GetCode(), PadCode::Back) << "the third button does nothing in the entry list";
    settings = saved;
    InputBindings::ResetForTests();
}

// The tabs form a ring of 1, 3, 4 and 5, with 2 passed over in both directions. Each change
// selects the new tab's first option.
TEST_F(PauseMenuTest, TabsSkipTheHiddenTabAndHoldWhileABindingIsCaptured) {
    OptionsScreen& options = OptionsScreen::Instance();
    floor.pauseOptionsOpen = true;
    struct Step {
        bool next;
        std::int32_t tab;
        std::int32_t firstOption;
    };
    options.Tab = 1;
    // Four steps back and four forward, each a full circle that crosses the wrap between 1 and 5
    // and the gap at 2.
    for (const Step& step : {Step{false, 5, 32}, Step{false, 4, 16}, Step{false, 3, 13}, Step{false, 1, 1},
                             Step{true, 3, 13}, Step{true, 4, 16}, Step{true, 5, 32}, Step{true, 1, 1}}) {
        // Set again before every step, because each tab change clears it and the next check would
        // otherwise pass without a reset.
        options.ScrollOffset = -3;
        if (step.next) {
            floor.OnMenuNextTab();
        } else {
            floor.OnMenuPreviousTab();
        }
        EXPECT_EQ(options.Tab, step.tab);
        EXPECT_EQ(options.OptionId, step.firstOption);
        EXPECT_EQ(options.ScrollOffset, 0);
        // The sign of the slide follows the direction of the change: 3 for the next tab, -3 for
        // the previous one.
        EXPECT_EQ(options.SlideOffset, step.next ? 3 : -3);
    }

    options.WaitingForBinding = true;
    floor.OnMenuNextTab();
    floor.OnMenuPreviousTab();
    EXPECT_EQ(options.Tab, 1);
    options.WaitingForBinding = false;
    floor.pauseOptionsOpen = false;
    floor.OnMenuNextTab();
    EXPECT_EQ(options.Tab, 1) << "the entry list has no tabs";
    EXPECT_TRUE(TakeSounds().empty());
}

// Ending the run from the menu with a player on the floor.
class PauseChoiceTest : public PauseMenuTest {
protected:
    void SetUp() override {
        PauseMenuTest::SetUp();
        // A fixed seed makes random draws repeat from run to run.
        RandomSource::Instance().Generator() = TinyMt32Generator(5);
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.Snapshot.Health = 4;
        profile.UpgradeCurrency = 120;
        profile.UpgradePoints = 1000;
        player = std::make_unique<Player>(100.0f, 100.0f);
        floor.SetPlayer(player.get());
    }
    void TearDown() override {
        // The floor holds a plain pointer to a player owned by the test, so it must let go before
        // the player is destroyed.
        floor.SetPlayer(nullptr);
        player.reset();
        PauseMenuTest::TearDown();
    }

    // A one-room grid whose room is cleared or still holds a live actor.
    void PlaceRoom(bool cleared) {
        // Replaces any grid left by an earlier case, so each case starts with its own single room.
        floor.rooms.emplace(1, 1);
        auto room = std::make_unique<Room>(0, 0, 0);
        if (!cleared) {
            room->actorsA.push_back(std::make_shared<TestRoomActor>(true));
        }
        floor.rooms->At(0, 0) = std::move(room);
        floor.currentRoomX = floor.currentRoomY = 0;
    }

    std::unique_ptr<Player> player;
};

// Only quitting from an uncleared room on level 2 costs the saved run a point, 4 to 3. Restarts
// and levels 1 and 4 leave the snapshot at 4. In every case floorState takes the number of the
// chosen entry.
TEST_F(PauseChoiceTest, QuittingSavesTheRunOrCostsTheSavedRunAHealthPointOnlyWhereARunIsKept) {
    struct Case {
        std::string name;
        std::int32_t choice;
        std::int32_t level;
        bool cleared;
        std::int32_t snapshotHealth;
    };
    const Case cases[] = {
        {"quit in a fight", 4, 2, false, 3},
        {"quit on the base level", 4, 1, false, 4},
        {"quit on the guided level", 4, 4, false, 4},
        {"restart in a fight", 2, 2, false, 4},
        {"second restart in a fight", 3, 2, false, 4},
    };
    for (const Case& c : cases) {
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.GameMode = c.level;
        profile.Health = 3;
        profile.Snapshot.Health = 4;
        PlaceRoom(c.cleared);
        floor.ApplyPauseChoice(c.choice);
        EXPECT_EQ(profile.Snapshot.Health, c.snapshotHealth) << c.name;
        EXPECT_EQ(floor.floorState, c.choice) << c.name;
        EXPECT_EQ(profile.Health, 0) << c.name << ": the run is over";
    }

    // In a cleared room the run in progress is stored as it stands.
    PlayerProfile& profile = PlayerProfile::Instance();
    // Health is 5 while the snapshot still holds 4 from the last case, so reading 5 afterwards
    // means the snapshot took the health as it stood before the choice ended the run.
    profile.GameMode = 2;
    profile.Health = 5;
    PlaceRoom(true);
    floor.ApplyPauseChoice(4);
    EXPECT_EQ(profile.Snapshot.Health, 5);
}

// Each case arranges something that could soften or block the hit that ends the run. The outcome
// must not vary: health 0, currency 0, and points at 1000 + 120 = 1120.
TEST_F(PauseChoiceTest, EndingTheRunBanksTheRunCurrencyOnceWhateverTheHitDoes) {
    struct Case {
        std::string name;
        std::function<void(Player&, PlayerProfile&)> arrange;
        std::int32_t healthAfter;
    };
    const Case cases[] = {
        {"a plain end", [](Player&, PlayerProfile&) {}, 0},
        {"the hit grace runs", [](Player& p, PlayerProfile&) { p.hitGraceTimer = 0.4f; }, 0},
        {"the gamble makes the hit free",
         [](Player&, PlayerProfile& profile) {
             profile.ApplyRunFlag(std::uint64_t{1} << 38, nullptr, nullptr, nullptr, false);
             profile.RunRandomFactor = 0.0f;
         },
         0},
        {"invulnerable", [](Player& p, PlayerProfile&) { p.invulnerabilityTimer = 1.0f; }, 0},
        {"a maximum health below 1", [](Player&, PlayerProfile& profile) { profile.MaxHealth = 0; }, 0},
    };
    for (const Case& c : cases) {
        PlayerProfile& profile = PlayerProfile::Instance();
        // The gamble case sets a run flag on the shared profile, so flags are cleared each time to
        // keep it out of the cases after it.
        profile.ClearRunFlags();
        profile.Health = 4;
        profile.MaxHealth = 6;
        profile.UpgradeCurrency = 120;
        profile.UpgradePoints = 1000;
        // The timers set by some cases live on the player, so each case gets a new one. The floor
        // must then be pointed at it, as the assignment destroys the old player.
        player = std::make_unique<Player>(100.0f, 100.0f);
        floor.SetPlayer(player.get());
        c.arrange(*player, profile);
        floor.ApplyPauseChoice(2);
        EXPECT_EQ(profile.Health, c.healthAfter) << c.name;
        EXPECT_EQ(profile.UpgradeCurrency, 0) << c.name;
        EXPECT_EQ(profile.UpgradePoints, 1120) << c.name << ": banked exactly once";
        EXPECT_TRUE(floor.IsRunOver()) << c.name;
    }
}

TEST_F(PauseChoiceTest, EndingTheRunClosesEveryPanelAndTheDialogueLine) {
    floor.upgradePanelOpen = floor.infoPanelOpen = floor.entryListOpen = true;
    floor.actionPanelOpen = floor.choicePanelOpen = floor.mapOpen = true;
    DialogueBox::Instance().ShowLine(33);
    // Goes through the real presses: accept on quit raises the prompt on no, left moves to yes,
    // and the second accept applies choice 4.
    floor.pauseCursor = 4;
    floor.OnMenuAccept(false);
    floor.OnMenuLeft();
    floor.OnMenuAccept(false);
    EXPECT_FALSE(floor.pauseOpen);
    EXPECT_TRUE(floor.confirmLatched);
    EXPECT_EQ(floor.floorState, 4);
    EXPECT_FALSE(floor.upgradePanelOpen || floor.infoPanelOpen || floor.entryListOpen || floor.actionPanelOpen ||
                 floor.choicePanelOpen || floor.mapOpen);
    EXPECT_TRUE(DialogueBox::Instance().IsIdle());
}

// With no player to hit, nothing is banked and the currency stays at 120. Health drops to 1 rather
// than 0, limited by the maximum, so a maximum of 0 leaves it at 0.
TEST_F(PauseChoiceTest, WithoutAPlayerOnlyTheHealthDrops) {
    floor.SetPlayer(nullptr);
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.Health = 5;
    floor.ApplyPauseChoice(3);
    EXPECT_EQ(profile.Health, 1);
    EXPECT_EQ(profile.UpgradeCurrency, 120);
    EXPECT_EQ(floor.floorState, 3);

    profile.MaxHealth = 0;
    profile.Health = 0;
    floor.ApplyPauseChoice(4);
    EXPECT_EQ(profile.Health, 0) << "never above a maximum below 1";
}

}  // namespace
}  // namespace game::pausetest
