#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "tests/e2e/driver/Lockstep.h"
#include "tests/support/host/FakeHostClock.h"

union SDL_Event;

namespace platform {
class DisplayDriver;
class HeadlessEglBackend;
}  // namespace platform

namespace e2e {

// Starts the product exactly as the `stonewake` program does (the application delegate registered
// and the application main run on a display), on the sample bundle the build generated and the
// audio kit it built, with the storage under $XDG_DATA_HOME (the CTest entry names the folder). The
// display hands each refresh to a scenario script in lockstep (RefreshHook). What a test adds to
// the product, and nothing else: a test clock that moves one display period per refresh, a fixed
// seed of the random source, and GL's debug output turned into test failures.
//
// One run per process: the product's singletons live for the process, as in the program.
class E2eDriver {
public:
    struct Options {
        // Refreshes after which the run is cut short (a failure).
        std::int64_t maxFrames = 40000;
        // The random source's seed in place of the platform's draw.
        std::int32_t seed = 1;
        // Read every presented frame back (the headless display: HeadlessEglBackend::LastFrame).
        bool captureFrames = false;
        // Fixed steps of the game per refresh: the test clock moves this many display periods each
        // refresh (the game then updates that often and draws once). More than 1 makes long scenarios
        // cheaper; frames compared with a window run use 1.
        std::int32_t stepsPerRefresh = 1;
    };

    struct Result {
        // The application main's exit status: 0 unless an error escaped a frame or the shutdown.
        int exitStatus = -1;
        bool scriptCompleted = false;
        bool frameBoundHit = false;
        std::int64_t frames = 0;
        std::int64_t glErrors = 0;
    };

    // Delivers one input event as the display would (main thread).
    using EventSink = std::function<void(const SDL_Event&)>;

    explicit E2eDriver(Options options);
    E2eDriver() : E2eDriver(Options{}) {}
    ~E2eDriver();
    E2eDriver(const E2eDriver&) = delete;
    E2eDriver& operator=(const E2eDriver&) = delete;

    // $XDG_DATA_HOME/stonewake, where the product keeps profile, settings and bindings.
    static std::filesystem::path StorageFolder();

    // The product on the headless display (1920x1080, as the program without a window); key, mouse
    // and finger events go through the SDL event translation into the platform's input sink.
    Result RunHeadless(RefreshHook::Body body);
    // The product on a display the caller made. Its NextRefresh must answer NextRefresh() below (and
    // may then pace or handle window events); events go to the given sink.
    Result RunOn(platform::DisplayDriver& display, EventSink sink, RefreshHook::Body body);

    // For the display's NextRefresh: hands the turn to the script. False ends the run.
    bool NextRefresh();
    // Main thread: one input event through the run's sink.
    void DeliverEvent(const SDL_Event& event);

    // The headless display's backend during RunHeadless (frames read back when captureFrames).
    platform::HeadlessEglBackend* HeadlessBackend() const noexcept { return headlessBackend_.get(); }
    fw::testsupport::FakeHostClock& Clock() noexcept { return clock_; }
    const Options& GetOptions() const noexcept { return options_; }
    // From the next refresh on, the clock moves this many fixed steps per refresh (script thread,
    // between refreshes: the main thread stands still then). A scenario goes back to one step where
    // its player needs the game's own pace, such as timing jumps.
    void SetStepsPerRefresh(std::int32_t steps) noexcept { options_.stepsPerRefresh = steps; }

    // The driver of the current run (nullptr outside a run); the GL debug callback reports here.
    static E2eDriver* Current() noexcept { return current_.load(); }
    void CountGlError() noexcept { glErrors_.fetch_add(1); }

private:
    void InstallGlDebugOutput();

    Options options_;
    fw::testsupport::FakeHostClock clock_;
    std::shared_ptr<platform::HeadlessEglBackend> headlessBackend_;
    std::unique_ptr<RefreshHook> hook_;
    EventSink sink_;
    bool debugInstalled_ = false;
    std::atomic<std::int64_t> glErrors_{0};
    static std::atomic<E2eDriver*> current_;
};

// The SDL event a scenario sends, handed to the run's sink on the main thread before the next
// refresh.
void SendEvent(Script& script, const SDL_Event& event);

}  // namespace e2e
