#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/host/GamePlatformBase.h"
#include "framework/host/IosHostPlatform.h"
#include "framework/host/MainThreadDispatch.h"
#include "framework/host/PointerInput.h"
#include "framework/host/TouchInputFacade.h"
#include "game/core/GameRoot.h"
#include "game/services/InputBindings.h"
#include "game/services/InputManager.h"
#include "game/services/TouchControls.h"
#include "platform/backend/sdl/SdlDisplayDriver.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/ApplicationDelegate.h"
#include "platform/uikit/ApplicationMain.h"
#include "platform/uikit/NotificationCenter.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/Screen.h"
#include "tests/support/XvfbServer.h"
#include "tests/support/game/RecordingInputTargets.h"
#include "tests/support/host/ViewHostFixture.h"

namespace game {
namespace {

using Calls = std::vector<std::string>;

// One step of the run in the window: what it does in one update, and in the next update the title
// menu's handler runs and the step checks what reached the screen.
struct Step {
    std::string name;
    std::function<void()> act;
    Calls expected;
};

// Runs the steps inside a game in the window: SDL events go in through the window's event handling,
// the input manager's title-menu handler runs once per update and a recording screen takes the calls.
class WindowInputDelegate : public platform::ApplicationDelegate {
public:
    static constexpr int MaxUpdates = 600;
    static inline std::vector<Step> steps;
    static inline std::size_t finished = 0;
    static inline std::vector<std::string> mismatches;

    bool DidFinishLaunching(platform::Application&) override {
        game_ = std::make_unique<fw::testsupport::ViewGame>(fw::DepthBufferKind::Bits24);
        game_->onUpdate = [this] { Advance(); };
        game_->Run();
        return true;
    }
    void WillTerminate(platform::Application&) override {
        manager_.reset();
        batch_.reset();
        game_->Dispose();
        game_.reset();
    }

private:
    void Advance() {
        if (!manager_) {
            // The game's first frame: the screen rectangle exists, the controls lay out at their first
            // draw, and the input manager comes with the first input (keyboard kind, pad 0).
            const fw::BackBufferSettings& settings = game_->Device()->Settings();
            GameRoot::ScreenRect = fw::IntRect(0, 0, settings.GetWidth(), settings.GetHeight());
            // What the game object sets at start-up (MouseAsTouchStartUpTest); this window runs a
            // stand-in game.
            fw::TouchInputFacade::SetMouseAsTouch(true);
            batch_ = std::make_unique<fw::QuadBatch>(game_->Device()->GetRenderDevice(), 16);
            TouchControls::Instance().Draw(*batch_);
            manager_ = std::make_unique<InputManager>(0, InputDeviceInterface::KindKeyboard);
            manager_->ApplyBindings();
            return;
        }
        manager_->HandleMenuInput(true);
        const Calls calls = screens_.Take();
        if (++updates_ > MaxUpdates || finished >= steps.size()) {
            platform::RunLoop::Main().Stop();
            return;
        }
        const Step& step = steps[finished];
        if (!acted_) {
            step.act();
            acted_ = true;
            return;
        }
        if (calls != step.expected) {
            std::string got;
            for (const std::string& call : calls) {
                got += call + " ";
            }
            mismatches.push_back(step.name + ": got [" + got + "]");
        }
        ++finished;
        acted_ = false;
    }

