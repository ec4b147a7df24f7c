#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class ApplicationDelegate;
class DisplayDriver;

// The application's entry: makes the delegate registered under a class name, launches it on the
// display of this machine, runs the main run loop until the window closes (or a bounded run ends),
// then terminates the application in order. An error that escapes a frame ends the run the same
// way, after it is reported, and makes the exit status 1.
class ApplicationMain {
public:
    using DelegateFactory = std::function<std::shared_ptr<ApplicationDelegate>()>;

    static void RegisterDelegate(const std::string& className, DelegateFactory factory);

    // Options: --headless (no window even when a display exists), --frames=N (end after N refreshes).
    // Answers the process's exit status.
    static int Run(int argc, char** argv, const std::string& delegateClassName);
    // The same on a display chosen by the caller (tests).
    static int RunOn(DisplayDriver& display, const std::string& delegateClassName);
};

}  // namespace platform
