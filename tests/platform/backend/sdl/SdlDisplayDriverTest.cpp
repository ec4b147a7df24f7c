#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/host/IosHostPlatform.h"
#include "framework/host/MainThreadDispatch.h"
#include "framework/host/PointerInput.h"
#include "framework/host/TouchInputFacade.h"
#include "platform/backend/sdl/SdlAlertPresenter.h"
#include "platform/backend/sdl/SdlDisplayDriver.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/ApplicationDelegate.h"
#include "platform/uikit/ApplicationMain.h"
#include "platform/uikit/NotificationCenter.h"
#include "platform/uikit/AlertPresenter.h"
#include "platform/uikit/InputEventSink.h"
#include "platform/uikit/Screen.h"
#include "tests/support/host/ViewHostFixture.h"

extern char** environ;

namespace platform {
namespace {

// The window tests need an X display: the one the test runs under, or an Xvfb of its own when
// DISPLAY is unset and Xvfb is installed.
class SdlDisplayDriverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // SDL unloads the X libraries when its video ends; kept loaded, what they keep for the process
        // is reported under their names, which the leak suppressions know.
        for (const char* library : {"libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXi.so.6", "libXrandr.so.2",
                                    "libXfixes.so.3", "libXss.so.1", "libxkbcommon.so.0", "libdbus-1.so.3",
                                    // The GL driver the window's EGL loads and unloads again.
                                    "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        }
        const char* display = std::getenv("DISPLAY");
        if (display != nullptr && *display != '\0') {
            return;
        }
        const char* const xvfb = "/usr/bin/Xvfb";
        if (!std::filesystem::exists(xvfb)) {
            return;
        }
        const int number = 70 + static_cast<int>(::getpid() % 200);
        const std::string name = ":" + std::to_string(number);
        char* const arguments[] = {const_cast<char*>("Xvfb"), const_cast<char*>(name.c_str()),
                                   const_cast<char*>("-screen"), const_cast<char*>("0"),
                                   const_cast<char*>("640x480x24"), const_cast<char*>("-nolisten"),
                                   const_cast<char*>("tcp"), nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, xvfb, nullptr, nullptr, arguments, environ) != 0) {
            return;
        }
        xvfb_ = child;
        // Ready once its socket exists; give up after a few seconds.
        const std::filesystem::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int attempt = 0; attempt < 100 && !std::filesystem::exists(socket); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        setenv("DISPLAY", name.c_str(), 1);
    }

    static void TearDownTestSuite() {
        if (xvfb_ > 0) {
            ::kill(xvfb_, SIGTERM);
            int status = 0;
            ::waitpid(xvfb_, &status, 0);
            xvfb_ = 0;
            unsetenv("DISPLAY");
        }
    }

    void SetUp() override {
        savedDirectory_ = std::filesystem::current_path();
        Application::Shared().Reset();
        NotificationCenter::Default().Reset();
    }

    void TearDown() override {
        fw::GamePlatformBase::SetFactory(nullptr);
        fw::MainThreadDispatch::SetBackgroundContext(nullptr);
        fw::MainThreadDispatch::RecordMainThread();
        fw::TouchInputFacade::SetPrimaryWindow(nullptr);
        fw::PointerInput::SetPrimaryWindow(nullptr);
        Application::Shared().Reset();
        NotificationCenter::Default().Reset();
        Screen::Main().Reset();
        std::filesystem::current_path(savedDirectory_);
    }

    std::unique_ptr<SdlDisplayDriver> OpenWindow(std::int64_t frames) {
        SdlDisplayDriver::Options options;
        options.width = 320;
        options.height = 180;
        options.maxFrames = frames;
        std::string reason;
        auto driver = SdlDisplayDriver::TryCreate(options, reason);
        if (!driver) {
            reason_ = reason;
        }
        return driver;
    }

