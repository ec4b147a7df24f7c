/*
 * Runs the whole product inside a test process on a chosen display, with a test clock, a fixed
 * random seed and GL errors reported as test failures. RunHeadless builds the display and passes
 * it to RunOn, which claims the process-wide current_ pointer, sets the product's overrides and
 * blocks in the application main. From there control comes back through NextRefresh, which passes
 * the turn to the scenario script by way of the RefreshHook. Input takes the opposite path:
 * SendEvent queues an event on the script thread, and the main thread later finds the driver
 * through current_ and hands the event to the run's sink.
 */
#include "tests/e2e/driver/E2eDriver.h"

#include <GLES3/gl32.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "framework/gl/GlEntryPoints.h"
#include "framework/host/GameHost.h"
#include "framework/host/IosHostPlatform.h"
#include "framework/host/iOSGameView.h"
#include "game/core/AppEntry.h"
#include "game/core/GameRoot.h"
#include "game/services/FmodKitApi.h"
#include "game/services/TinyMt32Generator.h"
#include "platform/backend/headless/HeadlessDisplayDriver.h"
#include "platform/backend/headless/HeadlessEglBackend.h"
#include "platform/backend/sdl/SdlInputTranslation.h"
#include "platform/uikit/ApplicationMain.h"
#include "platform/uikit/InputEventSink.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/UIBundle.h"
#include "tests/support/GlDebugText.h"

namespace e2e {

std::atomic<E2eDriver*> E2eDriver::current_{nullptr};

namespace {

// Called by GL for each debug message. GlApiErrorText decides which messages count: nullopt means
// the message is dropped without a trace. The user pointer is unused, since the driver is found
// through current_.
void GL_APIENTRY FailOnGlError(GLenum source, GLenum type, GLuint id, GLenum, GLsizei length, const GLchar* message,
                               const void*) {
    const std::optional<std::string> error = testsupport::GlApiErrorText(source, type, length, message);
    if (!error) {
        return;
    }
    const std::string& text = *error;
    // The failure is recorded even when no run is current; only the count in Result needs a
    // driver.
    if (E2eDriver* driver = E2eDriver::Current()) {
        driver->CountGlError();
    }
    ADD_FAILURE() << "GL error " << id << ": " << text;
}

// The headless display of the program, its refreshes handed to the scenario.
class LockstepHeadlessDisplay final : public platform::HeadlessDisplayDriver {
public:
    LockstepHeadlessDisplay(std::shared_ptr<platform::HeadlessEglBackend> backend, E2eDriver& driver)
        : HeadlessDisplayDriver(std::move(backend), -1), driver_(driver) {}

    // The order matters: the script takes its turn first, and the base display is asked for a
    // refresh only if the script still wants one.
    bool NextRefresh() override { return driver_.NextRefresh() && HeadlessDisplayDriver::NextRefresh(); }

private:
    E2eDriver& driver_;
};

// Input events as the window delivers them: SDL's event translated for a window the size of the
// main screen (no letterbox), then handed to the platform's input sink.
void DeliverTranslated(const SDL_Event& event) {
    const platform::Screen& screen = platform::Screen::Main();
    platform::SdlInputTranslation::WindowSize size;
    // Bounds are in window units and pixels are bounds times scale: bounds of 960x540 at scale 2
    // would give a pixel size of 1920x1080.
    size.width = static_cast<int>(screen.BoundsWidth());
    size.height = static_cast<int>(screen.BoundsHeight());
    size.pixelWidth = static_cast<int>(screen.BoundsWidth() * screen.Scale());
    size.pixelHeight = static_cast<int>(screen.BoundsHeight() * screen.Scale());
    platform::InputEvent input;
    // Events for which Translate answers false are dropped and never reach the sink.
    if (platform::SdlInputTranslation::Translate(event, size, input)) {
        platform::InputEventSink::Deliver(input);
    }
}

}  // namespace

E2eDriver::E2eDriver(Options options) : options_(options) {}

E2eDriver::~E2eDriver() {
    // Finishing here joins the script thread while all members still exist. Left to member
    // destruction, sink_ would go first, as it is declared after hook_.
    if (hook_) {
        hook_->Finish();
    }
}

std::filesystem::path E2eDriver::StorageFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // An unset and an empty variable are treated alike, as a test failure with an empty path, so
    // that the folder never turns into a relative "stonewake".
    if (data == nullptr || *data == '\0') {
        ADD_FAILURE() << "the e2e tests need XDG_DATA_HOME (the CTest entry sets it)";
        return {};
    }
    return std::filesystem::path(data) / "stonewake";
}

