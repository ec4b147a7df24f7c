#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/driver/E2eDriver.h"
#include "tests/e2e/driver/ScriptedPlayer.h"
#include "tests/e2e/save/SaveScenarios.h"
#include "tests/e2e/window/ScreenShots.h"

namespace e2e {
namespace {

// Scenarios 2 and 3 as two processes on one storage folder: the test runner starts the second only
// after the first passed (and the first only after the profile fixture wrote its store).
class SavedRunScenario : public ::testing::TestWithParam<InputPath> {
protected:
    // keepFrames: the checkpoint frames are kept (ScreenShots), for the window run of the same script.
    void Run(void (*scenario)(Script&, ScriptedPlayer&, const Checkpoint&), bool keepFrames = false) {
        E2eDriver driver(E2eDriver::Options{.maxFrames = 60000, .seed = 7, .captureFrames = false});
        bool built = true;
        const E2eDriver::Result result = driver.RunHeadless([&](Script& script) {
            const std::unique_ptr<ScriptedPlayer> player = MakePlayer(GetParam(), script);
            if (!player) {
                built = false;
                return;
            }
            if (!keepFrames) {
                scenario(script, *player, {});
                return;
            }
            ScreenShots shots(ScreenShots::RunFolder("headless", "saved", GetParam()), ScreenShots::HeadlessSource(driver));
            scenario(script, *player, [&](const char* name) { shots.Take(script, name); });
        });
        if (!built) {
            GTEST_SKIP() << "no scripted player for " << GetParam();
        }
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_TRUE(result.scriptCompleted);
        EXPECT_FALSE(result.frameBoundHit);
        EXPECT_EQ(result.glErrors, 0);
    }
};

TEST_P(SavedRunScenario, QuitsToTheTitleWithTheRunSaved) { Run(&PlaySavedProfileRun, true); }

TEST_P(SavedRunScenario, ResumesTheRunAfterARestart) { Run(&ResumeSavedRun); }

INSTANTIATE_TEST_SUITE_P(Paths, SavedRunScenario, ::testing::Values(InputPath::Keyboard, InputPath::Pad, InputPath::Touch),
                         [](const ::testing::TestParamInfo<InputPath>& path) { return PathName(path.param); });

}  // namespace
}  // namespace e2e
