#pragma once

#include <cstdint>
#include <string>

#include "framework/host/EventArgs.h"
#include "framework/host/ScreenOrientation.h"

namespace fw {

// The view's frame and scale as the windowing system reports them, in points.
struct ViewBounds {
    double X = 0.0;
    double Y = 0.0;
    double Width = 0.0;
    double Height = 0.0;
};

// The view controller as the game window sees it: its view's bounds and scale, the current interface
// orientation, the orientations it allows, its title and its rotation notifications.
class iOSGameViewController {
public:
    iOSGameViewController() = default;
    iOSGameViewController(const iOSGameViewController&) = delete;
    iOSGameViewController& operator=(const iOSGameViewController&) = delete;
    virtual ~iOSGameViewController() = default;

    const ViewBounds& Bounds() const noexcept { return bounds_; }
    void SetBounds(const ViewBounds& bounds) noexcept { bounds_ = bounds; }
    double ContentScaleFactor() const noexcept { return contentScale_; }
    void SetContentScaleFactor(double scale) noexcept { contentScale_ = scale; }
    std::int32_t InterfaceOrientation() const noexcept { return interfaceOrientation_; }
    void SetInterfaceOrientation(std::int32_t orientation) noexcept { interfaceOrientation_ = orientation; }
    std::uintptr_t ViewHandle() const noexcept { return reinterpret_cast<std::uintptr_t>(this); }
    bool ViewOnMainScreen() const noexcept { return onMainScreen_; }
    void SetViewOnMainScreen(bool onMainScreen) noexcept { onMainScreen_ = onMainScreen; }

    ScreenOrientation SupportedOrientations() const noexcept { return supportedOrientations_; }
    void SetSupportedOrientations(ScreenOrientation orientations) noexcept { supportedOrientations_ = orientations; }
    const std::string& Title() const noexcept { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

    HostEvent<>& OrientationChanged() noexcept { return orientationChanged_; }
    void RaiseOrientationChanged() { orientationChanged_.Raise(this, EventArgs::Empty()); }

private:
    ViewBounds bounds_;
    double contentScale_ = 1.0;
    std::int32_t interfaceOrientation_ = 0;
    bool onMainScreen_ = true;
    ScreenOrientation supportedOrientations_ = static_cast<ScreenOrientation>(15);
    std::string title_;
    HostEvent<> orientationChanged_;
};

}  // namespace fw
