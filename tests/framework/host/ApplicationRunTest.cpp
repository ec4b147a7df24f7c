/*
 * Runs a whole application through ApplicationMain::RunOn against a headless display and checks
 * how the run ends. The fixture registers a factory for a delegate that builds and runs a game at
 * launch, then disposes it at termination. The delegate writes what it saw into a file-level
 * record, which the tests read once RunOn has returned. The cases cover a run bounded by its frame
 * count, an exception thrown from an update, and a delegate name that was not registered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "framework/host/IosHostPlatform.h"
#include "platform/backend/headless/HeadlessDisplayDriver.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/ApplicationDelegate.h"
#include "platform/uikit/ApplicationMain.h"
#include "tests/support/host/ViewHostFixture.h"

namespace fw {
namespace {

using testsupport::ViewGame;

// What the delegate saw of its game, kept past the game's disposal.
struct RunRecord {
    int updates = 0;
    int draws = 0;
    int exiting = 0;
    bool disposed = false;
    // The update number, counted from 1, at which the game throws; 0 never matches, because the
    // count is raised before it is compared.
    int throwAtUpdate = 0;
    bool idleTimerDisabled = false;
};

// The delegate is built by a factory during the run, so a test has no handle on it and both sides
// share this object instead.
RunRecord record;

class RecordingDelegate : public platform::ApplicationDelegate {
public:
    explicit RecordingDelegate(testsupport::FakeHostClock& clock) : clock_(&clock) {}

    bool DidFinishLaunching(platform::Application& application) override {
        application.SetIdleTimerDisabled(true);
        record.idleTimerDisabled = application.IsIdleTimerDisabled();
        game_ = std::make_unique<ViewGame>(DepthBufferKind::Bits24);
        game_->SetClock(*clock_);
        exiting_ = game_->Exiting().Subscribe([](const void*, const EventArgs&) { ++record.exiting; });
        game_->onUpdate = [this] {
            // With throwAtUpdate at 3, updates 1 and 2 pass and the third throws after being
            // counted, so the record ends at 3.
            if (++record.updates == record.throwAtUpdate) {
                throw std::runtime_error("the game failed in its update");
            }
        };
        game_->Run();
        return true;
    }

    void WillTerminate(platform::Application&) override {
        // The draw count lives in the game, so it must be copied before the game is destroyed
        // below.
        record.draws = game_->draws;
        // The subscription is dropped while the game that owns the event still exists.
        exiting_.Reset();
        game_->Dispose();
        record.disposed = game_->IsDisposed();
        game_.reset();
    }

private:
    testsupport::FakeHostClock* clock_;
    std::unique_ptr<ViewGame> game_;
    Subscription exiting_;
};

class ApplicationRunTest : public testsupport::ViewHostFixture {
protected:
    void SetUp() override {
        ViewHostFixture::SetUp();
        // The record outlives each test, so counts from an earlier run would otherwise leak into
        // this one. A test that sets throwAtUpdate must do so after this point, in its own body.
        record = RunRecord{};
        // Nothing advances the clock between refreshes here: time moves as the loop reads it.
        clock.SetReadStep(10'000);
        platform::ApplicationMain::RegisterDelegate(
            "RecordingDelegate", [this] { return std::make_shared<RecordingDelegate>(clock); });
    }
};

TEST_F(ApplicationRunTest, BoundedHeadlessRunDrawsEveryFrameAndEndsThroughTheExitPath) {
    platform::HeadlessDisplayDriver display(backend, 5);
    EXPECT_EQ(platform::ApplicationMain::RunOn(display, "RecordingDelegate"), 0);
    EXPECT_TRUE(record.idleTimerDisabled);
    EXPECT_EQ(record.draws, 5);
    EXPECT_EQ(backend->PresentedFrames(), 5);
    EXPECT_EQ(record.exiting, 1);
    EXPECT_TRUE(record.disposed);
    EXPECT_TRUE(platform::Application::Shared().IsTerminated());
}

TEST_F(ApplicationRunTest, ErrorInAFrameEndsTheRunInOrderWithAFailureStatus) {
    // The display would allow 50 frames, so stopping at 3 updates shows that the error, not the
    // frame limit, ended the run. Exiting and disposal must still happen.
    record.throwAtUpdate = 3;
    platform::HeadlessDisplayDriver display(backend, 50);
    testing::internal::CaptureStderr();
    const int status = platform::ApplicationMain::RunOn(display, "RecordingDelegate");
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(message.find("the game failed in its update"), std::string::npos) << message;
    EXPECT_EQ(record.updates, 3);
    EXPECT_EQ(record.exiting, 1);
    EXPECT_TRUE(record.disposed);
}

TEST_F(ApplicationRunTest, UnknownDelegateIsReportedWithoutRunning) {
    platform::HeadlessDisplayDriver display(backend, 5);
    testing::internal::CaptureStderr();
    // Status 2 tells an unknown delegate apart from status 1 for a failed run, and the zero frame
    // count shows that the display was not driven.
    EXPECT_EQ(platform::ApplicationMain::RunOn(display, "NoSuchDelegate"), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("NoSuchDelegate"), std::string::npos);
    EXPECT_EQ(display.Frames(), 0);
}

}  // namespace
}  // namespace fw
