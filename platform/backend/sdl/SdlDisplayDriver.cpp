/*
 * Opens an SDL window whose GL ES context comes through EGL and lends that window's display,
 * config and surface to the game's contexts through the backend. TryCreate does the set-up in a
 * fixed order; a failure returns null with a reason, and once the driver object exists its
 * destructor undoes what was made so far. The run is then paced by NextRefresh, which drains SDL's
 * queue through HandleEvent and sleeps until the next beat. HandleEvent offers an event to the
 * listener, the movie, the controllers and the input sink in that order. Input translation,
 * presents and movie pictures work from the sizes in size_, and closed_, once set, ends the run.
 */
#include "platform/backend/sdl/SdlDisplayDriver.h"

#include <SDL2/SDL.h>

#include <EGL/egl.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend/sdl/SdlAlertPresenter.h"
#include "platform/backend/sdl/SdlInputTranslation.h"
#include "platform/mediaplayer/MPMoviePlayerController.h"
#include "platform/backend/sdl/X11WindowPlacement.h"
#include "platform/uikit/AlertPresenter.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/InputEventSink.h"
#include "platform/uikit/Screen.h"

namespace platform {

namespace {

// When SDL does not know the display's rate.
constexpr int FallbackRefreshRate = 60;

// Either variable is enough, and one set to an empty string counts as unset.
bool HasDisplay() {
    const char* const x11 = std::getenv("DISPLAY");
    const char* const wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Gives "what: error", or just "what" when SDL has no error text. Call it before another SDL call
// can replace the error.
std::string SdlReason(const char* what) {
    const char* const error = SDL_GetError();
    return std::string(what) + (error != nullptr && *error != '\0' ? std::string(": ") + error : std::string());
}

}  // namespace

std::unique_ptr<SdlDisplayDriver> SdlDisplayDriver::TryCreate(const Options& options, std::string& reason) {
    if (!HasDisplay()) {
        reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    // Our contexts live on the window's EGL display, so the window's GL must come through EGL.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // No driver exists yet, so a failure here must not reach SDL_QuitSubSystem; from the next step
    // on the destructor makes the matching call.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = SdlReason("SDL video could not start");
        return nullptr;
    }
    // Made with new because the constructor is private, out of make_unique's reach. The early
    // returns below destroy this object, so the destructor has to cope with members that are still
    // null.
    std::unique_ptr<SdlDisplayDriver> driver(new SdlDisplayDriver());
    driver->maxFrames_ = options.maxFrames;
    driver->refreshRateOption_ = options.refreshRate;
    // SDL reads these attributes when it creates the window and its context, so they have to be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Frames reach the window as colour blits, so its own surface needs no depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    driver->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (driver->window_ == nullptr) {
        reason = SdlReason("SDL could not open a GL ES window");
        return nullptr;
    }
    driver->windowWatch_ = X11WindowWatch::Start(driver->window_);
    driver->sdlContext_ = SDL_GL_CreateContext(driver->window_);
    if (driver->sdlContext_ == nullptr || SDL_GL_MakeCurrent(driver->window_, driver->sdlContext_) != 0) {
        reason = SdlReason("SDL could not make a GL ES 3 context for the window");
        return nullptr;
    }
    // SDL has just made its context current, so EGL can be asked for the objects behind it. Had
    // the context come through another interface such as GLX, EGL would report no current display.
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    const EGLContext context = eglGetCurrentContext();
    // ShowMoviePicture draws with this pair. A non-null context also tells the destructor that a
    // movie presenter may be installed.
    driver->windowContext_ = context;
    driver->windowSurface_ = surface;
    EGLint configId = 0;
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE ||
        eglQueryContext(display, context, EGL_CONFIG_ID, &configId) != EGL_TRUE) {
        reason = "the window's GL context does not come through EGL";
        return nullptr;
    }
    // With EGL_CONFIG_ID given, eglChooseConfig ignores other criteria, so it returns the very
    // config the window's context uses. Contexts made with it are compatible with the borrowed
    // surface.
    const EGLint attributes[] = {EGL_CONFIG_ID, configId, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed with no match, so the count is tested as well.
    if (eglChooseConfig(display, attributes, &config, 1, &count) != EGL_TRUE || count < 1) {
        reason = "the window's EGL config cannot be found";
        return nullptr;
    }
    // Until the first present asks for its own interval, nothing waits for the display.
    eglSwapInterval(display, 0);
    // The window's own context is left alone from here on; our contexts borrow its surface.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    // Has to exist before UpdateScreen, which hands the window's pixel size to it.
    driver->backend_ = std::make_shared<SdlEglBackend>(display, config, surface);
    driver->UpdateScreen();
    driver->UpdateRefresh();
    DesktopWindow::SetCurrent(driver.get());
    // Dialogs appear as message boxes over this window while it exists.
    driver->alerts_ = std::make_shared<SdlAlertPresenter>(driver->window_);
    AlertPresenter::SetCurrent(driver->alerts_);
    driver->StartControllers();
    return driver;
}

// A failed start is only printed and the run goes on without pads; controllers_ keeps the object
// either way.
void SdlDisplayDriver::StartControllers() {
    controllers_ = std::make_unique<SdlControllerSubsystem>(SdlControllerSubsystem::PadEvents::Queued);
    if (!controllers_->Started()) {
        std::fprintf(stderr, "stonewake: playing without game controllers (%s)\n", controllers_->Reason().c_str());
    }
}

// Takes things down from the users of the window to SDL itself: the presenters and globals that
// point here, the backend that borrows the surface, the context, the window, then the video
// subsystem.
SdlDisplayDriver::~SdlDisplayDriver() {
    // The installed presenter captures this, so it has to go before the driver does.
    if (windowContext_ != nullptr) {
        MPMoviePlayerController::SetPresenter(nullptr, 0, 0);
    }
    controllers_.reset();
    // Cleared only while it is still this driver, so a window made current since then stays
    // registered.
    if (DesktopWindow::Current() == this) {
        DesktopWindow::SetCurrent(nullptr);
    }
    if (alerts_ && AlertPresenter::Current() == alerts_) {
        AlertPresenter::SetCurrent(nullptr);
    }
    // Drops this driver's share only; a holder of a pointer from Backend() keeps the object alive.
    backend_.reset();
    if (sdlContext_ != nullptr) {
        SDL_GL_DeleteContext(sdlContext_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (windowWatch_) {
        windowWatch_->Settle();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Errors about the destroyed window may come as late as the display's closing.
    windowWatch_.reset();
}

// Runs once, from TryCreate; later resizes call UpdateWindowSize alone and so leave frame, bounds
// and scale as they are. A 1280x720 window with a 2560x1440 drawable gives bounds of 1280x720, a
// 2560x1440 frame and a scale of 2560 / 1280 = 2.
void SdlDisplayDriver::UpdateScreen() {
    UpdateWindowSize();
    const int width = size_.width;
    const int height = size_.height;
    if (width <= 0 || height <= 0) {
        return;
    }
    // The frame keeps the window's opening size from here on.
    size_.frameWidth = size_.pixelWidth > 0 ? size_.pixelWidth : width;
    size_.frameHeight = size_.pixelHeight > 0 ? size_.pixelHeight : height;
    Screen::Main().SetBounds(width, height);
    Screen::Main().SetScale(size_.pixelWidth > 0 ? static_cast<double>(size_.pixelWidth) / width : 1.0);
}

void SdlDisplayDriver::UpdateWindowSize() {
    int width = 0;
    int height = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSize(window_, &width, &height);
    SDL_GL_GetDrawableSize(window_, &pixelWidth, &pixelHeight);
    // A window without a size keeps the last good values, so input mapping and presents are not
    // fitted to zero.
    if (width <= 0 || height <= 0) {
        return;
    }
    size_.width = width;
    size_.height = height;
    size_.pixelWidth = pixelWidth;
    size_.pixelHeight = pixelHeight;
    backend_->SetWindowPixelSize(pixelWidth > 0 ? pixelWidth : width, pixelHeight > 0 ? pixelHeight : height);
    // The presenter's size is passed at registration, so a new window size means registering
    // again.
    InstallMoviePresenter();
}

void SdlDisplayDriver::InstallMoviePresenter() {
    MPMoviePlayerController::SetPresenter([this](const PlatformImage& picture) { ShowMoviePicture(picture); },
                                          size_.pixelWidth > 0 ? size_.pixelWidth : size_.width,
                                          size_.pixelHeight > 0 ? size_.pixelHeight : size_.height);
}

void SdlDisplayDriver::ShowMoviePicture(const PlatformImage& picture) {
    // The window's own context draws the picture, so the game's GL state is left as it was; the
    // context current before (the game view's, usually) is current again afterwards.
    const EGLDisplay display = backend_->Display();
    // The display is saved along with the context and surfaces, since a context can only be made
    // current again on its own display.
    const EGLDisplay previousDisplay = eglGetCurrentDisplay();
    const EGLContext previous = eglGetCurrentContext();
    const EGLSurface previousDraw = eglGetCurrentSurface(EGL_DRAW);
    const EGLSurface previousRead = eglGetCurrentSurface(EGL_READ);
    const auto surface = static_cast<EGLSurface>(windowSurface_);
    // On failure the picture is dropped, and the earlier context is still current.
    if (eglMakeCurrent(display, surface, surface, static_cast<EGLContext>(windowContext_)) != EGL_TRUE) {
        return;
    }
    backend_->PresentPicture(picture);
    if (previous != EGL_NO_CONTEXT) {
        eglMakeCurrent(previousDisplay, previousDraw, previousRead, previous);
    } else {
        // Nothing was current before, so the window's context is released again; left current, it
        // could not be used from another thread.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
}

// movieExitRelease_ is 0 when no release is awaited, otherwise the SDL event type to swallow.
// Escape pressed during a video sets it to SDL_KEYUP and is taken; key repeats are taken while it
// is held; its SDL_KEYUP is taken too and sets the field back to 0. Other events pass on as usual
// in between.
bool SdlDisplayDriver::RouteToMovie(const SDL_Event& event) {
    if (movieExitRelease_ != 0) {
        const bool escape = (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) &&
                            event.key.keysym.scancode == SDL_SCANCODE_ESCAPE;
        if (escape && event.type == SDL_KEYDOWN && event.key.repeat != 0) {
            return true;  // Escape still held
        }
        // The type has to be the awaited one, so a mouse release does not end the wait for Escape,
        // and a lifted finger has to be the one that pressed.
        const bool release = event.type == movieExitRelease_ &&
                             (escape || (event.type == SDL_MOUSEBUTTONUP && event.button.which != SDL_TOUCH_MOUSEID) ||
                              (event.type == SDL_FINGERUP && event.tfinger.fingerId == movieExitFinger_));
        if (release) {
            movieExitRelease_ = 0;
            return true;
        }
    }
    std::uint32_t release = 0;
    switch (event.type) {
        case SDL_KEYDOWN:
            // Repeats of a held Escape do not count as a new press, so an Escape held since before
            // the video does not leave it.
            release = event.key.keysym.scancode == SDL_SCANCODE_ESCAPE && event.key.repeat == 0 ? SDL_KEYUP : 0;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A finger's made-up click: the finger itself leaves the video.
            release = event.button.which != SDL_TOUCH_MOUSEID ? SDL_MOUSEBUTTONUP : 0;
            break;
        case SDL_FINGERDOWN:
            release = SDL_FINGERUP;
            break;
        default:
            break;
    }
    // UserExitAll acts on the players, so it is asked only for a press that may leave a video.
    // When it returns false the event goes on to the game.
    if (release == 0 || !MPMoviePlayerController::UserExitAll()) {
        return false;
    }
    movieExitRelease_ = release;
    movieExitFinger_ = event.type == SDL_FINGERDOWN ? event.tfinger.fingerId : 0;
    return true;
}

// The rate is the option if positive, else what SDL reports for the window's display, else the
// fallback. Runs again when the window moves to another display.
void SdlDisplayDriver::UpdateRefresh() {
    const int display = SDL_GetWindowDisplayIndex(window_);
    int rate = refreshRateOption_;
    SDL_DisplayMode mode{};
    if (rate <= 0 && display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) {
        rate = mode.refresh_rate;
    }
    if (rate <= 0) {
        rate = FallbackRefreshRate;
    }
    // Adding half the rate rounds to the nearest nanosecond: at 60 Hz, 1'000'000'030 / 60 gives
    // 16'666'667, where plain division would give 16'666'666.
    refreshPeriod_ = std::chrono::nanoseconds((1'000'000'000 + rate / 2) / rate);
    Screen& screen = Screen::Main();
    screen.SetMaximumFramesPerSecond(rate);
    // The display's modes, its current one among them even where SDL leaves it out of the list.
    std::vector<Screen::Mode> modes;
    const int count = display >= 0 ? SDL_GetNumDisplayModes(display) : 0;
    for (int index = 0; index < count; ++index) {
        if (SDL_GetDisplayMode(display, index, &mode) == 0) {
            modes.push_back(Screen::Mode{mode.w, mode.h});
        }
    }
    // Only sizes are kept and this one is added even if already listed, so the list may hold
    // duplicates.
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0) {
        modes.push_back(Screen::Mode{mode.w, mode.h});
    }
    screen.SetAvailableModes(std::move(modes));
}

bool SdlDisplayDriver::IsFullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

bool SdlDisplayDriver::SetFullScreen(bool fullScreen) {
    // Besides saving work, this keeps a second request for full screen from overwriting the saved
    // window rectangle with the full-screen one.
    if (fullScreen == IsFullScreen()) {
        return true;
    }
    if (fullScreen) {
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    }
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return false;
    }
    // Without a window manager nobody acts on the request: the window is placed directly.
    const bool placeDirectly = X11WindowPlacement::LacksWindowManager(window_);
    SDL_Rect bounds{};
    if (fullScreen && placeDirectly && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds) == 0) {
        X11WindowPlacement::Place(window_, bounds.x, bounds.y, bounds.w, bounds.h);
    }
    // Zero sizes mean that no windowed rectangle has been saved, so there is nothing to go back
    // to.
    if (!fullScreen && windowedWidth_ > 0 && windowedHeight_ > 0) {
        // A window manager puts the window back itself; without one, nobody else would.
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        if (placeDirectly) {
            X11WindowPlacement::Place(window_, windowedX_, windowedY_, windowedWidth_, windowedHeight_);
        }
    }
    // Brings size_ up to date at once, so input and presents need not wait for the size event.
    UpdateWindowSize();
    return true;
}

// The result says whether the run goes on, not whether the event was used: an event taken by the
// movie or the controllers returns true.
bool SdlDisplayDriver::HandleEvent(const SDL_Event& event) {
    if (listener_) {
        listener_(event);
    }
    // The movie comes first, and what it takes reaches neither the controllers nor the input sink.
    if (RouteToMovie(event) || SdlControllerSubsystem::HandleDeviceEvent(event)) {
        return true;
    }
    InputEvent input;
    if (SdlInputTranslation::Translate(event, size_, input)) {
        InputEventSink::Deliver(input);
    }
    if (event.type == SDL_QUIT) {
        closed_ = true;
        return false;
    }
    if (event.type != SDL_WINDOWEVENT) {
        return true;
    }
    Application& application = Application::Shared();
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            application.ResignActive();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            application.BecomeActive();
            break;
        // closed_ is set as well as returning false, so the run also ends when HandleEvent was
        // called directly and not by NextRefresh.
        case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            return false;
        // SDL sends this for size changes by the user and by the program alike, unlike
        // SDL_WINDOWEVENT_RESIZED.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateWindowSize();
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            UpdateRefresh();
            break;
        default:
            break;
    }
    return true;
}

// True means one more frame is due. With maxFrames_ at 3, three calls return true and the fourth
// finds frames_ at 3 and returns false; a negative limit never ends the run.
bool SdlDisplayDriver::NextRefresh() {
    if (closed_ || (maxFrames_ >= 0 && frames_ >= maxFrames_)) {
        return false;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (!HandleEvent(event)) {
            return false;
        }
    }
    if (windowWatch_ && windowWatch_->WindowGone()) {
        closed_ = true;
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    // The default time point marks a beat not yet started. At 60 Hz a frame 10 ms late skips the
    // sleep and keeps the schedule, so the next ones catch up; one more than about 67 ms late
    // starts afresh instead of rushing through the missed beats.
    if (nextRefresh_ == std::chrono::steady_clock::time_point{} || now - nextRefresh_ > refreshPeriod_ * 4) {
        // First frame, or far behind (the process was stopped): start the beat again from now.
        nextRefresh_ = now;
    } else if (nextRefresh_ > now) {
        std::this_thread::sleep_until(nextRefresh_);
    }
    // Counted from the planned time and not from now, so sleeping a little too long does not add
    // up into drift.
    nextRefresh_ += refreshPeriod_;
    ++frames_;
    return true;
}

}  // namespace platform
