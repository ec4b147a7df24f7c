#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/sdl/SdlDisplayDriver.h"
#include "platform/uikit/DisplayDriver.h"

union SDL_Event;

namespace e2e {

// The product's desktop window for end-to-end runs: the SDL window driver (which cannot be
// subclassed) behind a display driver that lets the run's script see every display refresh first,
// as a headless test display does by overriding NextRefresh. The window has the headless screen's
// size, so the game's back buffer is the same in both runs and their frames can be compared pixel
// for pixel. The SDL driver registers itself as the desktop window, so full screen works as in the
// product.
class WindowDisplay final : public platform::DisplayDriver {
public:
    static constexpr int Width = 1920;
    static constexpr int Height = 1080;

    // Called at the start of every display refresh, before the window's events are handled; false
    // ends the run.
    using RefreshHook = std::function<bool()>;

    // Null with the reason when no window can be opened (no display, no GL ES over EGL).
    static std::unique_ptr<WindowDisplay> TryCreate(std::int64_t maxFrames, std::string& reason);

    void SetRefreshHook(RefreshHook hook) { hook_ = std::move(hook); }

    bool NextRefresh() override;
    std::shared_ptr<platform::EglBackend> Backend() const override { return window_->Backend(); }
    const char* Name() const override { return window_->Name(); }

    platform::SdlDisplayDriver& Window() const noexcept { return *window_; }
    platform::SdlEglBackend& Egl() const noexcept { return window_->Egl(); }
    // Refreshes the window has let through so far.
    std::int64_t Frames() const noexcept { return frames_; }

    // Puts an input event into SDL's own queue, addressed to the window, as the X server's report of
    // it would arrive; the window hands it on when it polls its events in the next refresh (after the
    // hook). False when SDL refused it.
    bool PushEvent(const SDL_Event& event) const;

private:
    explicit WindowDisplay(std::unique_ptr<platform::SdlDisplayDriver> window) : window_(std::move(window)) {}

    std::unique_ptr<platform::SdlDisplayDriver> window_;
    RefreshHook hook_;
    std::int64_t frames_ = 0;
};

}  // namespace e2e
