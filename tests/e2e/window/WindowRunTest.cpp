#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
#include "tests/e2e/driver/ScriptedPlayer.h"
#include "tests/e2e/driver/WindowDisplay.h"
#include "tests/e2e/save/SaveScenarios.h"
#include "tests/e2e/window/FrameProbes.h"
#include "tests/e2e/window/ScreenShots.h"
#include "tests/support/WindowTestLibraries.h"
#include "tests/support/XvfbServer.h"

namespace e2e {
namespace {

constexpr std::int64_t MaxFrames = 60000;
constexpr std::int32_t Seed = 7;

// Scenario 1 with any player as far as the first frames of the guided floor and its pause menu,
// keeping the frames of its checkpoints.
void PlayFreshStorage(Script& script, ScriptedPlayer& player, ScreenShots& shots) {
    game::ScreenTransition& transition = game::ScreenTransition::Instance();
    game::MenuScreen& title = game::MenuScreen::Instance();

    ASSERT_TRUE(script.Until([&] { return game::AppEntry::Game()->Phase() == 4 && transition.IsClear(); }, 15000))
        << "the title never came up";
    ASSERT_EQ(title.State, game::MenuScreen::StateTitleCard);
    // The card's prompt blinks: the next refresh draws it lit.
    ASSERT_TRUE(script.Until(
        [&] { return title.BlinkOn && title.BlinkTimer < game::MenuScreen::BlinkSeconds / 2; }, 120))
        << "the title card's prompt never blinked on";
    ProbeTitleCard(shots.Take(script, "title-card"));

    player.Press(Action::Confirm);
    ASSERT_TRUE(script.Until([&] { return title.State == game::MenuScreen::StateMainList && transition.IsClear(); }, 600))
        << "the title card was never passed";
    script.Step(10);
    const platform::PresentedFrame& list = shots.Take(script, "main-list");
    ProbeMainList(list, player.Path());

    // With the keyboard no entry is lit after the pointer's first draw: the first confirm lights
    // "play". The pad finds it lit; touch lights it under the finger that chooses it.
    if (player.Path() == InputPath::Keyboard) {
        ASSERT_EQ(title.Cursor, game::MenuScreen::CursorNone);
        player.Press(Action::Confirm);
        ASSERT_EQ(title.Cursor, game::MenuScreen::CursorPlay);
        ASSERT_EQ(title.PendingState, game::MenuScreen::NoPendingState);
        ProbeMainListLight(list, shots.Take(script, "main-list-lit"));
    } else if (player.Path() == InputPath::Pad) {
        ASSERT_EQ(title.Cursor, game::MenuScreen::CursorPlay);
    }
    const std::optional<fw::IntRect> playArea = title.EntryHitArea(game::MenuScreen::CursorPlay);
    ASSERT_TRUE(playArea.has_value());
    const MenuEntry play{game::MenuScreen::CursorPlay, *playArea, [&] { return title.Cursor; }, 3, false};
    const bool story = script.Until(
        [&] {
            if (title.PendingState != game::MenuScreen::StateStory && !player.IsHeld(Action::Confirm)) {
                player.ActivateEntry(play);
            }
            return title.State == game::MenuScreen::StateStory;
        },
        600);
    ASSERT_TRUE(story) << "play did not lead to the intro story";
    ASSERT_TRUE(script.Until([&] { return transition.IsClear(); }, 600)) << "the story stayed covered";
    // The first picture is kept the refresh its fade-in ends: the story starts once its sheet is in,
    // whose load on the worker may take a refresh more or less from run to run.
    const game::MenuSubPanel& intro = game::MenuSubPanel::Instance();
    ASSERT_TRUE(script.Until([&] { return intro.Page > 0 || intro.Phase >= 2; }, 600)) << "the story never started";
    ASSERT_EQ(intro.Page, 0) << "the first picture went by unseen";
    shots.Take(script, "story");

    ASSERT_TRUE(script.Until(
        [&] {
            player.Press(Action::Confirm, 3, 9);
            return game::AppEntry::Game()->Phase() == 5;
        },
        6000))
        << "the intro story never led to a run";
    game::Floor& floor = game::Floor::Instance();
    ASSERT_TRUE(script.Until([&] { return floor.IsReady(); }, 6000)) << "the guided floor never got ready";
    EXPECT_EQ(game::PlayerProfile::Instance().GameMode, 4);
    // The guided floor starts under the cover held for the guide's introduction.
    ProbeCover(shots.Take(script, "first-floor"));

    // Once the cover lifts, the floor shows; pausing veils it.
    ASSERT_TRUE(script.Until([&] { return transition.IsClear(); }, 3000)) << "the guided floor's cover never lifted";
    const platform::PresentedFrame& shown = shots.Take(script, "floor-shown");
    ProbeFloorControls(shown, player.Path());
    ASSERT_TRUE(script.Until(
        [&] {
            player.Press(Action::Pause, 2, 4);
            return floor.IsPauseOpen();
        },
        120))
        << "the pause menu never opened";
    script.Step(10);
    const platform::PresentedFrame& paused = shots.Take(script, "pause-guided");
    ProbeDarkVeil(paused);
    ProbeLitFrame(paused);
    // The top of the guided room's column of tiles, above the pause menu's entries.
    ProbeVeilOver(shown, paused, 810, 64, 300, 52);
}

// Scenario 2 with any player, its checkpoints kept and probed as they come.
void PlaySavedProfile(Script& script, ScriptedPlayer& player, ScreenShots& shots) {
    PlaySavedProfileRun(script, player, [&](const char* name) {
        const std::string checkpoint = name;
        const platform::PresentedFrame& frame = shots.Take(script, checkpoint);
        if (checkpoint == "map-open") {
            ProbeHudBars(frame);
            ProbeHudLayout(frame, player.Path());
        } else if (checkpoint == "pause") {
            ProbeDarkVeil(frame);
            ProbeLitFrame(frame);
        }
        // Options tab 3 is checked against the headless frame only.
    });
}

struct WindowScenario {
    const char* name;
    void (*play)(Script&, ScriptedPlayer&, ScreenShots&);
    std::vector<const char*> checkpoints;
    // Fixed steps of the game per refresh, the same in the window and in the run compared with it:
    // each refresh is drawn (and in the window presented) on the CPU, so fewer refreshes for the same
    // play make the run cheaper.
    std::int32_t stepsPerRefresh;