    std::unique_ptr<fw::testsupport::ViewGame> game_;
    std::unique_ptr<fw::QuadBatch> batch_;
    std::unique_ptr<InputManager> manager_;
    testsupport::RecordingInputTargets screens_;
    bool acted_ = false;
    int updates_ = 0;
};

// The title menu driven by a real window on the test process's own X server: key, mouse and finger
// events as SDL delivers them reach the menu's operations. The mouse arrives as a touch, as the game
// sets it at start-up.
class TitleMenuWindowInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // Kept loaded, what the X and GL libraries keep for the process is reported under their names,
        // which the leak suppressions know.
        for (const char* library : {"libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXi.so.6", "libXrandr.so.2",
                                    "libXfixes.so.3", "libXss.so.1", "libxkbcommon.so.0", "libdbus-1.so.3",
                                    "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        }
    }
    static void TearDownTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

    void SetUp() override {
        STONEWAKE_REQUIRE_XVFB();
        savedDirectory_ = std::filesystem::current_path();
        platform::Application::Shared().Reset();
        platform::NotificationCenter::Default().Reset();
        InputBindings::ResetForTests();
        TouchControls::ResetForTests();
        savedScreen_ = GameRoot::ScreenRect;
    }
    void TearDown() override {
        if (savedDirectory_.empty()) {
            return;
        }
        GameRoot::ScreenRect = savedScreen_;
        TouchControls::ResetForTests();
        InputBindings::ResetForTests();
        fw::GamePlatformBase::SetFactory(nullptr);
        fw::MainThreadDispatch::SetBackgroundContext(nullptr);
        fw::MainThreadDispatch::RecordMainThread();
        fw::TouchInputFacade::SetPrimaryWindow(nullptr);
        fw::PointerInput::SetPrimaryWindow(nullptr);
        platform::Application::Shared().Reset();
        platform::NotificationCenter::Default().Reset();
        platform::Screen::Main().Reset();
        std::filesystem::current_path(savedDirectory_);
    }

private:
    std::filesystem::path savedDirectory_;
    fw::IntRect savedScreen_;
};

TEST_F(TitleMenuWindowInputTest, KeyMouseAndFingerEventsReachTheTitleMenu) {
    platform::SdlDisplayDriver::Options options;
    options.width = 320;
    options.height = 180;
    options.maxFrames = 2000;
    std::string reason;
    std::unique_ptr<platform::SdlDisplayDriver> window = platform::SdlDisplayDriver::TryCreate(options, reason);
    ASSERT_TRUE(window) << "no window could be opened on the test's own X server: " << reason;
    platform::SdlDisplayDriver& w = *window;
    const auto send = [&w](SDL_Event event) { EXPECT_TRUE(w.HandleEvent(event)) << event.type; };
    const auto key = [send](Uint32 type, SDL_Scancode code) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = code;
        send(event);
    };
    const auto mouse = [send](Uint32 type) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = 200;
        event.button.y = 90;
        send(event);
    };
    const auto finger = [send](Uint32 type) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = 5;
        event.tfinger.x = 0.25f;
        event.tfinger.y = 0.5f;
        send(event);
    };
    WindowInputDelegate::steps = {
        {"enter down", [&] { key(SDL_KEYDOWN, SDL_SCANCODE_RETURN); }, {"MenuConfirm(false)"}},
        {"enter up", [&] { key(SDL_KEYUP, SDL_SCANCODE_RETURN); }, {}},
        {"arrow up", [&] { key(SDL_KEYDOWN, SDL_SCANCODE_UP); }, {"MenuUp"}},
        {"arrow up released", [&] { key(SDL_KEYUP, SDL_SCANCODE_UP); }, {}},
        {"mouse press", [&] { mouse(SDL_MOUSEBUTTONDOWN); }, {}},
        {"mouse release", [&] { mouse(SDL_MOUSEBUTTONUP); }, {"MenuConfirm(true)"}},
        {"wheel", [send] {
             SDL_Event event{};
             event.type = SDL_MOUSEWHEEL;
             event.wheel.y = -1;
             send(event);
         }, {"MenuDown"}},
        {"finger down", [&] { finger(SDL_FINGERDOWN); }, {}},
        {"finger up", [&] { finger(SDL_FINGERUP); }, {"MenuConfirm(true)"}},
    };
    WindowInputDelegate::finished = 0;
    WindowInputDelegate::mismatches.clear();
    fw::IosHostPlatform::Install();
    platform::ApplicationMain::RegisterDelegate("WindowInputDelegate",
                                                [] { return std::make_shared<WindowInputDelegate>(); });
    EXPECT_EQ(platform::ApplicationMain::RunOn(w, "WindowInputDelegate"), 0);
    EXPECT_EQ(WindowInputDelegate::finished, WindowInputDelegate::steps.size()) << "the run ended early";
    EXPECT_EQ(WindowInputDelegate::mismatches, std::vector<std::string>{});
}

}  // namespace
}  // namespace game
