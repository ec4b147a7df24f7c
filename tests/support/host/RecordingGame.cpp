/*
 * Notes each host call in the trace before doing anything else, so entries made inside a call
 * follow the entry for the call itself. Most operations then go on to GameHost, but BeginRun,
 * EndRun, LoadContent and UnloadContent end at the note. Updates and draws also store their frame
 * time and run the test's hook before the base.
 */
#include "tests/support/host/RecordingGame.h"

#include "framework/graphics/RenderDevice.h"

namespace fw::testsupport {
namespace {

// Notes its disposal ahead of the base class, so whatever disposal itself adds to the trace comes
// after.
class TracingManager final : public DeviceSettingsManager {
public:
    TracingManager(GameHost* game, CallTrace& trace) : DeviceSettingsManager(game), trace_(&trace) {}

protected:
    void DisposeCore(bool disposing) override {
        trace_->Add("manager.Dispose");
        DeviceSettingsManager::DisposeCore(disposing);
    }

private:
    CallTrace* trace_;
};

}  // namespace

RecordingGame::RecordingGame(CallTrace& trace, FakeHostClock& clock, bool withDeviceManager) : trace_(&trace) {
    SetClock(clock);
    if (withDeviceManager) {
        manager_ = std::make_unique<TracingManager>(this, trace);
        trace.Add("game.DeviceManagerRegistered");
        // The lambda holds the caller's trace by reference, so the trace must outlive the game.
        // The subscription is declared after the manager and is therefore destroyed before it.
        deviceReady_ = manager_->DeviceReady().Subscribe([&trace](const void*, const EventArgs&) { trace.Add("manager.DeviceReady"); });
    }
}

RecordingGame::~RecordingGame() = default;

void RecordingGame::DisposeCore(bool disposing) {
    trace_->Add(disposing ? "game.Dispose(true)" : "game.Dispose(false)");
    GameHost::DisposeCore(disposing);
}

bool RecordingGame::BeginDraw() {
    trace_->Add("game.BeginDraw");
    return GameHost::BeginDraw();
}

void RecordingGame::EndDraw() {
    trace_->Add("game.EndDraw");
    GameHost::EndDraw();
}

void RecordingGame::BeginRun() { trace_->Add("game.BeginRun"); }

void RecordingGame::EndRun() { trace_->Add("game.EndRun"); }

void RecordingGame::LoadContent() { trace_->Add("game.LoadContent"); }

void RecordingGame::UnloadContent() { trace_->Add("game.UnloadContent"); }

void RecordingGame::Initialize() {
    trace_->Add("game.Initialize");
    // Clearing the flag lets a test see a game that overrides Initialize without calling the base.
    if (initializeCallsBase) {
        GameHost::Initialize();
    }
}

void RecordingGame::Draw(const FrameTime& time) {
    trace_->Add("game.Draw");
    draws.push_back({time.Total, time.Elapsed, time.RunningSlowly});
    if (onDraw) {
        onDraw(*this);
    }
    GameHost::Draw(time);
}

void RecordingGame::Update(const FrameTime& time) {
    trace_->Add("game.Update");
    // Stored before the hook runs, so inside onUpdate the last element of updates is already the
    // current frame. Draw keeps the same order.
    updates.push_back({time.Total, time.Elapsed, time.RunningSlowly});
    if (onUpdate) {
        onUpdate(*this);
    }
    GameHost::Update(time);
}

void RecordingGame::OnExiting(const void* sender, const EventArgs& args) {
    trace_->Add("game.OnExiting");
    GameHost::OnExiting(sender, args);
}

}  // namespace fw::testsupport
