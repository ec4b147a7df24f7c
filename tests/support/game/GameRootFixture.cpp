/*
 * Builds a game object over fakes for each test, drives it in steps of a sixtieth of a second and
 * takes it down again. The boot helpers wait on phase numbers and let the background worker finish
 * between them, so StartRun builds on BootToTitle, and both rely on SetUp having run.
 */
#include "tests/support/game/GameRootFixture.h"

#include <chrono>
#include <thread>

#include "framework/host/IosHostPlatform.h"
#include "framework/host/KeyboardInput.h"
#include "framework/host/iOSGameView.h"

namespace testsupport {

void GameRootFixture::SetUp() {
    ViewHostFixture::SetUp();
    SetUpScreen();
    // These flags are static and outlive a game object, so a value left by an earlier test would
    // otherwise carry over.
    game::GameRoot::ExitFullScreenRequested = false;
    game::GameRoot::DisplayChangeRequested = false;
    game::GameRoot::FrameRateChangeRequested = false;
    game::GameRoot::ShowFrameRate = false;
    fw::KeyboardInput::SetKeys(nullptr);
    fakes = std::make_unique<FakeGameSeams>();
    root = std::make_unique<TestGameRoot>(MakeSeams());
    root->SetClock(clock);
    root->Services().GetService<fw::IosHostPlatform>()->GameView().MakeCurrent();
    root->Run();
}

void GameRootFixture::TearDown() {
    // A worker blocked in a held call waits on this trace, so it is let go before the root and the
    // fakes are destroyed.
    fakes->trace.ReleaseAll();
    if (root) {
        root->Dispose();
        root.reset();
    }
    fakes.reset();
    fw::KeyboardInput::SetKeys(nullptr);
    game::GameRoot::FrameRateChangeRequested = false;
    ViewHostFixture::TearDown();
}

bool GameRootFixture::StepUntil(const std::function<bool()>& condition, int maxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
        if (condition()) {
            return true;
        }
        root->StepFrame(1.0f / 60.0f);
        // Let a worker that is finishing a body get there, as real frames would.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    // Catches a condition that the last step made true; with maxSteps 0 this is the only check.
    return condition();
}

// Does not pause between steps as StepUntil does, so it is no way to wait for the worker.
void GameRootFixture::Steps(int count) {
    for (int i = 0; i < count; ++i) {
        root->StepFrame(1.0f / 60.0f);
    }
}

void GameRootFixture::BootToTitle() {
    ASSERT_TRUE(StepUntil([&] { return root->Phase() == 2; }, 5));
    FinishTask();
    ASSERT_TRUE(StepUntil([&] { return root->Phase() == 4; }));
}

void GameRootFixture::StartRun() {
    BootToTitle();
    fakes->menus.startRequested = true;
    fakes->transition.Start(false);
    ASSERT_TRUE(StepUntil([&] { return root->Phase() == 5; }));
    fakes->menus.startRequested = false;
    FinishTask();
}

void GameRootFixture::CoverAndStep() {
    fakes->transition.Start(false);
    // The step in which the cover goes idle is the step the flow acts in.
    ASSERT_TRUE(StepUntil([&] { return fakes->transition.IsCoveredIdle(); }));
    root->StepFrame(1.0f / 60.0f);
}

}  // namespace testsupport
