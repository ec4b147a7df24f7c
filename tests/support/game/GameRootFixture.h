#pragma once

#include <functional>
#include <memory>

#include "game/core/GameRoot.h"
#include "tests/support/game/FakeGameSeams.h"
#include "tests/support/host/ViewHostFixture.h"

namespace testsupport {

// The game object with its update in reach of tests.
class TestGameRoot final : public game::GameRoot {
public:
    using game::GameRoot::GameRoot;
    using game::GameRoot::Update;
    using game::GameRoot::UnloadContent;
    using game::GameRoot::Draw;
};

// A game object over recording fakes, started on the real headless platform (device, batch and
// layer targets exist), whose fixed steps the test runs itself.
class GameRootFixture : public fw::testsupport::ViewHostFixture {
protected:
    void SetUp() override;
    // Runs before the game object is made: where a test sets the screen it draws on.
    virtual void SetUpScreen() {}
    void TearDown() override;
    // The game object's neighbours: the fakes, unless a test puts a production seam in their place.
    virtual game::GameSeams MakeSeams() { return fakes->Seams(); }

    // Runs fixed steps until the condition holds (false when it never did within the steps).
    bool StepUntil(const std::function<bool()>& condition, int maxSteps = 2000);
    void Steps(int count);
    // Lets the worker finish what it was given.
    void FinishTask() { root->WaitForBackgroundTask(); }
    // From construction through the start-up load and the covered loading screen to the title menu.
    void BootToTitle();
    // From the title through a new run into play, the run's body done.
    void StartRun();
    // Covers the screen (as the floor or a screen does) and steps until the flow has acted on it.
    void CoverAndStep();

    // Made afresh for every game object.
    std::unique_ptr<FakeGameSeams> fakes;
    std::unique_ptr<TestGameRoot> root;
};

}  // namespace testsupport
