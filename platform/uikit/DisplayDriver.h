#pragma once

#include <memory>

namespace platform {

class EglBackend;

// What runs the main run loop on this machine: a desktop window or no screen at all. It sets the
// main screen's bounds and scale, gives GL contexts their EGL backend, turns window events into the
// application's state changes and paces the display refreshes.
class DisplayDriver {
public:
    virtual ~DisplayDriver() = default;
    // Handles pending window events, then waits for the next display refresh. False ends the run
    // (the window was closed, or a bounded run is over).
    virtual bool NextRefresh() = 0;
    // The EGL backend that contexts made for this display use.
    virtual std::shared_ptr<EglBackend> Backend() const = 0;
    // A short name for messages ("window", "headless").
    virtual const char* Name() const = 0;
};

}  // namespace platform
