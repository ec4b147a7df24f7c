#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/core/AppEntry.h"
#include "game/core/GameRoot.h"
#include "game/core/ScreenTransition.h"
#include "game/floors/Floor.h"
#include "game/menus/MenuScreen.h"
#include "game/menus/MenuSubPanel.h"
#include "game/services/PlayerProfile.h"
#include "platform/backend/headless/HeadlessEglBackend.h"
#include "tests/e2e/driver/E2eDriver.h"
#include "tests/e2e/driver/FrameCheck.h"
#include "tests/e2e/driver/KeyboardPlayer.h"
#include "tests/e2e/driver/WindowDisplay.h"
#include "tests/e2e/window/ScreenShots.h"
#include "tests/support/WindowTestLibraries.h"
#include "tests/support/XvfbServer.h"

namespace e2e {
namespace {

constexpr std::int64_t MaxFrames = 20000;
constexpr std::int32_t Seed = 7;

// Scenario 1 with the keyboard as far as the first frame of the guided floor, keeping the frames of
// its checkpoints. The same script runs in the window and on the headless display.
void PlayFreshStorage(Script& script, ScreenShots& shots) {
    game::ScreenTransition& transition = game::ScreenTransition::Instance();
    game::MenuScreen& title = game::MenuScreen::Instance();
    KeyboardPlayer keyboard(script);

    ASSERT_TRUE(script.Until([&] { return game::AppEntry::Game()->Phase() == 4 && transition.IsClear(); }, 15000))
        << "the title never came up";
    script.Step(20);
    ASSERT_EQ(title.State, game::MenuScreen::StateTitleCard);
    shots.Take(script, "title-card");

    keyboard.Press(Action::Confirm);
    ASSERT_TRUE(script.Until([&] { return title.State == game::MenuScreen::StateMainList && transition.IsClear(); }, 600))
        << "the title card was never passed";
    script.Step(10);
    shots.Take(script, "main-list");

    const bool story = script.Until(
        [&] {
            if (title.PendingState != game::MenuScreen::StateStory && !keyboard.IsHeld(Action::Confirm)) {
                keyboard.Press(Action::Confirm);
            }
            return title.State == game::MenuScreen::StateStory;
        },
        600);
    ASSERT_TRUE(story) << "play did not lead to the intro story";
    ASSERT_TRUE(script.Until([&] { return transition.IsClear(); }, 600)) << "the story stayed covered";
    script.Step(30);
    shots.Take(script, "story");

    ASSERT_TRUE(script.Until(
        [&] {
            keyboard.Press(Action::Confirm, 3, 9);
            return game::AppEntry::Game()->Phase() == 5;
        },
        6000))
        << "the intro story never led to a run";
    game::Floor& floor = game::Floor::Instance();
    ASSERT_TRUE(script.Until([&] { return floor.IsReady(); }, 6000)) << "the guided floor never got ready";
    EXPECT_EQ(game::PlayerProfile::Instance().GameMode, 4);
    shots.Take(script, "first-floor");
}

std::filesystem::path RunFolder(const char* display, const char* scenario) {
    return std::filesystem::path(display) / scenario;
}

// The headless run of the script, whose frames the window's must equal (a CTest fixture of the
// window run).
TEST(WindowRunTwin, FreshStorageHeadless) {
    E2eDriver driver(E2eDriver::Options{.maxFrames = MaxFrames, .seed = Seed, .captureFrames = false});
    ScreenShots shots(RunFolder("headless", "fresh_keyboard"),
                      {[&](bool on) { driver.HeadlessBackend()->SetCaptureFrames(on); },
                       [&] { return driver.HeadlessBackend()->LastFrame(); }});
    const E2eDriver::Result result = driver.RunHeadless([&](Script& script) { PlayFreshStorage(script, shots); });
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.scriptCompleted);
    EXPECT_EQ(result.glErrors, 0);
    EXPECT_EQ(shots.Frames().size(), 4u);
}

class WindowRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ::testsupport::KeepWindowLibrariesLoaded();
    }

    void SetUp() override { STONEWAKE_REQUIRE_XVFB_SCREEN(WindowDisplay::Width, WindowDisplay::Height); }
};

TEST_F(WindowRun, FreshStorageMatchesTheHeadlessRun) {
    std::string reason;
    std::unique_ptr<WindowDisplay> window = WindowDisplay::TryCreate(-1, reason);
    ASSERT_TRUE(window) << "no window on the test's own X server: " << reason;
    E2eDriver driver(E2eDriver::Options{.maxFrames = MaxFrames, .seed = Seed, .captureFrames = false});
    window->SetRefreshHook([&] { return driver.NextRefresh(); });
    ScreenShots shots(RunFolder("window", "fresh_keyboard"),
                      {[&](bool on) { window->Egl().SetCaptureFrames(on); }, [&] { return window->Egl().LastFrame(); }});
    const E2eDriver::Result result = driver.RunOn(
        *window, [&](const SDL_Event& event) { EXPECT_TRUE(window->PushEvent(event)) << SDL_GetError(); },
        [&](Script& script) { PlayFreshStorage(script, shots); });
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.scriptCompleted);
    EXPECT_EQ(result.glErrors, 0);
    ASSERT_EQ(shots.Frames().size(), 4u);

    for (const auto& [name, frame] : shots.Frames()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(frame.Width, WindowDisplay::Width);
        EXPECT_EQ(frame.Height, WindowDisplay::Height);
        const std::filesystem::path twinFile = ScreenShots::FileOf(RunFolder("headless", "fresh_keyboard"), name);
        const platform::PresentedFrame twin = FrameCheck::LoadPng(twinFile);
        ASSERT_FALSE(twin.Empty()) << "the headless run left no frame at " << twinFile;
        const FrameCheck::Difference difference = FrameCheck::Compare(frame, twin);
        EXPECT_TRUE(difference.None()) << "the window's frame differs from the headless one: " << difference.Describe();
    }
}

}  // namespace
}  // namespace e2e
