/*
 * Takes the process from its command line to an exit status. Run parses the options and picks a
 * display, then hands it to RunOn, which looks up the delegate factory, installs the display's EGL
 * backend, launches the delegate and blocks in the main run loop. An exception from launching or
 * from a frame is reported and becomes status 1, and the shutdown steps still follow. Bad options
 * or an unregistered delegate give status 2 before the backend is installed.
 */
#include "platform/uikit/ApplicationMain.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/backend/DisplayDriverChoice.h"
#include "platform/eagl/EglBackend.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/ApplicationDelegate.h"
#include "platform/uikit/RunLoop.h"

namespace platform {

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::string, ApplicationMain::DelegateFactory> factories;
};

// Built on first use, so a registration made during static initialisation of another source file
// finds the map ready.
Registry& Delegates() {
    static Registry registry;
    return registry;
}

// Rethrows the captured exception to recover its type, so that the catch-all blocks can share one
// report. The pointer must not be null.
void Report(const char* what, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stonewake: %s: %s\n", what, e.what());
    } catch (...) {
        std::fprintf(stderr, "stonewake: %s: an unknown error\n", what);
    }
}

bool ParseFrames(std::string_view text, std::int64_t& frames) {
    // Twelve digits at most stay far below the 64-bit limit, so the sum below cannot overflow. For
    // "120" the value goes 1, 12, 120; a sign or a space is refused, and frames keeps its old
    // value on failure.
    if (text.empty() || text.size() > 12) {
        return false;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    frames = value;
    return true;
}

}  // namespace

void ApplicationMain::RegisterDelegate(const std::string& className, DelegateFactory factory) {
    Registry& registry = Delegates();
    std::lock_guard guard(registry.lock);
    registry.factories[className] = std::move(factory);
}

int ApplicationMain::Run(int argc, char** argv, const std::string& delegateClassName) {
    DisplayDriverChoice::Request request;
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
        if (argument == "--headless") {
            request.forceHeadless = true;
        } else if (argument.starts_with("--frames=")) {
            // The prefix "--frames=" is nine characters long, so the number starts at index 9.
            if (!ParseFrames(argument.substr(9), request.maxFrames)) {
                std::fprintf(stderr, "stonewake: --frames wants a whole number of frames\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "stonewake: unknown option %s (known: --headless, --frames=N)\n", argv[i]);
            return 2;
        }
    }
    std::unique_ptr<DisplayDriver> display;
    try {
        std::string notice;
        display = DisplayDriverChoice::Choose(request, notice);
        if (!notice.empty()) {
            std::fprintf(stderr, "stonewake: %s\n", notice.c_str());
        }
    } catch (...) {
        Report("no display could be opened", std::current_exception());
        return 1;
    }
    return RunOn(*display, delegateClassName);
}

int ApplicationMain::RunOn(DisplayDriver& display, const std::string& delegateClassName) {
    DelegateFactory factory;
    {
        Registry& registry = Delegates();
        std::lock_guard guard(registry.lock);
        const auto found = registry.factories.find(delegateClassName);
        if (found != registry.factories.end()) {
            // Copied out so that the factory runs after the lock is released; one that registers
            // another delegate would otherwise lock the same mutex twice.
            factory = found->second;
        }
    }
    if (!factory) {
        std::fprintf(stderr, "stonewake: no application delegate is registered as %s\n", delegateClassName.c_str());
        return 2;
    }
    // Comes before the launch, so the backend is in place for contexts the delegate makes.
    EglBackend::Install(display.Backend());
    Application& application = Application::Shared();
    int status = 0;
    try {
        application.SetDelegate(factory());
        if (application.Delegate() == nullptr) {
            throw std::runtime_error("the delegate factory made no delegate");
        }
        application.Delegate()->DidFinishLaunching(application);
        application.BecomeActive();
        RunLoop::Main().Run(display);
    } catch (...) {
        Report("stopped by an error", std::current_exception());
        status = 1;
    }
    // Closing, a bounded run's end and an error all leave the same way: the game saves and lets go.
    try {
        // Has its own try block, so an error thrown while terminating cannot skip the cleanup
        // below.
        application.Terminate();
    } catch (...) {
        Report("error while shutting down", std::current_exception());
        status = 1;
    }
    // Released while the backend is still installed, so a delegate destroyed here can still use
    // it.
    application.SetDelegate(nullptr);
    RunLoop::Main().Reset();
    EglBackend::Install(nullptr);
    return status;
}

}  // namespace platform