E2eDriver::Result E2eDriver::RunHeadless(RefreshHook::Body body) {
    platform::HeadlessEglBackend::Options backendOptions;
    backendOptions.debugContexts = true;
    // Held in a member as well as by the display, so HeadlessBackend() stays valid after the local
    // display is gone.
    headlessBackend_ = std::make_shared<platform::HeadlessEglBackend>(backendOptions);
    headlessBackend_->SetCaptureFrames(options_.captureFrames);
    LockstepHeadlessDisplay display(headlessBackend_, *this);
    return RunOn(display, &DeliverTranslated, std::move(body));
}

E2eDriver::Result E2eDriver::RunOn(platform::DisplayDriver& display, EventSink sink, RefreshHook::Body body) {
    Result result;
    E2eDriver* expected = nullptr;
    // The exchange succeeds only from nullptr, so a second run that overlaps the first fails at
    // once, before it touches any shared setting, and returns the default Result with exit status
    // -1.
    if (!current_.compare_exchange_strong(expected, this)) {
        ADD_FAILURE() << "one product run at a time";
        return result;
    }
    sink_ = std::move(sink);
    hook_ = std::make_unique<RefreshHook>(std::move(body), options_.maxFrames,
                                          [this] {
        // The option is read anew at each refresh, which is how SetStepsPerRefresh takes effect
        // during a run. Values below 1 count as 1, so the clock moves on every refresh: 4 steps
        // advance it by four target periods, 0 steps by one.
        clock_.Advance(fw::GameHost::DefaultTargetElapsedTime * std::max(1, options_.stepsPerRefresh));
    });

    // As the program finds them beside itself.
    platform::UIBundle::SetResourcePath(STONEWAKE_BUNDLE_DIR);
    game::FmodKitApi::SetLibraryPath(STONEWAKE_AUDIOKIT_LIBRARY);
    game::TinyMt32Generator::SetPlatformSeedOverride(options_.seed);
    // The clock can only be set once the game object exists, so it goes in through the creation
    // hook. That hook captures this and is cleared again after the run.
    game::AppEntry::SetGameCreatedHook([this](game::GameRoot& root) { root.SetClock(clock_); });
    game::AppEntry::Register();

    result.exitStatus = platform::ApplicationMain::RunOn(display, game::AppEntry::ClassName);

    // Must come before the results are read: it joins the script thread, after which the hook's
    // plain fields no longer change.
    hook_->Finish();
    game::AppEntry::SetGameCreatedHook(nullptr);
    game::TinyMt32Generator::SetPlatformSeedOverride(std::nullopt);
    result.scriptCompleted = hook_->ScriptCompleted();
    result.frameBoundHit = hook_->FrameBoundHit();
    result.frames = hook_->Frames();
    result.glErrors = glErrors_.load();
    // The script starts at the first OnRefresh, so a product that quits during startup would
    // otherwise leave no failure from the script.
    if (!hook_->ScriptStarted()) {
        ADD_FAILURE() << "the product ended before its first display refresh";
    }
    current_.store(nullptr);
    return result;
}

bool E2eDriver::NextRefresh() {
    // Retried at each refresh until the game and its platform service are there, and done before
    // the script's turn.
    if (!debugInstalled_) {
        InstallGlDebugOutput();
    }
    return hook_ != nullptr && hook_->OnRefresh();
}

void E2eDriver::DeliverEvent(const SDL_Event& event) {
    if (sink_) {
        sink_(event);
    }
}

// GL errors of the game's own context fail the test, as in every other test of the build.
void E2eDriver::InstallGlDebugOutput() {
    game::GameRoot* root = game::AppEntry::Game();
    if (root == nullptr) {
        return;
    }
    auto* platform = root->Services().GetService<fw::IosHostPlatform>();
    if (platform == nullptr) {
        return;
    }
    // Debug state and callback belong to the current GL context, so the game's own context has to
    // be current before the calls below.
    platform->GameView().MakeCurrent();
    fw::GlEntryPoints::glEnable(GL_DEBUG_OUTPUT);
    // Synchronous output makes GL call back on the calling thread within the offending call, so
    // the failure arises at that call.
    fw::GlEntryPoints::glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    fw::GlEntryPoints::glDebugMessageCallback(&FailOnGlError, nullptr);
    debugInstalled_ = true;
}

void SendEvent(Script& script, const SDL_Event& event) {
    // The event is captured by value because the action runs after the caller's event has gone out
    // of scope.
    script.Post([event] {
        if (E2eDriver* driver = E2eDriver::Current()) {
            driver->DeliverEvent(event);
        }
    });
}

}  // namespace e2e
