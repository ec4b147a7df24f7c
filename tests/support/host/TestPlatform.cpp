/*
 * Stands in for the real platform by giving GamePlatformBase a factory, which builds one of these
 * for each host and hands over ownership. Install therefore has to come before the host is
 * constructed. RunBlocking and StartTicking only leave a trace entry and start no loop, so frames
 * come from the test's own calls.
 */
#include "tests/support/host/TestPlatform.h"

#include <string>

#include "framework/host/iOSGameViewController.h"
#include "framework/host/iOSHostWindow.h"

namespace fw::testsupport {
namespace {

// Does not own the platform. It is cleared on Uninstall and when the platform it points to is
// disposed.
TestPlatform* last = nullptr;

}  // namespace

TestPlatform::TestPlatform(GameHost* host, CallTrace& trace) : GamePlatformBase(host), trace_(&trace) {
    last = this;
}

void TestPlatform::Install(CallTrace& trace, bool withWindow) {
    // The trace is captured by reference and must live until Uninstall and as long as the
    // platforms made from it.
    GamePlatformBase::SetFactory([&trace, withWindow](GameHost& host) {
        auto platform = std::make_unique<TestPlatform>(&host, trace);
        if (withWindow) {
            platform->viewController_ = std::make_shared<iOSGameViewController>();
            // The bounds stay 320 wide and 568 high although the orientation is landscape. The
            // controller is set up before the window is built over it.
            platform->viewController_->SetBounds(ViewBounds{0.0, 0.0, 320.0, 568.0});
            platform->viewController_->SetContentScaleFactor(2.0);
            platform->viewController_->SetInterfaceOrientation(3);
            platform->SetWindow(std::make_shared<iOSHostWindow>(platform->viewController_));
        }
        trace.Add("platform.Create");
        return platform;
    });
}

void TestPlatform::Uninstall() {
    GamePlatformBase::SetFactory(nullptr);
    last = nullptr;
}

TestPlatform* TestPlatform::Last() { return last; }

void TestPlatform::PrepareInitialize() {
    trace_->Add("platform.PrepareInitialize");
    GamePlatformBase::PrepareInitialize();
}

bool TestPlatform::CanRun() {
    trace_->Add("platform.CanRun");
    return canRun;
}

void TestPlatform::Exit() { trace_->Add("platform.Exit"); }

void TestPlatform::RunBlocking() { trace_->Add("platform.RunBlocking"); }

void TestPlatform::StartTicking() { trace_->Add("platform.StartTicking"); }

bool TestPlatform::CanUpdate(const FrameTime&) { return canUpdate; }

bool TestPlatform::CanDraw(const FrameTime&) { return canDraw; }

void TestPlatform::EnterFullScreen() { trace_->Add("platform.EnterFullScreen"); }

void TestPlatform::ExitFullScreen() { trace_->Add("platform.ExitFullScreen"); }

// With the default adjustment of 0 the target comes back unchanged; an adjustment of 1000 turns
// 166667 into 167667.
std::int64_t TestPlatform::AdjustTargetElapsedTime(std::int64_t target) { return target + adjustment; }

void TestPlatform::BeginScreenChange(bool willBeFullScreen) {
    trace_->Add(willBeFullScreen ? "platform.BeginScreenChange(full)" : "platform.BeginScreenChange(windowed)");
}

void TestPlatform::EndScreenChange(const std::string& screenName, std::int32_t width, std::int32_t height) {
    trace_->Add("platform.EndScreenChange(" + screenName + "," + std::to_string(width) + "," + std::to_string(height) +
                ")");
}

void TestPlatform::OnTargetElapsedTimeChanged() { trace_->Add("platform.OnTargetElapsedTimeChanged"); }

void TestPlatform::ResetElapsedTime() { trace_->Add("platform.ResetElapsedTime"); }

void TestPlatform::Present() {
    // Adding an entry builds a string and may grow the vector, and either can allocate.
    if (!quiet) {
        trace_->Add("platform.Present");
    }
}

void TestPlatform::DisposeCore(bool disposing) {
    trace_->Add("platform.Dispose");
    GamePlatformBase::DisposeCore(disposing);
    // A host constructed later has already replaced the pointer, and disposing an older platform
    // must not clear it.
    if (last == this) {
        last = nullptr;
    }
}

}  // namespace fw::testsupport
