/*
 * Hosts a game in a UIKit window and drives it from a display link. Install makes new hosts build
 * this platform; its constructor then wires the main-thread runners, services, window, controller
 * and input, in that order. RunHost shows the window and starts the link. HostTick runs one frame:
 * the game's tick, then work queued by other threads, then the present, or just the movie while
 * one plays. Notifications switch activity on and off, and termination raises the loop's end once.
 * DisposeCore takes the parts down, after which ViewController and its callers throw.
 */
#include "framework/host/IosHostPlatform.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>
#include <type_traits>

#include "framework/audio/MediaPlayback.h"
#include "framework/base/Errors.h"
#include "framework/content/AssetManager.h"
#include "framework/graphics/DeviceProviderService.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/host/DesktopInputRouter.h"
#include "framework/host/DeviceSettingsManager.h"
#include "framework/host/GameHost.h"
#include "framework/host/HostFactsBinding.h"
#include "framework/host/MainThreadDispatch.h"
#include "framework/host/OrientationMapping.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/host/iOSGameView.h"
#include "framework/host/iOSGameViewController.h"
#include "framework/host/iOSHostWindow.h"
#include "framework/resources/DisplayAdapter.h"
#include "framework/resources/GlWorkDispatch.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/DesktopWindow.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/NotificationCenter.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/UIBundle.h"
#include "platform/uikit/Window.h"

