#include <gtest/gtest.h>

#include <memory>

#include "game/core/AppEntry.h"
#include "game/core/GameRoot.h"
#include "game/core/ScreenTransition.h"
#include "game/menus/MenuScreen.h"
#include "game/services/InputBindings.h"
#include "game/services/RandomSource.h"
#include "tests/e2e/driver/E2eDriver.h"
#include "tests/e2e/driver/KeyboardPlayer.h"

namespace e2e {
namespace {

// The driver's own check: the product launches in lockstep with the script, with the seed and the
// clock of the test, and a key press through the window's event path passes the title card.
TEST(E2eDriver, LaunchesTheProductAndAKeyPressPassesTheTitleCard) {
    E2eDriver driver(E2eDriver::Options{.maxFrames = 20000, .seed = 4242, .captureFrames = false});
    std::int32_t seed = -1;
    std::int64_t titleFrame = -1;
    std::int64_t clockAtTitle = 0;
    const E2eDriver::Result result = driver.RunHeadless([&](Script& script) {
        game::ScreenTransition& transition = game::ScreenTransition::Instance();
        game::MenuScreen& title = game::MenuScreen::Instance();
        ASSERT_NE(game::AppEntry::Game(), nullptr);
        const std::int64_t clockAtStart = driver.Clock().Now();
        ASSERT_TRUE(script.Until([&] { return game::AppEntry::Game()->Phase() == 4 && transition.IsClear(); }, 15000))
            << "the title never came up";
        titleFrame = script.FrameNumber();
        clockAtTitle = driver.Clock().Now() - clockAtStart;
        seed = game::RandomSource::Instance().Generator().Seed();
        // The title card waits for a press.
        script.Step(30);
        EXPECT_EQ(title.State, game::MenuScreen::StateTitleCard);
        EXPECT_EQ(game::InputBindings::Instance().GetActiveDevice(), nullptr);

        KeyboardPlayer keyboard(script);
        keyboard.Press(Action::Confirm);
        ASSERT_TRUE(script.Until([&] { return title.State == game::MenuScreen::StateMainList && transition.IsClear(); },
                                 600))
            << "the title card was never passed";
        EXPECT_NE(game::InputBindings::Instance().GetActiveDevice(), nullptr);
    });
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.scriptCompleted);
    EXPECT_FALSE(result.frameBoundHit);
    EXPECT_EQ(result.glErrors, 0);
    EXPECT_EQ(seed, 4242);
    // The clock moved exactly one display period per refresh.
    EXPECT_EQ(clockAtTitle, titleFrame * fw::GameHost::DefaultTargetElapsedTime);
    EXPECT_EQ(game::AppEntry::Game(), nullptr) << "the game is disposed when the run ends";
}

}  // namespace
}  // namespace e2e