    E2eDriver::Options DriverOptions() const {
        return E2eDriver::Options{
            .maxFrames = MaxFrames, .seed = Seed, .captureFrames = false, .stepsPerRefresh = stepsPerRefresh};
    }
};

const WindowScenario FreshStorage{
    "fresh", &PlayFreshStorage, {"title-card", "main-list", "story", "first-floor", "floor-shown", "pause-guided"}, 3};
// As the headless save scenario runs it (SaveScenarioTest.cpp), whose frames the window's must equal.
const WindowScenario SavedProfile{"saved", &PlaySavedProfile, {"map-open", "pause", "options-3"}, 1};

void ExpectCompleted(const E2eDriver::Result& result, const ScreenShots& shots, const WindowScenario& scenario) {
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.scriptCompleted);
    EXPECT_FALSE(result.frameBoundHit);
    EXPECT_EQ(result.glErrors, 0);
    for (const char* checkpoint : scenario.checkpoints) {
        EXPECT_EQ(shots.Frames().count(checkpoint), 1u) << "no frame kept at " << checkpoint;
    }
}

// One run of a scenario with the player of a path.
void PlayWith(const WindowScenario& scenario, InputPath path, Script& script, ScreenShots& shots) {
    const std::unique_ptr<ScriptedPlayer> player = MakePlayer(path, script);
    ASSERT_NE(player, nullptr) << "no player for " << path;
    scenario.play(script, *player, shots);
}

// The headless run of scenario 1, whose frames the window's must equal (a CTest fixture of the
// window run). Scenario 2's window runs compare with the frames its headless save scenario keeps.
class WindowRunTwin : public ::testing::TestWithParam<InputPath> {};

TEST_P(WindowRunTwin, FreshStorageHeadless) {
    E2eDriver driver(FreshStorage.DriverOptions());
    ScreenShots shots(ScreenShots::RunFolder("headless", FreshStorage.name, GetParam()),
                      ScreenShots::HeadlessSource(driver));
    const E2eDriver::Result result =
        driver.RunHeadless([&](Script& script) { PlayWith(FreshStorage, GetParam(), script, shots); });
    ExpectCompleted(result, shots, FreshStorage);
}

// The product in its SDL window on the test's own X server, with a screen of the headless display's
// size: the window's back buffer is the game's frame pixel for pixel, and real SDL events from SDL's
// own queue drive it.
class WindowRun : public ::testing::TestWithParam<InputPath> {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ::testsupport::KeepWindowLibrariesLoaded();
    }

    void SetUp() override { STONEWAKE_REQUIRE_XVFB_SCREEN(WindowDisplay::Width, WindowDisplay::Height); }

    static void Run(const WindowScenario& scenario, InputPath path) {
        std::string reason;
        std::unique_ptr<WindowDisplay> window = WindowDisplay::TryCreate(-1, reason);
        ASSERT_TRUE(window) << "no window on the test's own X server: " << reason;
        E2eDriver driver(scenario.DriverOptions());
        window->SetRefreshHook([&] { return driver.NextRefresh(); });
        ScreenShots shots(ScreenShots::RunFolder("window", scenario.name, path), {[&](bool on) { window->Egl().SetCaptureFrames(on); },
                                                          [&] { return window->Egl().LastFrame(); }});
        const E2eDriver::Result result = driver.RunOn(
            *window, [&](const SDL_Event& event) { EXPECT_TRUE(window->PushEvent(event)) << SDL_GetError(); },
            [&](Script& script) { PlayWith(scenario, path, script, shots); });
        ExpectCompleted(result, shots, scenario);

        for (const auto& [name, frame] : shots.Frames()) {
            SCOPED_TRACE(name);
            EXPECT_EQ(frame.Width, WindowDisplay::Width);
            EXPECT_EQ(frame.Height, WindowDisplay::Height);
            const std::filesystem::path twinFile =
                ScreenShots::FileOf(ScreenShots::RunFolder("headless", scenario.name, path), name);
            const platform::PresentedFrame twin = FrameCheck::LoadPng(twinFile);
            ASSERT_FALSE(twin.Empty()) << "the headless run left no frame at " << twinFile;
            const FrameCheck::Difference difference = FrameCheck::Compare(frame, twin);
            EXPECT_TRUE(difference.None()) << "the window's frame differs from the headless one: "
                                           << difference.Describe();
        }
    }
};

TEST_P(WindowRun, FreshStorageMatchesTheHeadlessRun) { Run(FreshStorage, GetParam()); }

TEST_P(WindowRun, SavedProfileMatchesTheHeadlessRun) { Run(SavedProfile, GetParam()); }

const auto Paths = ::testing::Values(InputPath::Keyboard, InputPath::Pad, InputPath::Touch);
const auto PathParamName = [](const ::testing::TestParamInfo<InputPath>& param) { return PathName(param.param); };
INSTANTIATE_TEST_SUITE_P(Paths, WindowRunTwin, Paths, PathParamName);
INSTANTIATE_TEST_SUITE_P(Paths, WindowRun, Paths, PathParamName);

}  // namespace
}  // namespace e2e