namespace fw {

namespace {

// Interface orientations: a window wider than tall is a landscape one.
constexpr std::int32_t PortraitInterface = 1;
// A window of 1136 by 640 starts with this value, and so does a square one, because the
// constructor compares with >=.
constexpr std::int32_t LandscapeInterface = 3;

}  // namespace

void IosHostPlatform::Install() {
    GamePlatformBase::SetFactory(
        [](GameHost& host) -> std::unique_ptr<GamePlatformBase> { return std::make_unique<IosHostPlatform>(&host); });
}

// Recording the thread comes first because the two runners decide by it whether to run work at
// once or to queue it. Recording also reopens the queue after an earlier platform's Shutdown.
IosHostPlatform::IosHostPlatform(GameHost* host) : GamePlatformBase(host) {
    // The thread building the platform is the one that runs the frames. A load on a worker hands its
    // GL work to the dispatch, which runs it after the next tick.
    MainThreadDispatch::RecordMainThread();
    Host().Content().SetMainThreadRunner(
        [](const std::function<void()>& work) { MainThreadDispatch::RunOnMainThread(work); });
    GlWorkDispatch::Instance().SetRunner(
        [](const GlWorkDispatch::Work& work) { MainThreadDispatch::RunOnMainThread(work); });
    Host().Services().AddService<IosHostPlatform>(this);
    HandDisplayModesToAdapter();
    InstallHostFacts();
    // Relative paths resolve in the bundle; what the program writes goes by absolute path.
    std::error_code error;
    // The error code overload does not throw: if the directory cannot be entered, start-up goes on
    // with the old one.
    std::filesystem::current_path(platform::UIBundle::ResourcePath(), error);
    platform::Application::Shared().SetStatusBarHidden(true);
    const platform::Screen& screen = platform::Screen::Main();
    window_ = std::make_shared<platform::Window>(platform::Rect{0.0, 0.0, screen.BoundsWidth(), screen.BoundsHeight()});
    viewController_ = std::make_shared<iOSGameViewController>(this);
    viewController_->SetInterfaceOrientation(screen.BoundsWidth() >= screen.BoundsHeight() ? LandscapeInterface
                                                                                            : PortraitInterface);
    Host().Services().AddService<iOSGameViewController>(viewController_.get());
    SetWindow(std::make_shared<iOSHostWindow>(viewController_));
    // ConnectInput below calls GameView, which throws while the controller has no view, so the
    // view is asked for before that.
    viewController_->GetView();
    window_->AddSubview(viewController_->ViewObject());
    rotation_ = viewController_->OrientationChanged().Subscribe(
        [this](const void*, const EventArgs&) { OnOrientationChanged(); });
    ConnectInput();
}

// Width and height are all that is carried over, in the order the screen lists them. Modes that
// share a size therefore give repeated entries.
void IosHostPlatform::HandDisplayModesToAdapter() {
    std::vector<DisplayAdapter::ModeSize> modes;
    for (const platform::Screen::Mode& mode : platform::Screen::Main().AvailableModes()) {
        modes.push_back(DisplayAdapter::ModeSize{mode.Width, mode.Height});
    }
    DisplayAdapter::GetDefault()->SetDisplayModes(std::move(modes));
}

// Without a current desktop window there is nothing to switch, and the call returns quietly.
void IosHostPlatform::EnterFullScreen() {
    if (platform::DesktopWindow* window = platform::DesktopWindow::Current()) {
        window->SetFullScreen(true);
    }
}

void IosHostPlatform::ExitFullScreen() {
    if (platform::DesktopWindow* window = platform::DesktopWindow::Current()) {
        window->SetFullScreen(false);
    }
}

void IosHostPlatform::ConnectInput() {
    // The view's touches reach the primary window's touch panel; the display driver's keys, mouse
    // and fingers reach the input devices.
    GameView().SetTouchSink([](std::int32_t id, iOSGameView::TouchKind kind, Vec2f position) {
        // Any kind other than Pressed and Moved is reported as Released.
        const TouchPointState state = kind == iOSGameView::TouchKind::Pressed ? TouchPointState::Pressed
                                      : kind == iOSGameView::TouchKind::Moved ? TouchPointState::Moved
                                                                              : TouchPointState::Released;
        TouchInputFacade::AddEvent(id, state, position);
    });
    DesktopInputRouter::Install();
}

// Repeats part of DisposeCore so that a platform destroyed without disposal is also cut off from
// its callbacks. After a disposal the controller is already null, hence the check, and the other
// steps accept being run twice.
IosHostPlatform::~IosHostPlatform() {
    GlWorkDispatch::Instance().SetRunner(nullptr);
    DesktopInputRouter::Uninstall();
    if (viewController_ && viewController_->View() != nullptr) {
        viewController_->View()->SetTouchSink(nullptr);
    }
    rotation_.Reset();
    RemoveLifecycleObservers();
    StopDisplayLink();
}

// Ticks are 100 ns units. A step of 333333 ticks is 0.0333333 s, or 1.999998 refreshes, which
// rounds to 2; 83333 ticks is just under half a refresh, rounds to 0 and is raised to 1. Zero and
// negative steps also give 1.
std::int32_t IosHostPlatform::FrameIntervalFor(std::int64_t targetElapsedTicks) {
    const double seconds = static_cast<double>(targetElapsedTicks) * 1e-7;
    const double refreshes = std::nearbyint(seconds * 60.0);
    if (!(refreshes >= 1.0)) {
        return 1;
    }
    // Converting a double beyond the range of int32 is undefined behaviour, so huge steps are
    // capped before the cast.
    if (refreshes > 2147483647.0) {
        return 2147483647;
    }
    return static_cast<std::int32_t>(refreshes);
}

// The controller is null once DisposeCore has run, so late callers get an exception instead of a
// null dereference.
iOSGameViewController& IosHostPlatform::ViewController() const {
    if (!viewController_) {
        throw ObjectDisposedError("IosHostPlatform");
    }
    return *viewController_;
}

// Tells two states apart: a disposed platform raises ObjectDisposedError through ViewController, a
// controller without a view raises InvalidOperationError.
iOSGameView& IosHostPlatform::GameView() const {
    iOSGameView* view = ViewController().View();
    if (view == nullptr) {
        throw InvalidOperationError("the platform has no game view");
    }
    return *view;
}

// Pending layout is carried out here so that the view's size is settled before initialization
// continues.
void IosHostPlatform::PrepareInitialize() {
    GamePlatformBase::PrepareInitialize();
    GameView().LayoutIfNeeded();
}

// PreferredRunMode is Asynchronous, so a run begins with StartTicking, which returns after
// starting the link.
void IosHostPlatform::RunBlocking() { throw NotSupportedError("this platform runs only from its display link"); }

// Also serves as a restart when the target step changes. The old link is stopped first, since two
// live links would tick the game twice per frame, and the interval is worked out anew from the
// current step.
void IosHostPlatform::StartDisplayLink() {
    platform::RunLoop& loop = platform::RunLoop::Main();
    StopDisplayLink();
    // The callback holds a bare pointer to this platform, so the link has to be stopped before the
    // platform goes away. DisposeCore and the destructor both do that.
    displayLink_ = platform::DisplayLink::Create([this] { GameView().DoTick(); });
    displayLink_->SetFrameInterval(FrameIntervalFor(Host().TargetElapsedTime()));
    displayLink_->AddToRunLoop(loop);
}

void IosHostPlatform::StopDisplayLink() {
    if (displayLink_) {
        // A replaced link must never fire again, even from a run loop it was not removed from.
        displayLink_->RemoveFromRunLoop(platform::RunLoop::Main());
        displayLink_->Invalidate();
        displayLink_.reset();
    }
}

// The link starts last, so the window, the root controller and the lifecycle observers are in
// place before the first frame can arrive.
void IosHostPlatform::RunHost() {
    window_->MakeKeyAndVisible();
    window_->SetRootViewController(viewController_.get());
    AddLifecycleObservers();
    GameView().BecomeFirstResponder();
    StartDisplayLink();
}

// While inactive the link keeps firing but its frames do nothing, so becoming active again needs
// no restart.
void IosHostPlatform::HostTick() {
    if (!IsActive()) {
        return;
    }
    if (playingVideo_) {
        // The movie runs at the display link's pace; its soundtrack streams like a song.
        const std::int32_t interval = displayLink_ ? displayLink_->FrameInterval() : 1;
        // The movie advances by the time between two link callbacks: an interval of 2 on a 60 Hz
        // screen gives 2 / 60, about 0.033 s. The cast to double keeps the division fractional.
        MediaPlayback::AdvanceMovies(static_cast<double>(interval) /
                                     platform::Screen::Main().MaximumFramesPerSecond());
        MediaPlayback::PumpSongs();
        return;
    }
    iOSGameView& view = GameView();
    // The game's tick issues GL calls, and the last drain may have left the background context
    // current.
    view.MakeCurrent();
    Host().Tick();
    MainThreadDispatch::RunQueued();
    // Framebuffers and vertex arrays live in the view's context only: the device's deferred
    // deletions and the present run there, not on the background context of the drain.
    view.MakeCurrent();
    // The tick or a queued call may have started a movie during this frame, and a present now
    // would break the rule that movie frames show nothing of the game.
    if (playingVideo_) {
        return;
    }
    // A game may have no device provider, or a provider without a device yet. The view is still
    // presented then.
    if (const auto* provider = Host().Services().GetService<DeviceProviderService>();
        provider != nullptr && provider->Device() != nullptr) {
        provider->Device()->Present();
    }
    view.Present();
}

static_assert(std::is_same_v<platform::NotificationCenter::Token, std::uint64_t>,
              "the header keeps the notification centre's tokens as 64-bit values");

// Existing observers are removed first, so calling this twice does not deliver a notification
// twice.
void IosHostPlatform::AddLifecycleObservers() {
    RemoveLifecycleObservers();
    platform::NotificationCenter& center = platform::NotificationCenter::Default();
    observers_.push_back(center.AddObserver(platform::NotificationCenter::ApplicationDidBecomeActive,
                                            [this](const std::string&) { OnBecameActive(); }));
    observers_.push_back(center.AddObserver(platform::NotificationCenter::ApplicationWillResignActive,
                                            [this](const std::string&) { OnResignActive(); }));
    observers_.push_back(center.AddObserver(platform::NotificationCenter::ApplicationWillTerminate,
                                            [this](const std::string&) { OnWillTerminate(); }));
}

// Clearing the tokens makes a repeated call harmless, which AddLifecycleObservers, DisposeCore and
// the destructor rely on.
void IosHostPlatform::RemoveLifecycleObservers() {
    platform::NotificationCenter& center = platform::NotificationCenter::Default();
    for (const platform::NotificationCenter::Token token : observers_) {
        center.RemoveObserver(token);
    }
    observers_.clear();
}

void IosHostPlatform::OnBecameActive() { SetIsActive(true); }

void IosHostPlatform::OnResignActive() { SetIsActive(false); }

// Ticking stops before the loop's end is raised, so no frame runs on a game that is already
// unloading. The flag is set before the call, so a nested or repeated termination does not raise
// it again.
void IosHostPlatform::OnWillTerminate() {
    SetIsActive(false);
    StopDisplayLink();
    if (!loopEnded_) {
        loopEnded_ = true;
        RaiseLoopEnded();
    }
}

ScreenOrientation IosHostPlatform::CurrentOrientation() const {
    return OrientationMapping::FromInterfaceOrientation(ViewController().InterfaceOrientation());
}

// The touch panel gets the new orientation even when no device exists yet. With a device, the
// order matters: the settings are written, the view is laid out for the rotated bounds, and then
// the manager applies the result.
void IosHostPlatform::OnOrientationChanged() {
    const ScreenOrientation orientation = CurrentOrientation();
    auto* manager = dynamic_cast<DeviceSettingsManager*>(Host().Services().GetService<DeviceManagerService>());
    TouchInputFacade::SetDisplayOrientation(orientation);
    if (manager != nullptr && manager->Device() != nullptr) {
        BackBufferSettings& settings = manager->Device()->Settings();
        settings.SetWidth(manager->PreferredWidth());
        settings.SetHeight(manager->PreferredHeight());
        settings.SetOrientation(orientation);
        GameView().LayoutIfNeeded();
        manager->ApplySettings();
    }
}

void IosHostPlatform::DisposeCore(bool disposing) {
    // Taken before the base call, which may change the answer. A second disposal, or one with
    // disposing false, leaves the members below untouched.
    const bool first = !IsDisposed();
    GamePlatformBase::DisposeCore(disposing);
    if (!first || !disposing) {
        return;
    }
    // Event sources are silenced before the objects their callbacks use are released.
    rotation_.Reset();
    RemoveLifecycleObservers();
    StopDisplayLink();
    // Threads still waiting for the main thread would wait forever.
    MainThreadDispatch::Shutdown();
    Host().Services().RemoveService<IosHostPlatform>();
    if (viewController_) {
        Host().Services().RemoveService<iOSGameViewController>();
        // The view is disposed while the controller still owns it; resetting the controller first
        // could leave this pointer dangling.
        if (iOSGameView* view = viewController_->View()) {
            view->Dispose();
        }
        viewController_->RemoveFromParentViewController();
        viewController_.reset();
    }
    window_.reset();
}

}  // namespace fw