    std::string reason_;

private:
    static inline pid_t xvfb_ = 0;
    std::filesystem::path savedDirectory_;
};

class WindowGameDelegate : public ApplicationDelegate {
public:
    bool DidFinishLaunching(Application&) override {
        game_ = std::make_unique<fw::testsupport::ViewGame>(fw::DepthBufferKind::Bits24);
        game_->Run();
        return true;
    }
    void WillTerminate(Application&) override {
        draws = game_->draws;
        game_->Dispose();
        game_.reset();
    }
    static inline int draws = 0;

private:
    std::unique_ptr<fw::testsupport::ViewGame> game_;
};

TEST_F(SdlDisplayDriverTest, HostInTheWindowShowsItsClearColour) {
    auto window = OpenWindow(3);
    if (!window) {
        GTEST_SKIP() << "no window could be opened: " << reason_;
    }
    EXPECT_EQ(Screen::Main().BoundsWidth(), 320.0);
    EXPECT_EQ(Screen::Main().BoundsHeight(), 180.0);
    window->Egl().SetCaptureFrames(true);
    fw::IosHostPlatform::Install();
    ApplicationMain::RegisterDelegate("WindowGameDelegate", [] { return std::make_shared<WindowGameDelegate>(); });
    WindowGameDelegate::draws = 0;
    EXPECT_EQ(ApplicationMain::RunOn(*window, "WindowGameDelegate"), 0);
    EXPECT_EQ(WindowGameDelegate::draws, 3);
    EXPECT_EQ(window->Egl().PresentedFrames(), 3);
    // What the window's back buffer held when the last frame was swapped.
    const PresentedFrame frame = window->Egl().LastFrame();
    ASSERT_FALSE(frame.Empty());
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{frame.Width / 2, frame.Height / 2},
                               std::pair{frame.Width - 1, frame.Height - 1}}) {
        EXPECT_EQ(frame.PixelAt(x, y) & 0xFFFFFF00u, 0x00FF0000u) << x << "," << y;
    }
}

TEST_F(SdlDisplayDriverTest, WindowEventsDriveTheApplication) {
    auto window = OpenWindow(-1);
    if (!window) {
        GTEST_SKIP() << "no window could be opened: " << reason_;
    }
    Application& application = Application::Shared();
    application.BecomeActive();
    int resigned = 0;
    NotificationCenter::Default().AddObserver(NotificationCenter::ApplicationWillResignActive,
                                              [&](const std::string&) { ++resigned; });
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    const struct {
        Uint8 windowEvent;
        bool active;
    } steps[] = {{SDL_WINDOWEVENT_MINIMIZED, false}, {SDL_WINDOWEVENT_RESTORED, true}, {SDL_WINDOWEVENT_HIDDEN, false},
                 {SDL_WINDOWEVENT_SHOWN, true},      {SDL_WINDOWEVENT_FOCUS_LOST, true}};
    for (const auto& step : steps) {
        event.window.event = step.windowEvent;
        EXPECT_TRUE(window->HandleEvent(event));
        EXPECT_EQ(application.IsActive(), step.active) << static_cast<int>(step.windowEvent);
    }
    EXPECT_EQ(resigned, 2);
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_FALSE(window->HandleEvent(event));
    EXPECT_FALSE(window->NextRefresh());
}

TEST_F(SdlDisplayDriverTest, WindowDeliversInputToTheGameAndShowsAlertsWhileItExists) {
    auto window = OpenWindow(-1);
    if (!window) {
        GTEST_SKIP() << "no window could be opened: " << reason_;
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<SdlAlertPresenter>(AlertPresenter::Current()));
    std::vector<InputEvent> delivered;
    InputEventSink::SetHandler([&](const InputEvent& input) { delivered.push_back(input); });
    int heard = 0;
    window->SetEventListener([&](const SDL_Event&) { ++heard; });
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_SPACE;
    EXPECT_TRUE(window->HandleEvent(event));
    event = SDL_Event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = SDL_TOUCH_MOUSEID;  // made up from a finger: not delivered
    EXPECT_TRUE(window->HandleEvent(event));
    event.motion.which = 0;
    event.motion.x = 10;
    event.motion.y = 20;
    EXPECT_TRUE(window->HandleEvent(event));
    InputEventSink::SetHandler(nullptr);
    EXPECT_EQ(heard, 3);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].EventKind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(delivered[0].KeyUsage, SDL_SCANCODE_SPACE);
    EXPECT_EQ(delivered[1].EventKind, InputEvent::Kind::MouseMotion);
    // The window is 320 x 180 points; its drawable may be denser.
    EXPECT_EQ(static_cast<double>(delivered[1].X), std::floor(10.0 * Screen::Main().Scale()));
    window.reset();
    EXPECT_FALSE(std::dynamic_pointer_cast<SdlAlertPresenter>(AlertPresenter::Current()));
}

}  // namespace
}  // namespace platform
