/*
 * Opens real SDL windows on a private X server and checks what passes through them in both
 * directions: events going in to the application, input sink and pads, and pictures coming back
 * out of the captured frames. Some tests feed the window by hand with HandleEvent and NextRefresh.
 * Others register a delegate and give the window to ApplicationMain::RunOn, which returns once the
 * refresh bound, a stop of the run loop or the loss of the window ends the run. The delegates are
 * built by a factory inside that run, so they hand their results to the test through static
 * members, which have to be prepared before the run starts.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/audio/MoviePlayer.h"
#include "framework/audio/VideoClip.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/host/AlertDialog.h"
#include "framework/host/GameWindowBase.h"
#include "framework/host/IosHostPlatform.h"
#include "framework/host/MainThreadDispatch.h"
#include "framework/host/PadInput.h"
#include "framework/host/PointerInput.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/resources/DisplayAdapter.h"
#include "platform/avfoundation/AvNotificationCenter.h"
#include "platform/backend/sdl/SdlAlertPresenter.h"
#include "platform/backend/sdl/SdlDisplayDriver.h"
#include "platform/gamecontroller/ControllerList.h"
#include "platform/mediaplayer/MPMoviePlayerController.h"
#include "platform/mediaplayer/MPMoviePlayerViewController.h"
#include "platform/uikit/AlertPresenter.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/ApplicationDelegate.h"
#include "platform/uikit/ApplicationMain.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/InputEventSink.h"
#include "platform/uikit/NotificationCenter.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/UIBundle.h"
#include "tools/writers/MediaFileWriter.h"
#include "tests/support/WindowTestLibraries.h"
#include "tests/support/XvfbServer.h"
#include "tests/support/host/ViewHostFixture.h"

// Last: Xlib's macros (None, DisplayWidth) would break the headers above.
#include <SDL2/SDL_syswm.h>
// Xlib's button macro would hide the pointer state's getter of the same name.
#undef Button1

namespace platform {
namespace {

// The window tests run on the test process's own X server (skipped only where none can be started).
class SdlDisplayDriverTest : public ::testing::Test {
protected:
    // SDL picks its video driver when the video subsystem starts, so the variable has to be in
    // place before the first window is opened. The final 1 replaces a value inherited from the
    // environment, which could otherwise send the windows to another driver.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ::testsupport::KeepWindowLibrariesLoaded();
    }

    void SetUp() override {
        // This stays the first statement: when the test is skipped here, savedDirectory_ is still
        // empty. GoogleTest calls TearDown even then, and TearDown reads the empty path as the
        // sign that there is nothing to undo.
        STONEWAKE_REQUIRE_XVFB();
        savedDirectory_ = std::filesystem::current_path();
        Application::Shared().Reset();
        NotificationCenter::Default().Reset();
    }

    void TearDown() override {
        if (savedDirectory_.empty()) {
            return;  // no X server: nothing was set up
        }
        // These registrations are process-wide, so whatever a run leaves in them would reach the
        // next test. The window is a local of the test body and has already been destroyed by the
        // time this runs.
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

    // On our own X server a window that does not open is a fault of the window path: the test fails.
    std::unique_ptr<SdlDisplayDriver> OpenWindow(std::int64_t frames, int refreshRate = 0) {
        // A positive frame count bounds a run: with 3, the first test sees three draws and three
        // presented frames. The scripted tests pass 2000 only as a net and stop by themselves much
        // earlier. A refresh rate of 0 leaves the rate to the display, while 120 gives a period of
        // 8,333,333 ns.
        SdlDisplayDriver::Options options;
        options.width = 320;
        options.height = 180;
        options.maxFrames = frames;
        options.refreshRate = refreshRate;
        std::string reason;
        auto driver = SdlDisplayDriver::TryCreate(options, reason);
        // GoogleTest's ASSERT macros need a function that returns void, so a failure is only
        // recorded here and a null driver goes back to the caller. Each test therefore asserts the
        // pointer itself before it uses it.
        EXPECT_TRUE(driver) << "no window could be opened: " << reason;
        return driver;
    }

private:
    std::filesystem::path savedDirectory_;
};

// Runs a plain ViewGame for as long as the run lasts. The test never holds the delegate, so the
// draw count is copied to a static in WillTerminate, before the game that keeps it is disposed.
// Tests set the static to 0 before a run.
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

// A game that, on its first update, subscribes to its window's typed text and has SDL queue a text
// input event, as a keyboard would.
class TypingGameDelegate : public ApplicationDelegate {
public:
    bool DidFinishLaunching(Application&) override {
        game_ = std::make_unique<fw::testsupport::ViewGame>(fw::DepthBufferKind::Bits24);
        game_->onUpdate = [this] {
            // The active subscription doubles as the mark that the first update is over. Without
            // this return, every update would queue the text again and the test would receive more
            // than its two characters.
            if (subscription_.Active()) {
                return;
            }
            // Read before the subscription is made, so it tells whether text input was already on,
            // not whether subscribing switched it on.
            textInputActive = SDL_IsTextInputActive() == SDL_TRUE;
            subscription_ = game_->Window()->TextTyped().Subscribe(
                [](const void*, const fw::TypedTextArgs& args) { typed.push_back(args.Character); });
            SDL_Event event{};
            event.type = SDL_TEXTINPUT;
            // Three UTF-8 bytes and a terminator, well within SDL's fixed text buffer. The last
            // two bytes form one code point, U+00E9, so the game must hear two characters and not
            // three.
            std::strcpy(event.text.text, "h\xC3\xA9");  // "hé"
            // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
            // negative value on error, so only 1 counts as pushed.
            pushed = SDL_PushEvent(&event) == 1;
        };
        game_->Run();
        return true;
    }
    void WillTerminate(Application&) override {
        // Released first, while the game whose window it listens to still exists.
        subscription_.Reset();
        game_->Dispose();
        game_.reset();
    }
    static inline std::vector<char32_t> typed;
    static inline bool textInputActive = false;
    static inline bool pushed = false;

private:
    std::unique_ptr<fw::testsupport::ViewGame> game_;
    fw::Subscription subscription_;
};

TEST_F(SdlDisplayDriverTest, HostInTheWindowShowsItsClearColour) {
    auto window = OpenWindow(3);
    ASSERT_TRUE(window);
    EXPECT_EQ(Screen::Main().BoundsWidth(), 320.0);
    EXPECT_EQ(Screen::Main().BoundsHeight(), 180.0);
    // Capturing has to be on before the run, because LastFrame is read only after the run has
    // ended.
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
        // Pixels hold red in the top byte, then green, blue and alpha. The mask drops alpha, so
        // 0x00FF0000 means full green with no red or blue. Two opposite corners and the centre
        // show that the clear reached the whole picture.
        EXPECT_EQ(frame.PixelAt(x, y) & 0xFFFFFF00u, 0x00FF0000u) << x << "," << y;
    }
}

TEST_F(SdlDisplayDriverTest, WindowEventsDriveTheApplication) {
    auto window = OpenWindow(-1);
    ASSERT_TRUE(window);
    Application& application = Application::Shared();
    // The application has to start active, or the first step would have no change to show. Each
    // later step begins in the state the one before it left.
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
    // Minimising and hiding each resign once. Losing the focus leaves the application active and
    // adds nothing, which is why five events give a count of 2.
    EXPECT_EQ(resigned, 2);
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    // A close request is the one event here that HandleEvent answers with false. The window
    // remembers it, so the next NextRefresh also returns false and a run loop driven by it would
    // end.
    EXPECT_FALSE(window->HandleEvent(event));
    EXPECT_FALSE(window->NextRefresh());
}

TEST_F(SdlDisplayDriverTest, TextTypedInTheWindowReachesTheGamesWindow) {
    // The text is queued during the first update and can be read from SDL's queue only after that,
    // so the run needs refreshes beyond the first.
    auto window = OpenWindow(4);
    ASSERT_TRUE(window);
    fw::IosHostPlatform::Install();
    ApplicationMain::RegisterDelegate("TypingGameDelegate", [] { return std::make_shared<TypingGameDelegate>(); });
    TypingGameDelegate::typed.clear();
    EXPECT_EQ(ApplicationMain::RunOn(*window, "TypingGameDelegate"), 0);
    EXPECT_TRUE(TypingGameDelegate::textInputActive);
    EXPECT_TRUE(TypingGameDelegate::pushed);
    EXPECT_EQ(TypingGameDelegate::typed, (std::vector<char32_t>{U'h', U'\u00e9'}));
}

TEST_F(SdlDisplayDriverTest, WindowDeliversInputToTheGameAndShowsAlertsWhileItExists) {
    auto window = OpenWindow(-1);
    ASSERT_TRUE(window);
    EXPECT_TRUE(std::dynamic_pointer_cast<SdlAlertPresenter>(AlertPresenter::Current()));
    std::vector<InputEvent> delivered;
    InputEventSink::SetHandler([&](const InputEvent& input) { delivered.push_back(input); });
    int heard = 0;
    // The listener sees the raw SDL events, including the one that is not passed on. Three events
    // are therefore heard while the sink receives two.
    window->SetEventListener([&](const SDL_Event&) { ++heard; });
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_SPACE;
    EXPECT_TRUE(window->HandleEvent(event));
    // SDL_Event is a union, so it is cleared between kinds. Otherwise bytes of the key event would
    // show through as fields of the motion event.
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
    // SDL scancodes follow the USB HID keyboard usage numbers, so the two can be compared without
    // a table.
    EXPECT_EQ(delivered[0].KeyUsage, SDL_SCANCODE_SPACE);
    EXPECT_EQ(delivered[1].EventKind, InputEvent::Kind::MouseMotion);
    // The window is 320 x 180 points; its drawable may be denser.
    EXPECT_EQ(static_cast<double>(delivered[1].X), std::floor(10.0 * Screen::Main().Scale()));

    // An alert opens a message box over the window; a recorder stands in for the box, which would
    // wait for a person, and taps the second button.
    struct Shown {
        SDL_Window* parent = nullptr;
        std::string title, message;
        std::vector<std::string> buttons;
    };
    std::vector<Shown> shown;
    // Stands in for SDL_ShowMessageBox and keeps its contract: 0 means the box was shown, and the
    // answer is the button's own id rather than its place in the array. Taking the id from
    // data.buttons[1] keeps this right whatever ids the presenter gives out.
    SdlAlertPresenter::SetMessageBoxFunction([&](const SDL_MessageBoxData& data, int& pressed) {
        Shown box{data.window, data.title, data.message, {}};
        for (int i = 0; i < data.numbuttons; ++i) {
            box.buttons.emplace_back(data.buttons[i].text);
        }
        shown.push_back(box);
        pressed = data.buttons[1].buttonid;
        return 0;
    });
    const std::vector<std::string> buttons{"Keep", "Overwrite"};
    auto answer = fw::AlertDialog::Show("Save", "Overwrite the saved game?", std::span<const std::string>(buttons));
    // The recorder refers to locals of this test, so it is taken out as soon as the alert has been
    // answered.
    SdlAlertPresenter::SetMessageBoxFunction(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].parent, window->NativeWindow());
    EXPECT_EQ(shown[0].title, "Save");
    EXPECT_EQ(shown[0].message, "Overwrite the saved game?");
    EXPECT_EQ(shown[0].buttons, buttons);
    // Nothing runs a loop after this point, so the answer has to be there already. Asserting it
    // with a zero wait keeps the get() below from blocking for ever when it is not.
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(answer.get(), 1);
    EXPECT_FALSE(fw::AlertDialog::IsOpen());

    // The presenter belongs to the life of the window: destroying the driver must also withdraw it
    // as the current one.
    window.reset();
    EXPECT_FALSE(std::dynamic_pointer_cast<SdlAlertPresenter>(AlertPresenter::Current()));
}

// The window starts SDL's game controllers itself; a pad plugged in while it runs is reported by
// SDL's device events, read in the pad input, and gone once pulled out.
struct ScriptStep {
    // Shown in the failure message when the step does not complete.
    const char* name;
    // Called once, when the step begins. It may be null for a step that only waits for something.
    std::function<void(fw::testsupport::ViewGame&)> act;
    // Asked on the updates after act until it returns true. When it is null, the step completes on
    // the first update after act. It may also store what it saw, since the last call is the one
    // that succeeded.
    std::function<bool(fw::testsupport::ViewGame&)> done;
};

// Plays a list of steps inside a running game, moving on from the game's own update callback. The
// script and its progress are static because Run fills them before the delegate exists and reads
// them after it is gone; acted_ and waited_ describe only the step in hand.
class ScriptedGameDelegate : public ApplicationDelegate {
public:
    // Counted in updates for each step, not in time. The 120th unsuccessful check still lets the
    // step go on, and the 121st stops the run.
    static constexpr int MaxWait = 120;
    static inline std::vector<ScriptStep> script;
    static inline std::size_t finished = 0;
    // The step that never completed; empty when the script ran through.
    static inline std::string stuck;

    // Runs the script on the window; true when every step completed.
    static bool Run(SdlDisplayDriver& window, std::vector<ScriptStep> steps) {
        script = std::move(steps);
        finished = 0;
        // Set in advance so that a run cut short by the window's refresh bound is reported too,
        // although no step then writes its name. It is cleared only when every step has finished.
        stuck = "the run ended early";
        fw::IosHostPlatform::Install();
        ApplicationMain::RegisterDelegate("ScriptedGameDelegate", [] { return std::make_shared<ScriptedGameDelegate>(); });
        EXPECT_EQ(ApplicationMain::RunOn(window, "ScriptedGameDelegate"), 0);
        if (finished == script.size()) {
            stuck.clear();
        }
        return stuck.empty();
    }

    bool DidFinishLaunching(Application&) override {
        game_ = std::make_unique<fw::testsupport::ViewGame>(fw::DepthBufferKind::Bits24);
        game_->onUpdate = [this] { Advance(); };
        game_->Run();
        return true;
    }
    void WillTerminate(Application&) override {
        game_->Dispose();
        game_.reset();
    }

private:
    void Advance() {
        // Reached on the update after the last step completed, which ends the run without waiting
        // for the refresh bound.
        if (finished >= script.size()) {
            RunLoop::Main().Stop();
            return;
        }
        const ScriptStep& step = script[finished];
        if (!acted_) {
            acted_ = true;
            waited_ = 0;
            if (step.act) {
                step.act(*game_);
            }
            // Returning here puts the first check on a later update, so that events and window
            // changes caused by act have a chance to be handled. A step therefore takes at least
            // two updates.
            return;
        }
        // The null test comes first because calling an empty std::function throws.
        if (!step.done || step.done(*game_)) {
            ++finished;
            acted_ = false;
        } else if (++waited_ > MaxWait) {
            stuck = step.name;
            RunLoop::Main().Stop();
        }
    }

    std::unique_ptr<fw::testsupport::ViewGame> game_;
    bool acted_ = false;
    int waited_ = 0;
};

struct WindowState {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullScreen = false;
};

// Position and size come from SDL and the full-screen flag from the driver, so a test can require
// that the two agree. The size of the picture actually drawn has to be read from a captured frame
// instead.
WindowState StateOf(SdlDisplayDriver& window) {
    WindowState state;
    SDL_GetWindowPosition(window.NativeWindow(), &state.x, &state.y);
    SDL_GetWindowSize(window.NativeWindow(), &state.width, &state.height);
    state.fullScreen = window.IsFullScreen();
    return state;
}

// Colours as PixelAt gives them, with the alpha byte at 0. A pixel has to be masked with
// 0xFFFFFF00 before it is compared with them.
constexpr std::uint32_t Green = 0x00FF0000u;
constexpr std::uint32_t Black = 0x00000000u;

TEST_F(SdlDisplayDriverTest, FullScreenFollowsTheDeviceManagerAndLeavingItRestoresTheWindow) {
    auto window = OpenWindow(2000);
    ASSERT_TRUE(window);
    // Recorded before the run, since the host switches to full screen while it initialises. The
    // second step compares against this state to show that size and position both come back.
    const WindowState opened = StateOf(*window);
    ASSERT_FALSE(opened.fullScreen);
    SdlDisplayDriver& w = *window;
    w.Egl().SetCaptureFrames(true);
    PresentedFrame fullScreen;
    const bool completed = ScriptedGameDelegate::Run(
        w, {// The device starts full screen, and the host hands that to the window as it initialises.
            {"full screen at start",
             nullptr,
             [&](fw::testsupport::ViewGame& game) {
                 const WindowState now = StateOf(w);
                 // Overwritten on every check, so after the step it holds the frame that met the
                 // condition. The pixel is looked at last, once the width has matched, because a
                 // frame still 320 wide has no column 639.
                 fullScreen = w.Egl().LastFrame();
                 // The GL surface follows the X window a frame or so after the switch.
                 return game.manager.FullScreen() && now.fullScreen && now.width == testsupport::XvfbServer::ScreenWidth &&
                        now.height == testsupport::XvfbServer::ScreenHeight &&
                        fullScreen.Width == testsupport::XvfbServer::ScreenWidth &&
                        (fullScreen.PixelAt(639, 359) & 0xFFFFFF00u) == Green;
             }},
            {"back to the window",
             [](fw::testsupport::ViewGame& game) { game.manager.SetFullScreen(false); },
             [&](fw::testsupport::ViewGame& game) {
                 const WindowState now = StateOf(w);
                 // The position is compared as well as the size: a window that returns at 320 x
                 // 180 in another place has not been restored.
                 return !game.manager.FullScreen() && !now.fullScreen && now.width == opened.width &&
                        now.height == opened.height && now.x == opened.x && now.y == opened.y;
             }},
            {"full screen again",
             [](fw::testsupport::ViewGame& game) { game.manager.SwitchFullScreen(); },
             [&](fw::testsupport::ViewGame& game) {
                 return game.manager.FullScreen() && StateOf(w).width == testsupport::XvfbServer::ScreenWidth;
             }}});
    EXPECT_TRUE(completed) << "stuck at: " << ScriptedGameDelegate::stuck;
    // The window itself covered the screen (the frame, of the screen's aspect, filled it), not only
    // SDL's idea of it.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{320, 180}, std::pair{639, 359}}) {
        // Checked on the frame kept from the first step, so the later switches have no influence
        // on it.
        EXPECT_EQ(fullScreen.PixelAt(x, y) & 0xFFFFFF00u, Green) << x << "," << y;
    }
    // The game's frame kept its size through all of it.
    EXPECT_EQ(Screen::Main().BoundsWidth(), 320.0);
    EXPECT_EQ(Screen::Main().BoundsHeight(), 180.0);
}

TEST_F(SdlDisplayDriverTest, AResizedWindowShowsTheFrameWithItsAspectBetweenBlackBars) {
    auto window = OpenWindow(2000);
    ASSERT_TRUE(window);
    SdlDisplayDriver& w = *window;
    w.Egl().SetCaptureFrames(true);
    PresentedFrame letterboxed;
    PresentedFrame pillarboxed;
    // The helpers return closures that run later, inside the script. Width and height are captured
    // by value because these parameters are gone by then, while the driver outlives the run.
    const auto resizeTo = [&w](int width, int height) {
        return [&w, width, height](fw::testsupport::ViewGame&) { SDL_SetWindowSize(w.NativeWindow(), width, height); };
    };
    const auto shown = [&w](int width, int height, PresentedFrame& into) {
        // Capturing the reference parameter by reference binds to the caller's PresentedFrame, not
        // to the parameter, so the closure can still fill it after this function has returned. A
        // picture of the new size shows that the drawing surface has followed the window.
        return [&w, width, height, &into](fw::testsupport::ViewGame&) {
            into = w.Egl().LastFrame();
            return into.Width == width && into.Height == height;
        };
    };
    // The device starts full screen, so the window leaves that state first and only then is given
    // its new sizes.
    const bool completed = ScriptedGameDelegate::Run(
        w, {{"windowed", [](fw::testsupport::ViewGame& game) { game.manager.SetFullScreen(false); },
             [&w](fw::testsupport::ViewGame&) { return !w.IsFullScreen() && StateOf(w).width == 320; }},
            {"taller", resizeTo(320, 320), shown(320, 320, letterboxed)},
            {"wider", resizeTo(640, 180), shown(640, 180, pillarboxed)}});
    ASSERT_TRUE(completed) << "stuck at: " << ScriptedGameDelegate::stuck;
    // 320 x 180 in 320 x 320: 70 rows of bar above and below.
    for (const auto& [y, colour] : {std::pair{0, Black}, std::pair{69, Black}, std::pair{70, Green},
                                    std::pair{160, Green}, std::pair{249, Green}, std::pair{250, Black},
                                    std::pair{319, Black}}) {
        // The rows chosen lie on both sides of each edge: 69 and 70 at the top, 249 and 250 at the
        // bottom, as 70 + 180 = 250 is the first row of the lower bar. A frame placed one row off
        // would fail.
        for (const int x : {0, 160, 319}) {
            EXPECT_EQ(letterboxed.PixelAt(x, y) & 0xFFFFFF00u, colour) << x << "," << y;
        }
    }
    // 320 x 180 in 640 x 180: 160 columns of bar at each side.
    for (const auto& [x, colour] : {std::pair{0, Black}, std::pair{159, Black}, std::pair{160, Green},
                                    std::pair{479, Green}, std::pair{480, Black}, std::pair{639, Black}}) {
        // The same check turned sideways: 160 + 320 = 480 is the first column of the right-hand
        // bar.
        for (const int y : {0, 90, 179}) {
            EXPECT_EQ(pillarboxed.PixelAt(x, y) & 0xFFFFFF00u, colour) << x << "," << y;
        }
    }
}

TEST_F(SdlDisplayDriverTest, AClickOnABarReachesNothingAndOneInTheFrameLandsWhereItShows) {
    auto window = OpenWindow(2000);
    ASSERT_TRUE(window);
    SdlDisplayDriver& w = *window;
    // Queues a press through SDL, so the running loop reads it as it would a real one. No release
    // follows, so the button is still down when a later update asks for the pointer's state.
    const auto click = [&w](int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.windowID = SDL_GetWindowID(w.NativeWindow());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = SDL_PRESSED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    };
    fw::PointerSnapshot afterBar;
    fw::PointerSnapshot afterFrame;
    const bool completed = ScriptedGameDelegate::Run(
        w, {{"windowed", [](fw::testsupport::ViewGame& game) { game.manager.SetFullScreen(false); },
             [&w](fw::testsupport::ViewGame&) { return !w.IsFullScreen() && StateOf(w).width == 320; }},
            // 320 x 180 shown in 320 x 320: the frame spans window rows 70 to 249.
            {"taller", [&w](fw::testsupport::ViewGame&) { SDL_SetWindowSize(w.NativeWindow(), 320, 320); },
             [&w](fw::testsupport::ViewGame&) { return w.WindowSize().height == 320; }},
            {"click on the top bar", [&](fw::testsupport::ViewGame&) { click(300, 20); },
             [&](fw::testsupport::ViewGame&) {
                 // Something that must not arrive cannot be waited for. The state is read once, on
                 // the update after the click was queued, and the step always completes.
                 afterBar = fw::PointerInput::GetState();
                 return true;
             }},
            {"click in the frame", [&](fw::testsupport::ViewGame&) { click(100, 100); },
             [&](fw::testsupport::ViewGame&) {
                 afterFrame = fw::PointerInput::GetState();
                 return afterFrame.Buttons != 0;
             }}});
    ASSERT_TRUE(completed) << "stuck at: " << ScriptedGameDelegate::stuck;
    EXPECT_EQ(afterBar.Buttons, 0);
    // The position must not have moved to the click either: a press on a bar is dropped as a
    // whole, not merely stripped of its button.
    EXPECT_NE(afterBar.X, 300);
    EXPECT_EQ(afterFrame.Button1(), fw::ButtonPressState::Pressed);
    EXPECT_EQ(afterFrame.X, 100);
    // Window row 100 less the 70 rows of the upper bar gives 30. There are no bars at the sides,
    // so X stays 100.
    EXPECT_EQ(afterFrame.Y, 30);
}

TEST_F(SdlDisplayDriverTest, TheDisplayLinkTicksAtTheDisplaysRefreshRate) {
    {
        // Xvfb reports no rate: 60 Hz.
        auto window = OpenWindow(-1);
        ASSERT_TRUE(window);
        // One second divided by 60 is 16,666,666.67 ns, rounded to the nearest nanosecond. At 120
        // Hz the 8,333,333.33 ns round down.
        EXPECT_EQ(window->RefreshPeriod(), std::chrono::nanoseconds(16'666'667));
        EXPECT_EQ(Screen::Main().MaximumFramesPerSecond(), 60);
    }
    auto window = OpenWindow(-1, 120);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->RefreshPeriod(), std::chrono::nanoseconds(8'333'333));
    EXPECT_EQ(Screen::Main().MaximumFramesPerSecond(), 120);
    // Closed explicitly, because assigning the new window directly would open it while the old one
    // still existed.
    window.reset();
    // A slow display paces the refreshes: six of them span at least five of its periods.
    window = OpenWindow(-1, 20);
    ASSERT_TRUE(window);
    const auto start = std::chrono::steady_clock::now();
    for (int refresh = 0; refresh < 6; ++refresh) {
        ASSERT_TRUE(window->NextRefresh());
    }
    // Five periods at 20 Hz are 5 x 50 ms = 250 ms; the first refresh may come at once, so it is
    // not counted. There is no upper limit, as a busy machine may take longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
}

TEST_F(SdlDisplayDriverTest, TheAdapterListsTheDisplaysModesAndTheSwapFollowsThePresentationInterval) {
    auto window = OpenWindow(2000);
    ASSERT_TRUE(window);
    SdlDisplayDriver& w = *window;
    std::vector<std::pair<int, int>> modes;
    std::vector<int> intervals;
    const auto presentWith = [](std::int32_t code) {
        return [code](fw::testsupport::ViewGame& game) { game.Device()->Settings().SetIntervalSetting(code); };
    };
    const auto swappedWith = [&w, &intervals](int interval) {
        // Each value is recorded only when the interval really applied matches, and the step then
        // completes. The list therefore gets one entry per step, in script order.
        return [&w, &intervals, interval](fw::testsupport::ViewGame&) {
            if (w.Egl().AppliedSwapInterval() != interval) {
                return false;
            }
            intervals.push_back(interval);
            return true;
        };
    };
    const bool completed = ScriptedGameDelegate::Run(
        w, {{"modes",
             [&modes](fw::testsupport::ViewGame&) {
                 // The modes are gathered in act and not in done, because act runs exactly once
                 // and done may be asked repeatedly, which would list them again.
                 for (const auto& mode : fw::DisplayAdapter::GetDefault()->GetSupportedModes()) {
                     modes.emplace_back(mode->GetWidth(), mode->GetHeight());
                 }
             },
             nullptr},
            {"default interval", presentWith(0), swappedWith(1)},
            {"immediate", presentWith(3), swappedWith(0)},
            {"every second refresh", presentWith(2), swappedWith(2)}});
    EXPECT_TRUE(completed) << "stuck at: " << ScriptedGameDelegate::stuck;
    // The frame's own size as the current mode, then Xvfb's one mode.
    EXPECT_EQ(modes, (std::vector<std::pair<int, int>>{
                         {320, 180}, {testsupport::XvfbServer::ScreenWidth, testsupport::XvfbServer::ScreenHeight}}));
    EXPECT_EQ(intervals, (std::vector<int>{1, 0, 2}));
}

// Xvfb resets itself whenever its last client leaves, and a window opened during the reset found
// no X server ("x11 not available"): every window of a process must open.
TEST_F(SdlDisplayDriverTest, WindowsOpenOneAfterAnother) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        SCOPED_TRACE(attempt);
        // Destroyed at the end of each pass, so the next window opens only after this one has
        // gone.
        auto window = OpenWindow(-1);
        ASSERT_TRUE(window);
    }
}

TEST_F(SdlDisplayDriverTest, WindowStartsGameControllersAndFollowsPadsComingAndGoing) {
    // The subsystem must be off beforehand. Otherwise neither the start made by the window nor the
    // stop checked at the end could be told from someone else's.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    auto window = OpenWindow(-1);
    ASSERT_TRUE(window);
    ControllerList::SetSource(nullptr);
    std::vector<Uint32> devices;
    window->SetEventListener([&](const SDL_Event& event) {
        if (event.type == SDL_CONTROLLERDEVICEADDED || event.type == SDL_CONTROLLERDEVICEREMOVED) {
            devices.push_back(event.type);
        }
    });
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = 1;
    desc.button_mask = 1u << SDL_CONTROLLER_BUTTON_A;
    // One bit for each axis: SDL has six controller axes, so (1 << 6) - 1 sets the low six bits.
    // The button mask has only the bit for A, which is button 0 of this pad.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
    desc.name = "stonewake window test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The attach call returns a device index, but setting a virtual button needs an open joystick.
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    SDL_JoystickSetVirtualButton(joystick, 0, SDL_PRESSED);
    EXPECT_TRUE(window->NextRefresh());
    EXPECT_EQ(devices, std::vector<Uint32>{SDL_CONTROLLERDEVICEADDED});
    const fw::PadState state = fw::PadInput::GetState(0);
    EXPECT_TRUE(state.Connected);
    EXPECT_TRUE(state.IsButtonDown(fw::PadButton::FaceA));

    // Read before the joystick is closed. Device indices shift as devices come and go while the
    // instance id stays with this pad, so the loop below finds the pad to detach by its id.
    const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
            ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
        }
    }
    EXPECT_TRUE(window->NextRefresh());
    EXPECT_EQ(devices, (std::vector<Uint32>{SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEREMOVED}));
    EXPECT_FALSE(fw::PadInput::GetState(0).Connected);
    window.reset();
    // The window started the controllers, so closing it has to stop them again.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
}

// A game that plays a video as soon as it runs, through the product's movie player.
class VideoGameDelegate : public ApplicationDelegate {
public:
    bool DidFinishLaunching(Application&) override {
        game_ = std::make_unique<fw::testsupport::ViewGame>(fw::DepthBufferKind::Bits24);
        // Playback starts from the first update, when the game is already running, and the
        // existing player keeps later updates from starting it again.
        game_->onUpdate = [this] {
            if (!player) {
                player = std::make_unique<fw::MoviePlayer>(game_->Services().GetService<fw::IosHostPlatform>());
                player->Play(video);
            }
        };
        game_->Run();
        return true;
    }
    void WillTerminate(Application&) override {
        updates = game_->updates;
        draws = game_->draws;
        // When no player was ever made, this records Playing, which the test cannot mistake for
        // the Stopped it expects.
        stateAtEnd = player ? player->State() : fw::MediaPlaybackState::Playing;
        // Released before the game is disposed, as it was built on the host platform service taken
        // from that game.
        player.reset();
        game_->Dispose();
        game_.reset();
    }

    // Supplied by the test before the run. The player below is static as well, so that the test's
    // display link can watch its state while the game runs.
    static inline std::shared_ptr<fw::VideoClip> video;
    static inline std::unique_ptr<fw::MoviePlayer> player;
    static inline int updates = 0;
    static inline int draws = 0;
    static inline fw::MediaPlaybackState stateAtEnd = fw::MediaPlaybackState::Playing;

private:
    std::unique_ptr<fw::testsupport::ViewGame> game_;
};

// A video's pictures show in the window (read back from it) while the game is held; Escape leaves
// the video long before its end, and the game goes on drawing.
TEST_F(SdlDisplayDriverTest, VideoPicturesShowInTheWindowAndEscapeEndsThem) {
    // At 60 Hz, 90 refreshes take 1.5 seconds, far less than the video's five. The video cannot
    // reach its end within the run, so a stop has to come from Escape.
    constexpr std::int64_t Refreshes = 90;
    auto window = OpenWindow(Refreshes);
    ASSERT_TRUE(window);
    const auto bundle = std::filesystem::temp_directory_path() / ("video-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(bundle);
    testsupport::MediaFileWriter::Video made;
    made.seconds = 5.0;
    made.withSound = false;
    // Two different halves also show which way up the picture is: drawn upside down, it would have
    // blue above.
    made.redOverBlue = true;
    testsupport::MediaFileWriter::WriteVideo((bundle / "intro.mkv").string(), made);
    UIBundle::SetResourcePath(bundle.string());
    VideoGameDelegate::video = std::make_shared<fw::VideoClip>("intro.mkv", 5000.0f);
    // A player left in the static would make the delegate's update skip Play.
    VideoGameDelegate::player.reset();
    window->Egl().SetCaptureFrames(true);
    fw::IosHostPlatform::Install();
    ApplicationMain::RegisterDelegate("VideoGameDelegate", [] { return std::make_shared<VideoGameDelegate>(); });

    // Watches every refresh: once three pictures are up, reads the window and presses Escape.
    PresentedFrame shown;
    std::int64_t presentedWhileShown = 0;
    int refreshes = 0;
    int escapeAt = 0;
    int stoppedAt = 0;
    // Runs in the same main loop as the game. It has three phases: wait for the player, take the
    // picture and press Escape once, then note the first refresh at which the video is no longer
    // playing.
    const auto watcher = DisplayLink::Create([&] {
        ++refreshes;
        const auto& player = VideoGameDelegate::player;
        if (!player || player->State() != fw::MediaPlaybackState::Playing) {
            if (player && escapeAt > 0 && stoppedAt == 0) {
                stoppedAt = refreshes;
            }
            return;
        }
        if (escapeAt == 0 && VideoGameDelegate::video->MovieView()->MoviePlayer().PicturesShown() >= 3) {
            // Frame and count are taken before Escape is queued, so they describe the window while
            // only the video was drawing.
            shown = window->Egl().LastFrame();
            presentedWhileShown = window->Egl().PresentedFrames();
            SDL_Event press{};
            press.type = SDL_KEYDOWN;
            press.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            press.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&press);
            SDL_Event release = press;
            release.type = SDL_KEYUP;
            SDL_PushEvent(&release);
            escapeAt = refreshes;
        }
    });
    watcher->AddToRunLoop(RunLoop::Main());
    EXPECT_EQ(ApplicationMain::RunOn(*window, "VideoGameDelegate"), 0);
    // Its callback refers to locals of this test, so it is taken off the loop as soon as the run
    // is over.
    watcher->Invalidate();

    // The pictures, aspect filled over 320 x 180: red above, blue below, drawn by nothing but the
    // movie player (no game frame was presented before them).
    ASSERT_FALSE(shown.Empty());
    EXPECT_EQ(presentedWhileShown, 3);
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{shown.Width / 2, shown.Height / 4},
                               std::pair{shown.Width - 5, shown.Height / 2 - 10}}) {
        const std::uint32_t pixel = shown.PixelAt(x, y);
        // Red is the top byte and blue the third. Limits are used instead of exact values because
        // video encoding and colour conversion shift them a little.
        EXPECT_GT(pixel >> 24, 200u) << "red above at " << x << "," << y << ": " << std::hex << pixel;
        EXPECT_LT((pixel >> 8) & 0xFFu, 60u) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{4, shown.Height - 5}, std::pair{shown.Width / 2, shown.Height * 3 / 4}}) {
        const std::uint32_t pixel = shown.PixelAt(x, y);
        EXPECT_LT(pixel >> 24, 60u) << "blue below at " << x << "," << y << ": " << std::hex << pixel;
        EXPECT_GT((pixel >> 8) & 0xFFu, 200u) << x << "," << y;
    }
    // Escape ended the video at the next refresh, seconds before its end; the game then ran again.
    ASSERT_GT(escapeAt, 0);
    EXPECT_GT(stoppedAt, escapeAt);
    // The key is queued from inside a refresh and can be handled only afterwards. Two refreshes of
    // margin cover the order in which events and display links are served.
    EXPECT_LE(stoppedAt, escapeAt + 2);
    EXPECT_EQ(VideoGameDelegate::stateAtEnd, fw::MediaPlaybackState::Stopped);
    EXPECT_GT(VideoGameDelegate::draws, 0);
    EXPECT_EQ(window->Egl().LastFrame().PixelAt(4, 4) & 0xFFFFFF00u, 0x00FF0000u);  // the game's clear colour
    VideoGameDelegate::video.reset();
    UIBundle::SetResourcePath("");
    std::filesystem::remove_all(bundle);
}

// While a video plays, Escape, a click and a tap each leave it and reach the game neither pressed
// nor released; with no video they are the game's.
TEST_F(SdlDisplayDriverTest, LeavingAVideoKeepsThePressFromTheGame) {
    auto window = OpenWindow(-1);
    ASSERT_TRUE(window);
    const auto bundle = std::filesystem::temp_directory_path() / ("video-exit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(bundle);
    testsupport::MediaFileWriter::Video made;
    made.seconds = 2.0;
    made.withSound = false;
    testsupport::MediaFileWriter::WriteVideo((bundle / "v.mkv").string(), made);
    std::vector<InputEvent> delivered;
    InputEventSink::SetHandler([&](const InputEvent& input) { delivered.push_back(input); });
    // The templates leave the type unset; the loop fills in the press and then the release for
    // each gesture.
    SDL_Event key{};
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_Event click{};
    // An id other than SDL_TOUCH_MOUSEID, so the click counts as coming from a real mouse and not
    // from a finger.
    click.button.which = 0;
    click.button.button = SDL_BUTTON_LEFT;
    SDL_Event tap{};
    tap.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window, so 0.5 and 0.5 are its centre.
    tap.tfinger.x = 0.5f;
    tap.tfinger.y = 0.5f;
    const struct {
        const char* name;
        SDL_Event event;
        Uint32 down;
        Uint32 up;
    } gestures[] = {{"Escape", key, SDL_KEYDOWN, SDL_KEYUP},
                    {"click", click, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP},
                    {"tap", tap, SDL_FINGERDOWN, SDL_FINGERUP}};
    for (const auto& gesture : gestures) {
        // Each gesture needs a movie of its own, as the gesture before it has ended the previous
        // one.
        MPMoviePlayerController movie((bundle / "v.mkv").string());
        movie.Play();
        int finished = 0;
        const auto token = AvNotificationCenter::DefaultCenter().AddObserver(
            MPMoviePlayerPlaybackDidFinishNotification, nullptr, [&](const void*) { ++finished; });
        SDL_Event event = gesture.event;
        event.type = gesture.down;
        delivered.clear();
        EXPECT_TRUE(window->HandleEvent(event));
        EXPECT_FALSE(movie.IsPlaying()) << gesture.name;
        EXPECT_EQ(finished, 1) << gesture.name;
        // By now the movie has already stopped, so the release has to be withheld on account of
        // its press and not because a video is playing. Otherwise the game would see a release it
        // never saw pressed.
        event.type = gesture.up;
        EXPECT_TRUE(window->HandleEvent(event));
        EXPECT_TRUE(delivered.empty()) << gesture.name;
        // No video: the same press and release are the game's.
        event.type = gesture.down;
        EXPECT_TRUE(window->HandleEvent(event));
        event.type = gesture.up;
        EXPECT_TRUE(window->HandleEvent(event));
        // Press and release now both arrive. This also shows that withholding ended with the first
        // release and did not swallow the next gesture.
        EXPECT_EQ(delivered.size(), 2u) << gesture.name;
        // The observer counts into this pass's local variable, so it must go before the pass ends.
        AvNotificationCenter::DefaultCenter().RemoveObserver(token);
    }
    InputEventSink::SetHandler(nullptr);
    std::filesystem::remove_all(bundle);
}

// Another X client destroys the window while the game runs in it: the run ends in order as if the
// window had been closed, and the driver's teardown survives the errors about the window (Xlib's
// default answer would end the process on the spot).
TEST_F(SdlDisplayDriverTest, WindowDestroyedByAnotherClientEndsTheRunInOrder) {
    constexpr std::int64_t Refreshes = 300;
    auto window = OpenWindow(Refreshes);
    ASSERT_TRUE(window);
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads the version to learn which layout the caller expects and fails
    // when it has not been filled in.
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(window->NativeWindow(), &info), SDL_TRUE);
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    // Taken in advance, so that the display link needs only the number and not the driver.
    const unsigned long windowId = info.info.x11.window;
    void* const xlib = dlopen("libX11.so.6", RTLD_NOW);
    ASSERT_NE(xlib, nullptr);
    using OpenDisplay = void* (*)(const char*);
    using DestroyWindow = int (*)(void*, unsigned long);
    using CloseDisplay = int (*)(void*);
    const auto open = reinterpret_cast<OpenDisplay>(dlsym(xlib, "XOpenDisplay"));
    const auto destroy = reinterpret_cast<DestroyWindow>(dlsym(xlib, "XDestroyWindow"));
    const auto close = reinterpret_cast<CloseDisplay>(dlsym(xlib, "XCloseDisplay"));
    ASSERT_TRUE(open != nullptr && destroy != nullptr && close != nullptr);

    fw::IosHostPlatform::Install();
    ApplicationMain::RegisterDelegate("WindowGameDelegate", [] { return std::make_shared<WindowGameDelegate>(); });
    WindowGameDelegate::draws = 0;
    int refreshes = 0;
    const auto intruder = DisplayLink::Create([&] {
        // Waits until the third refresh, so that the window is lost in the middle of a run and not
        // while it is starting.
        if (++refreshes == 3) {
            // A second connection makes this a different client of the X server. A null name
            // selects the display given by the environment.
            void* const other = open(nullptr);
            ASSERT_NE(other, nullptr);
            destroy(other, windowId);
            // Xlib buffers its requests, and closing the connection sends the destroy request out
            // before it returns.
            close(other);
        }
    });
    intruder->AddToRunLoop(RunLoop::Main());
    EXPECT_EQ(ApplicationMain::RunOn(*window, "WindowGameDelegate"), 0);
    intruder->Invalidate();
    EXPECT_GE(WindowGameDelegate::draws, 3);
    EXPECT_LT(refreshes, 20);  // ended by the window's loss, not by the bound
    // Closed inside the test so that the teardown of a driver whose window is already gone is part
    // of what is checked. It comes before the library handle is given back.
    window.reset();
    dlclose(xlib);
}

}  // namespace
}  // namespace platform
