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
#include "platform/uikit/DisplayDriver.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

class AlertPresenter;

// A desktop window through SDL2 with GL ES 3 through EGL. The window's size becomes the main
// screen's bounds (points) and its pixels over points the screen's scale. Window events reach the
// shared application: minimised or hidden resigns active, restored or shown becomes active again,
// closing ends the run (and so the application), as does another X client destroying the window. Display refreshes come from a 60 Hz timer.
//
// What it does not do: resizing (the window has a fixed size), full-screen switching, several
// windows or displays. Input events are handed to the event listener, if any, untouched, and then,
// translated, to the input event sink. While the window exists, alerts show as message boxes.
//
// The window also starts SDL's game controllers (pads plugged in later are picked up as they come)
// and shows the movie player's pictures; while a video plays, Escape, a click or a tap leaves it
// and goes no further (nor does its release).
class SdlDisplayDriver : public DisplayDriver {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        // Refreshes after which the run ends; < 0: until the window closes.
        std::int64_t maxFrames = -1;
        std::string title = "stonewake";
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

private:
    SdlDisplayDriver() = default;
    void UpdateScreen();
    void StartControllers();
    void InstallMoviePresenter();
    void ShowMoviePicture(const PlatformImage& picture);
    // True when the event left a playing video (or is the release of the press that did).
    bool RouteToMovie(const SDL_Event& event);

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
