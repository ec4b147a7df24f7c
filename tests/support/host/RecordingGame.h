#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/host/DeviceSettingsManager.h"
#include "framework/host/GameHost.h"
#include "tests/support/host/CallTrace.h"
#include "tests/support/host/FakeHostClock.h"

namespace fw::testsupport {

// A game that records the host's calls of its virtual operations and the frame time each update and
// draw saw. Hooks let a test act inside an update or a draw.
class RecordingGame : public GameHost {
public:
    struct Seen {
        std::int64_t total;
        std::int64_t elapsed;
        bool runningSlowly;
    };

    // With a device manager the game registers one in its constructor, as a game does.
    RecordingGame(CallTrace& trace, FakeHostClock& clock, bool withDeviceManager = true);
    ~RecordingGame() override;

    DeviceSettingsManager* Manager() const { return manager_.get(); }

    std::vector<Seen> updates;
    std::vector<Seen> draws;
    std::function<void(RecordingGame&)> onUpdate;
    std::function<void(RecordingGame&)> onDraw;
    bool initializeCallsBase = true;

    using GameHost::Platform;

protected:
    void DisposeCore(bool disposing) override;
    bool BeginDraw() override;
    void EndDraw() override;
    void BeginRun() override;
    void EndRun() override;
    void LoadContent() override;
    void UnloadContent() override;
    void Initialize() override;
    void Draw(const FrameTime& time) override;
    void Update(const FrameTime& time) override;
    void OnExiting(const void* sender, const EventArgs& args) override;

private:
    CallTrace* trace_;
    std::unique_ptr<DeviceSettingsManager> manager_;
    Subscription deviceReady_;
};

}  // namespace fw::testsupport
