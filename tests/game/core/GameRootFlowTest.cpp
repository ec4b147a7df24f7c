/*
 * Drives a GameRoot through its numbered phases against fake seams and checks where each screen
 * change ends and which calls it makes. A test sets answers on the fakes, covers the screen,
 * steps, lets the background task finish, then compares the phase, the calls traced since a mark
 * and the state of the transition. The mark has to be taken before the step that makes the change,
 * and the task has to finish before the trace is compared. Other tests hold a traced call to keep
 * the background body blocked while steps and frames go on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/host/FrameTime.h"
#include "game/core/GameRoot.h"
#include "game/core/ScreenTransition.h"
#include "tests/support/game/GameRootFixture.h"

namespace game {
namespace {

using testsupport::GameRootFixture;
using Calls = std::vector<std::string>;

class GameRootFlowTest : public GameRootFixture {
protected:
    // The calls traced since the mark.
    Calls CallsSince(std::size_t mark) const {
        // Works on one copy, so both iterators belong to the same vector even if the worker adds
        // calls meanwhile. The mark must not exceed the traced count, so a mark taken before
        // trace.Clear() is no use after it.
        const Calls all = fakes->trace.Calls();
        return Calls(all.begin() + static_cast<std::ptrdiff_t>(mark), all.end());
    }
    std::size_t Mark() const { return fakes->trace.Calls().size(); }

    // Checks a reveal that has only just begun. The hold is compared with the full 3 s or with 0,
    // so this has to run before further steps count it down.
    void ExpectReveal(bool titleCard) {
        EXPECT_EQ(fakes->transition.State(), 1);
        EXPECT_EQ(fakes->transition.TitleCardState(), titleCard ? 1 : 0);
        EXPECT_FLOAT_EQ(fakes->transition.Hold(), titleCard ? 3.0f : 0.0f);
    }
};

TEST_F(GameRootFlowTest, StartUpRunsThroughLoadingToTheTitle) {
    EXPECT_EQ(root->Phase(), 0);
    Steps(1);
    EXPECT_EQ(root->Phase(), 1);
    Steps(1);
    EXPECT_EQ(root->Phase(), 2);
    EXPECT_TRUE(fakes->trace.Contains("LoadBank 0"));
    FinishTask();
    EXPECT_FALSE(root->LoadingData());
    const std::size_t mark = Mark();
    // The loading screen is covered, then the title music starts and the reveal waits 0.15 s.
    ASSERT_TRUE(StepUntil([&] { return root->Phase() == 4; }));
    EXPECT_EQ(CallsSince(mark), (Calls{"RequestTrackingAuthorization", "PlaySound 1"}));
    EXPECT_EQ(fakes->transition.State(), 1);
    // One 1/60 s step may already have come off the hold: 0.15 - 0.0167 leaves 0.133, while a
    // second step would leave 0.117 and fail.
    EXPECT_GT(fakes->transition.Hold(), 0.13f);
    EXPECT_GT(fakes->menus.indicatorUpdates, 10);
}

TEST_F(GameRootFlowTest, LoadingScreenStaysWhileABankOrTheSyncIsPending) {
    // The two waits act at different points. A loading bank keeps the cover from starting, so the
    // screen stays clear; a pending sync lets the cover finish but keeps phase 2 behind it.
    fakes->services.loadingBanks = true;
    Steps(2);
    FinishTask();
    Steps(60);
    EXPECT_EQ(root->Phase(), 2);
    EXPECT_TRUE(fakes->transition.IsClear());

    fakes->services.loadingBanks = false;
    fakes->services.syncPending = true;
    ASSERT_TRUE(StepUntil([&] { return fakes->transition.IsCoveredIdle(); }));
    Steps(30);
    EXPECT_EQ(root->Phase(), 2);
    fakes->services.syncPending = false;
    Steps(1);
    EXPECT_EQ(root->Phase(), 4);
}

TEST_F(GameRootFlowTest, TitleStartBeginsANewRunBehindTheTitleCard) {
    BootToTitle();
    // The request stays raised throughout. It is taken only once the screen is covered, and the
    // test starts that cover itself further down.
    fakes->menus.startRequested = true;
    Steps(5);
    EXPECT_EQ(root->Phase(), 4) << "a start waits for the cover";
    fakes->transition.Start(false);
    const std::size_t mark = Mark();
    ASSERT_TRUE(StepUntil([&] { return root->Phase() == 5; }));
    FinishTask();
    EXPECT_EQ(CallsSince(mark), (Calls{"StopCurrentMusic", "SelectGameMode 0", "ClearItemMarkers",
                                       "StartFloor", "ClearRunSnapshot"}));
    ExpectReveal(true);
}

// One row of the transition table out of play, panel or text screens: how the flow gets there, what
// the floor or screen answers, and what the flow then does.
struct FlowRow {
    const char* name;
    std::function<void(testsupport::FakeGameSeams&)> script;
    std::int32_t phase;
    Calls calls;
    bool titleCard;
};

class GameRootFlowTableTest : public GameRootFlowTest {
protected:
    // Needs a started run. Ends it with floor state 6 and a panel sequence, which leads to the
    // panel screen. The sequence stays at 1 afterwards, so a caller that wants another value must
    // set it.
    void ReachPhase6() {
        fakes->floors.runOver = true;
        fakes->floors.floorState = 6;
        fakes->services.panelSequence = 1;
        CoverAndStep();
        // Withdrawn once the step has read it, so that later steps do not find the run over again.
        fakes->floors.runOver = false;
        FinishTask();
        ASSERT_EQ(root->Phase(), 6);
    }
    void ReachPhase7() {
        fakes->floors.runOver = true;
        fakes->floors.floorState = 6;
        fakes->services.runChoice = 1;
        CoverAndStep();
        fakes->floors.runOver = false;
        FinishTask();
        ASSERT_EQ(root->Phase(), 7);
    }
};

TEST_F(GameRootFlowTableTest, EveryScreenChangeOfPlayAndItsScreens) {
    using F = testsupport::FakeGameSeams;
    // What the floor and the services answer picks the branch. With floor state 4 the game mode
    // decides the first SaveProfile argument: mode 2 gives 1, mode 1 gives 0. With floor state 6
    // the panel sequence, the runChoice and the panel screen setting lead to phase 5, 6 or 7.
    const std::vector<FlowRow> rows = {
        {"floor state 4: back to the title, the run kept",
         [](F& f) { f.floors.runOver = true, f.floors.floorState = 4, f.services.gameMode = 2; }, 4,
         {"StopAllActorSounds", "StopCurrentRoomSounds", "ResetMenu", "PlaySound 1", "SaveProfile 1 0"}, false},
        {"floor state 4 between runs: back to the title",
         [](F& f) { f.floors.runOver = true, f.floors.floorState = 4, f.services.gameMode = 1; }, 4,
         {"StopAllActorSounds", "StopCurrentRoomSounds", "ResetMenu", "PlaySound 1", "SaveProfile 0 0"}, false},
        {"floor state 2: the next level",
         [](F& f) { f.floors.runOver = true, f.floors.floorState = 2; }, 5,
         {"StopAllActorSounds", "StopCurrentRoomSounds", "SelectGameMode 1", "ClearItemMarkers",
          "SaveProfile 0 0", "StartFloor"},
         true},
        {"floor state 3: a restart",
         [](F& f) { f.floors.runOver = true, f.floors.floorState = 3; }, 5,
         {"StopAllActorSounds", "StopCurrentRoomSounds", "SetReturningFlag", "ApplyStartMode 1", "ClearItemMarkers",
          "SaveProfile 0 0", "StartFloor"},
         true},
        {"run over with a panel sequence: the panel screen",
         [](F& f) { f.floors.runOver = true, f.floors.floorState = 6, f.services.panelSequence = 1; }, 6,
         {"StopAllActorSounds", "StopCurrentRoomSounds", "RecordRunUnlock", "RecordRunEnd", "SetPanelScreenTint", "SaveProfile 0 0",
          "EnterPanelScreen"},
         false},
        {"run over without text panel and the panel screen off: a new run at once",
         [](F& f) {
             // A runChoice of 3 opens no text panel, unlike 1 and 2, and with the panel screen off
             // nothing stands between the old run and the next, so phase 5 follows directly.
             f.floors.runOver = true, f.floors.floorState = 6, f.services.runChoice = 3;
             f.menus.settings.SetShowPanelScreen(false);
         },
         5,
         {"StopAllActorSounds", "StopCurrentRoomSounds", "RecordRunUnlock", "RecordRunEnd", "SetReturningFlag", "ApplyStartMode 1",
          "ClearItemMarkers", "SaveProfile 0 0", "StartFloor"},
         true},
        {"run over with an ending: the text panel",
         [](F& f) { f.floors.runOver = true, f.floors.floorState = 6, f.services.runChoice = 2; }, 7,
         {"StopAllActorSounds", "StopCurrentRoomSounds", "RecordRunUnlock", "RecordRunEnd", "SetReturningFlag", "OpenTextPanel 2",
          "SaveProfile 0 0", "LoadTextPanelAtlas"},
         false},
        {"next floor requested",
         [](F& f) { f.floors.runEnded = true; }, 5,
         {"ApplyStartMode 0", "ClearItemMarkers", "SaveProfile 0 0", "StartFloor"}, true},
        {"next floor requested between runs",
         [](F& f) { f.floors.runEnded = true, f.services.gameMode = 1; }, 5,
         {"ApplyStartMode 0", "SetReturningFlag", "ClearItemMarkers", "SaveProfile 0 0", "StartFloor"},
         true},
    };
    for (const FlowRow& row : rows) {
        SCOPED_TRACE(row.name);
        // gtest has already called SetUp once and calls TearDown once more after the test, so
        // rebuilding in this order keeps the calls paired. Each row then starts from a new fixture
        // instead of the last row's state.
        TearDown();
        SetUp();
        StartRun();
        row.script(*fakes);
        const std::size_t mark = Mark();
        CoverAndStep();
        // StartFloor is called from the background body, so comparing any earlier could miss the
        // end of the list.
        FinishTask();
        EXPECT_EQ(root->Phase(), row.phase);
        EXPECT_EQ(CallsSince(mark), row.calls);
        ExpectReveal(row.titleCard);
        // The trace records SetPanelScreenTint without its argument, so the colour needs a check
        // of its own.
        if (row.phase == 6) {
            EXPECT_EQ(fakes->menus.panelTint, fw::PackedColor::FromRgbaBytes(255, 173, 59, 255));
        }
    }
}

TEST_F(GameRootFlowTableTest, PanelAndTextScreensLeadOnWhenCovered) {
    struct Row {
        const char* name;
        bool fromText;
        // Read only for rows that start on the panel screen, as panelScreen is only for rows that
        // start on the text panel.
        std::int32_t panelSequence;
        bool panelScreen;
        std::int32_t phase;
        Calls calls;
        bool titleCard;
    };
    const std::vector<Row> rows = {
        {"panel screen to play", false, 1, true, 5,
         {"SetReturningFlag", "ApplyStartMode 1", "ClearItemMarkers", "StartFloor"}, true},
        {"panel screen to the title", false, 0, true, 4, {"ResetMenu", "PlaySound 1"}, false},
        {"text panel to the panel screen", true, 0, true, 6, {"SetPanelScreenTint", "EnterPanelScreen"}, false},
        {"text panel to the title", true, 0, false, 4, {"ResetMenu", "PlaySound 1"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        StartRun();
        if (row.fromText) {
            ReachPhase7();
            fakes->menus.settings.SetShowPanelScreen(row.panelScreen);
            // The ending reaches its end in a step: the flow covers (releasing its sheets) and stops the music.
            fakes->menus.textPanelEndsOnUpdate = true;
            // No Start call is made in this branch, so reaching state 2 shows that the flow began
            // the cover by itself.
            ASSERT_TRUE(StepUntil([&] { return fakes->transition.State() == 2; }));
            EXPECT_TRUE(fakes->trace.Contains("StopCurrentMusic"));
            ASSERT_TRUE(StepUntil([&] { return fakes->transition.IsCoveredIdle(); }));
        } else {
            ReachPhase6();
            fakes->services.panelSequence = row.panelSequence;
            // Without a sequence the run must have reached an ending to go back to the title.
            fakes->services.runChoice = row.panelSequence != 0 ? 3 : 0;
            fakes->transition.Start(false);
            ASSERT_TRUE(StepUntil([&] { return fakes->transition.IsCoveredIdle(); }));
        }
        // Taken once the screen is covered, so StopCurrentMusic and whatever else the cover traced
        // stay out of the row's list.
        const std::size_t mark = Mark();
        Steps(1);
        FinishTask();
        EXPECT_EQ(root->Phase(), row.phase);
        EXPECT_EQ(CallsSince(mark), row.calls);
        ExpectReveal(row.titleCard);
    }
}

TEST_F(GameRootFlowTest, AccessPointShowsOnlyOnTheBareTitleMenu) {
    Steps(3);
    EXPECT_FALSE(fakes->services.accessPointShown);
    BootToTitle();
    struct Case {
        const char* what;
        std::function<void()> set;
        bool shown;
    };
    auto& m = fakes->menus;
    const std::vector<Case> cases = {
        {"bare title", [] {}, true},
        {"options open", [&] { m.optionsOpen = true; }, false},
        {"credits open", [&] { m.creditsOpen = true; }, false},
        {"a dialog open", [&] { m.dialogOpen = true; }, false},
        {"menu state 2", [&] { m.menuState = 2; }, false},
        {"menu state 1", [&] { m.menuState = 1; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the reset the options flag would still be up in the credits case, which would
        // then pass even if creditsOpen were ignored.
        m.optionsOpen = m.creditsOpen = m.dialogOpen = false;
        m.menuState = 0;
        c.set();
        Steps(1);
        EXPECT_EQ(fakes->services.accessPointShown, c.shown);
    }
}

TEST_F(GameRootFlowTest, TitleCardHoldKeepsTheFloorStill) {
    fakes->services.hasDevice = true;
    StartRun();
    ASSERT_TRUE(fakes->transition.IsHolding());
    const int pointerChecks = fakes->services.pointerChecks;
    // At 1/60 s a step this is 2 s, inside the 3 s title card hold: the floor must not update, yet
    // the pointer is still checked.
    Steps(120);
    EXPECT_EQ(fakes->floors.floorUpdates, 0);
    EXPECT_GT(fakes->services.pointerChecks, pointerChecks);
    ASSERT_TRUE(StepUntil([&] { return !fakes->transition.IsHolding(); }, 200));
    Steps(2);
    EXPECT_GT(fakes->floors.floorUpdates, 0);
}

TEST_F(GameRootFlowTest, PlayTimeAndSoundChecksWaitWhileAFloorIsBuilt) {
    fakes->services.hasDevice = true;
    StartRun();
    Steps(1);
    EXPECT_GT(fakes->services.playTime, 0.0);
    fakes->trace.Hold("StartFloor");
    fakes->floors.runEnded = true;
    CoverAndStep();
    fakes->floors.runEnded = false;
    // The worker runs the body in its own time. Waiting here puts the samples below inside the
    // build, so play time counted before it cannot upset the comparison.
    fakes->trace.WaitUntilBlocked("StartFloor");
    const double playTime = fakes->services.playTime;
    const int validations = fakes->floors.soundValidations;
    Steps(30);
    EXPECT_EQ(fakes->services.playTime, playTime);
    EXPECT_EQ(fakes->floors.soundValidations, validations);
    // Has to come before FinishTask, which would otherwise wait for a body that stays blocked.
    fakes->trace.Release("StartFloor");
    FinishTask();
    ASSERT_TRUE(StepUntil([&] { return !fakes->transition.IsBusy(); }));
    Steps(1);
    EXPECT_GT(fakes->services.playTime, playTime);
    EXPECT_GT(fakes->floors.soundValidations, validations);
}

// The body owns the floor and the run while it builds them: the steps and frames meanwhile neither ask
// the floor anything nor read the run through the touch controls and the pointer.
TEST_F(GameRootFlowTest, WhileAFloorIsBuiltTheStepsAndFramesLeaveTheFloorAlone) {
    fakes->services.hasDevice = true;
    StartRun();
    ASSERT_TRUE(StepUntil([&] { return !fakes->transition.IsHolding(); }, 400));
    fakes->floors.flashAlpha = 0.5f;
    fakes->floors.pauseOpen = true;
    fakes->trace.Hold("StartFloor");
    fakes->floors.runEnded = true;
    CoverAndStep();
    fakes->floors.runEnded = false;
    fakes->trace.WaitUntilBlocked("StartFloor");
    // Zeroed while the worker stands still in StartFloor, so the count comes only from the steps
    // and frames below.
    fakes->floors.queries = 0;
    const int touchUpdates = fakes->services.touchUpdates;
    const int pointerChecks = fakes->services.pointerChecks;
    // Drops whatever earlier frames drew, so the DrawTouchControls check sees only the frames of
    // the loop.
    fakes->trace.Clear();
    for (int i = 0; i < 30; ++i) {
        root->StepFrame(1.0f / 60.0f);
        root->Draw(fw::FrameTime(0, 166667));
    }
    EXPECT_EQ(fakes->floors.queries, 0);
    EXPECT_EQ(fakes->services.touchUpdates, touchUpdates);
    EXPECT_EQ(fakes->services.pointerChecks, pointerChecks);
    EXPECT_FALSE(fakes->trace.Contains("DrawTouchControls"));

    fakes->trace.Release("StartFloor");
    FinishTask();
    // One step after the build, touch and pointer are read again although the card still holds;
    // the floor queries are checked only after the hold has ended.
    Steps(1);
    EXPECT_GT(fakes->services.touchUpdates, touchUpdates);
    EXPECT_GT(fakes->services.pointerChecks, pointerChecks) << "the title card still holds";
    ASSERT_TRUE(StepUntil([&] { return !fakes->transition.IsHolding(); }, 400));
    Steps(1);
    EXPECT_GT(fakes->floors.queries, 0);
}

TEST_F(GameRootFlowTest, OptionsUpdateOnlyWhereTheyAreOpen) {
    BootToTitle();
    Steps(2);
    EXPECT_EQ(fakes->menus.optionsUpdates, 0);
    fakes->menus.optionsOpen = true;
    Steps(2);
    EXPECT_EQ(fakes->menus.optionsUpdates, 2);
}

TEST_F(GameRootFlowTest, LeavingFullScreenRemembersTheWindowMode) {
    ASSERT_TRUE(root->DeviceManagerOf().FullScreen());
    // Both values differ from what the request must leave behind, so the checks cannot pass on old
    // state: mode 0 moves to SavedDisplayMode and WindowMode becomes 2.
    fakes->menus.settings.SetWindowMode(0);
    fakes->menus.settings.SetNeedsSave(false);
    GameRoot::ExitFullScreenRequested = true;
    Steps(1);
    EXPECT_FALSE(GameRoot::ExitFullScreenRequested);
    EXPECT_FALSE(root->DeviceManagerOf().FullScreen());
    EXPECT_EQ(root->SavedDisplayMode(), 0);
    EXPECT_EQ(fakes->menus.settings.WindowMode(), 2);
    EXPECT_TRUE(fakes->menus.settings.DisplayChanged());
    EXPECT_TRUE(fakes->menus.settings.NeedsSave());
    // Out of full screen the request stays raised.
    GameRoot::ExitFullScreenRequested = true;
    Steps(1);
    EXPECT_TRUE(GameRoot::ExitFullScreenRequested);
    // The flag is static and outlives this root, so the test lowers it before anything else runs
    // in the process.
    GameRoot::ExitFullScreenRequested = false;
}

}  // namespace
}  // namespace game
