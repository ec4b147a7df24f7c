/*
 * Checks the background task that GameRoot hands to the shared worker: the order and thread of the
 * start-up load, the wait while it runs, and how a failure comes back. The trace can hold a named
 * call or make it throw, which stops the body at a chosen point. An exception on the worker is
 * kept as TaskError and raised, wrapped, by the next StepFrame on the game's thread. Starting
 * another task clears it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/core/BackgroundTaskError.h"
#include "game/core/GameRoot.h"
#include "game/core/TaskWorker.h"
#include "tests/support/game/GameRootFixture.h"

namespace game {
namespace {

using testsupport::GameRootFixture;
using Calls = std::vector<std::string>;

// The whole body in order. Textures 0 and 2 are ensured twice, so the order matters beyond the set
// of names. The first entry carries the language and is replaced where a test picks another.
const Calls StartUpLoad = {"LoadLanguage 0",          "LoadFonts",
                           "EnsureTexture 0 3",       "EnsureTexture 1 3",
                           "EnsureTexture 2 3",       "EnsureTexture 3 3",
                           "EnsureTexture 6 3",       "EnsureTexture 10 3",
                           "LoadMenuAtlas",           "EnsureTexture 0 3",
                           "EnsureTexture 2 3",       "LoadEffectDatabase",
                           "LoadProjectileTemplates", "LoadWeaponTemplates",
                           "LoadTemplateBDatabase",   "LoadTemplateADatabase",
                           "LoadRoomLibrary",         "LoadLayoutParameters",
                           "SizeDiscoveryArrays"};

class GameRootTasksTest : public GameRootFixture {};

TEST_F(GameRootTasksTest, StartUpLoadRunsInOrderOnTheWorker) {
    // Construction and content load came first, on this thread.
    EXPECT_EQ(fakes->trace.Calls(),
              (Calls{"InitializeSound", "BuildOptionValueTexts", "InitializePlatformServices", "SetUpAtlas Content",
                     "EnsureTexture 1 3", "ResetImpactFeedback"}));
    // Drops the construction calls, so that entry 0 below is the bank load made by the steps.
    fakes->trace.Clear();
    fakes->menus.settings.SetLanguage(1);
    Steps(2);
    FinishTask();
    const std::vector<testsupport::SeamTrace::Entry> entries = fakes->trace.Entries();
    // The 19 calls of the load plus LoadBank 0, which the game's own thread makes first. Fatal,
    // because the entries are indexed below.
    ASSERT_EQ(entries.size(), StartUpLoad.size() + 1);
    EXPECT_EQ(entries[0].call, "LoadBank 0");
    EXPECT_EQ(entries[0].thread, std::this_thread::get_id());
    // On the game's one worker, which the title menu's story load shares.
    std::thread::id worker;
    TaskWorker::Instance().Post([&worker] { worker = std::this_thread::get_id(); });
    // The posted lambda writes to a local through a reference, so the worker must be idle before
    // the value is read and before the test can return.
    TaskWorker::Instance().WaitIdle();
    ASSERT_NE(worker, std::this_thread::get_id());
    Calls load;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        load.push_back(entries[i].call);
        EXPECT_EQ(entries[i].thread, worker) << entries[i].call;
    }
    Calls expected = StartUpLoad;
    expected[0] = "LoadLanguage 1";
    EXPECT_EQ(load, expected);
    EXPECT_FALSE(root->LoadingData());
    EXPECT_EQ(root->TaskError(), nullptr);
    EXPECT_FALSE(fakes->transition.IsLoadingOverlayShown());
}

TEST_F(GameRootTasksTest, LoadingScreenWaitsWhileTheLoadRuns) {
    fakes->trace.Hold("LoadFonts");
    Steps(2);
    fakes->trace.WaitUntilBlocked("LoadFonts");
    Steps(90);
    EXPECT_TRUE(root->LoadingData());
    EXPECT_EQ(root->Phase(), 2);
    EXPECT_TRUE(fakes->transition.IsClear());
    // Exactly one update for each of the 90 steps; the two steps that led to phase 2 added none.
    EXPECT_EQ(fakes->menus.indicatorUpdates, 90);
    fakes->trace.Release("LoadFonts");
    FinishTask();
    ASSERT_TRUE(StepUntil([&] { return root->Phase() == 4; }));
}

TEST_F(GameRootTasksTest, FailureAtEachStepIsRaisedWrappedOnceAtTheNextStep) {
    for (std::size_t step = 0; step < StartUpLoad.size(); ++step) {
        const std::string call = StartUpLoad[step];
        SCOPED_TRACE(call);
        TearDown();
        SetUp();
        // Armed only after SetUp, since construction also calls EnsureTexture 1 3 and would fail
        // there instead of in the load. A name listed twice stops the load at its first call on
        // both passes.
        fakes->trace.FailOn(call);
        Steps(2);
        FinishTask();
        const Calls calls = fakes->trace.Calls();
        EXPECT_EQ(calls.back(), call) << "the load stops at the failing step";
        // The failed body never reaches its end, so the flag stays up and keeps the flow in phase
        // 2.
        EXPECT_TRUE(root->LoadingData());
        try {
            root->StepFrame(1.0f / 60.0f);
            ADD_FAILURE() << "no error raised";
        } catch (const BackgroundTaskError& error) {
            EXPECT_NE(std::string(error.what()).find("failed in " + call), std::string::npos) << error.what();
            try {
                std::rethrow_exception(error.Inner());
            } catch (const BackgroundTaskError&) {
                ADD_FAILURE() << "wrapped twice";
            } catch (const std::runtime_error& inner) {
                EXPECT_EQ(std::string(inner.what()), "failed in " + call);
            }
        }
        EXPECT_TRUE(root->LoadingData());
        EXPECT_EQ(root->Phase(), 2);
        // Dispose does not wait for a load that can no longer finish.
        fakes->trace.FailOn("");
    }
}

TEST_F(GameRootTasksTest, NextTaskClearsAnEarlierFailure) {
    fakes->trace.FailOn("LoadFonts");
    Steps(2);
    FinishTask();
    ASSERT_NE(root->TaskError(), nullptr);
    EXPECT_THROW(root->StepFrame(1.0f / 60.0f), BackgroundTaskError);
    // LoadFonts is still set to fail, but this body does not call it, so it ends without an error
    // and the old one is gone.
    root->StartBackgroundTask(&GameRoot::StartFloorTask);
    FinishTask();
    EXPECT_EQ(root->TaskError(), nullptr);
    EXPECT_NO_THROW(root->StepFrame(1.0f / 60.0f));
}

TEST_F(GameRootTasksTest, FailedScreenBodyLeavesTheOverlayOn) {
    StartRun();
    fakes->trace.FailOn("StartFloor");
    fakes->floors.runEnded = true;
    CoverAndStep();
    FinishTask();
    EXPECT_TRUE(fakes->transition.IsLoadingOverlayShown());
    EXPECT_THROW(root->StepFrame(1.0f / 60.0f), BackgroundTaskError);
    EXPECT_TRUE(fakes->transition.IsLoadingOverlayShown());
    fakes->trace.FailOn("");
}

}  // namespace
}  // namespace game
