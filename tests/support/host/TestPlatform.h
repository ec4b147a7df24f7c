#pragma once

#include <memory>
#include <string>

#include "framework/host/GamePlatformBase.h"
#include "tests/support/host/CallTrace.h"

namespace fw {
class iOSGameViewController;
}

namespace fw::testsupport {

// A platform that records every call the host makes into a trace and answers from settable flags.
class TestPlatform final : public GamePlatformBase {
public:
    TestPlatform(GameHost* host, CallTrace& trace);

    // Makes every host constructed from now on get a TestPlatform writing into the trace. When
    // withWindow is set, the platform gets a game window over a view controller (320 by 568 points at
    // scale 2, in landscape).
    static void Install(CallTrace& trace, bool withWindow = true);
    static void Uninstall();
    // The platform of the most recently constructed host.
    static TestPlatform* Last();

    bool canRun = true;
    bool canUpdate = true;
    bool canDraw = true;
    RunMode preferredMode = RunMode::Asynchronous;
    std::int64_t adjustment = 0;
    // Leaves the per-frame calls (Present) out of the trace, for tests that count allocations.
    bool quiet = false;

    iOSGameViewController* ViewController() const { return viewController_.get(); }

    RunMode PreferredRunMode() const override { return preferredMode; }
    void PrepareInitialize() override;
    bool CanRun() override;
    void Exit() override;
    void RunBlocking() override;
    void StartTicking() override;
    bool CanUpdate(const FrameTime& time) override;
    bool CanDraw(const FrameTime& time) override;
    void EnterFullScreen() override;
    void ExitFullScreen() override;
    std::int64_t AdjustTargetElapsedTime(std::int64_t target) override;
    void BeginScreenChange(bool willBeFullScreen) override;
    void EndScreenChange(const std::string& screenName, std::int32_t width, std::int32_t height) override;
    void OnTargetElapsedTimeChanged() override;
    void ResetElapsedTime() override;
    void Present() override;

protected:
    void DisposeCore(bool disposing) override;

private:
    CallTrace* trace_;
    std::shared_ptr<iOSGameViewController> viewController_;
};

}  // namespace fw::testsupport
