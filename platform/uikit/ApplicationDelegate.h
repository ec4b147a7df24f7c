#pragma once

namespace platform {

class Application;

// The game's side of the application: told when launching is done and when the application ends.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // Runs once the display exists; the answer is not used.
    virtual bool DidFinishLaunching(Application& application) = 0;
    // Runs after the will-terminate notification was posted, before the process leaves the
    // application main: the last moment to save and release.
    virtual void WillTerminate(Application&) {}
};

}  // namespace platform
