#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/sdl/SdlEglBackend.h"
#include "platform/backend/sdl/SdlInputTranslation.h"
#include "platform/backend/sdl/X11WindowWatch.h"
#include "platform/gamecontroller/SdlControllerSubsystem.h"
#include "platform/mediaplayer/PlatformImage.h"
#include "platform/uikit/DesktopWindow.h"
#include "platform/uikit/DisplayDriver.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

class AlertPresenter;

// A desktop window through SDL2 with GL ES 3 through EGL. The window's size at opening becomes the
// main screen's bounds (points) and its pixels over points the screen's scale, and stays so: the
// game's frame keeps that size whatever the window does. The user may resize the window; the frame
// is then shown letterboxed (scaled to fit, aspect kept, black bars) and pointer input is mapped
// back into the frame. Full screen is desktop full screen on the window's display, switched through
// DesktopWindow; leaving it restores the window's last size and place. Window events reach the
// shared application: minimised or hidden resigns active, restored or shown becomes active again,
// closing ends the run (and so the application), as does another X client destroying the window.
// Display refreshes come from a timer at the display's refresh rate as SDL reports it (60 Hz when it
// does not know); the main screen carries that rate and the display's modes.
//
// What it does not do: several windows or displays, changing the display's mode (full screen keeps
// the desktop's), a back buffer that follows the window's size. Input events are handed to the
// event listener, if any, untouched, and then, translated, to the input event sink. While the
// window exists, alerts show as message boxes.
//
// The window also starts SDL's game controllers (pads plugged in later are picked up as they come)
// and shows the movie player's pictures; while a video plays, Escape, a click or a tap leaves it
// and goes no further (nor does its release).
class SdlDisplayDriver : public DisplayDriver, public DesktopWindow {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        // Refreshes after which the run ends; < 0: until the window closes.
        std::int64_t maxFrames = -1;
        std::string title = "stonewake";
        // Display refreshes per second; 0: as SDL reports for the window's display.
        int refreshRate = 0;
    };

    // Null with the reason when there is no display or SDL cannot open a GL ES window over EGL.
    static std::unique_ptr<SdlDisplayDriver> TryCreate(const Options& options, std::string& reason);
    ~SdlDisplayDriver() override;
    SdlDisplayDriver(const SdlDisplayDriver&) = delete;
    SdlDisplayDriver& operator=(const SdlDisplayDriver&) = delete;

    bool NextRefresh() override;
    std::shared_ptr<EglBackend> Backend() const override { return backend_; }
    const char* Name() const override { return "window"; }

    SdlEglBackend& Egl() const noexcept { return *backend_; }
    SDL_Window* NativeWindow() const noexcept { return window_; }
    // Sees every event before the driver handles it (the input devices).
    void SetEventListener(std::function<void(const SDL_Event&)> listener) { listener_ = std::move(listener); }
    // Handles one event as if SDL had reported it; false when it ends the run.
    bool HandleEvent(const SDL_Event& event);

    bool IsFullScreen() const override;
    bool SetFullScreen(bool fullScreen) override;
    // The time between two display refreshes.
    std::chrono::nanoseconds RefreshPeriod() const noexcept { return refreshPeriod_; }
    // The window's and the frame's sizes as input is mapped with them.
    const SdlInputTranslation::WindowSize& WindowSize() const noexcept { return size_; }

private:
    SdlDisplayDriver() = default;
    void UpdateScreen();
    void StartControllers();
    void InstallMoviePresenter();
    void ShowMoviePicture(const PlatformImage& picture);
    // True when the event left a playing video (or is the release of the press that did).
    bool RouteToMovie(const SDL_Event& event);
    void UpdateWindowSize();
    void UpdateRefresh();

    int refreshRateOption_ = 0;
    std::chrono::nanoseconds refreshPeriod_{16'666'667};
    // Where the window was before full screen, to go back there.
    int windowedX_ = 0;
    int windowedY_ = 0;
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;

    SDL_Window* window_ = nullptr;
    void* sdlContext_ = nullptr;
    // The window's own EGL context and surface, which movie pictures are drawn with.
    void* windowContext_ = nullptr;
    void* windowSurface_ = nullptr;
    std::unique_ptr<SdlControllerSubsystem> controllers_;
    // Ends the run in order when another X client destroys the window.
    std::unique_ptr<X11WindowWatch> windowWatch_;
    // The release event type (and finger) of the press that left a video, kept from the game.
    std::uint32_t movieExitRelease_ = 0;
    std::int64_t movieExitFinger_ = 0;
    std::shared_ptr<SdlEglBackend> backend_;
    std::shared_ptr<AlertPresenter> alerts_;
    SdlInputTranslation::WindowSize size_;
    std::function<void(const SDL_Event&)> listener_;
    std::int64_t maxFrames_ = -1;
    std::int64_t frames_ = 0;
    bool closed_ = false;
    std::chrono::steady_clock::time_point nextRefresh_{};
};

}  // namespace platform
