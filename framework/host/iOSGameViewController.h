#pragma once

#include <cstdint>
#include <string>

#include "framework/base/ScreenOrientation.h"
#include "framework/base/ServiceObject.h"
#include "framework/host/EventArgs.h"
#include "platform/uikit/ViewController.h"

namespace fw {

class IosHostPlatform;
class iOSGameView;

// The view's frame and scale as the windowing system reports them, in points.
struct ViewBounds {
    double X = 0.0;
    double Y = 0.0;
    double Width = 0.0;
    double Height = 0.0;
};

// The controller of the game view: creates the view, answers the windowing system's rotation,
// status-bar and screen-edge questions from the game's settings, and reports every rotation through
// OrientationChanged. A controller made without a platform (tests of the window) answers from the
// bounds and scale set on it and loads a plain view.
class iOSGameViewController : public platform::ViewController, public ServiceObject {
public:
    static constexpr std::uint32_t FlexibleWidth = 2;
    static constexpr std::uint32_t FlexibleHeight = 16;

    iOSGameViewController() = default;
    // Raises ArgumentNullError for a null platform.
    explicit iOSGameViewController(IosHostPlatform* platform);

    // The loaded view's bounds and scale; the values set on the controller before a view exists.
    ViewBounds Bounds() const noexcept;
    void SetBounds(const ViewBounds& bounds) noexcept { bounds_ = bounds; }
    double ContentScaleFactor() const noexcept;
    void SetContentScaleFactor(double scale) noexcept { contentScale_ = scale; }
    std::uintptr_t ViewHandle() const noexcept { return reinterpret_cast<std::uintptr_t>(this); }
    bool ViewOnMainScreen() const noexcept { return onMainScreen_; }
    void SetViewOnMainScreen(bool onMainScreen) noexcept { onMainScreen_ = onMainScreen; }

    ScreenOrientation SupportedOrientations() const noexcept { return supportedOrientations_; }
    void SetSupportedOrientations(ScreenOrientation orientations) noexcept { supportedOrientations_ = orientations; }
    const std::string& Title() const noexcept { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

    HostEvent<>& OrientationChanged() noexcept { return orientationChanged_; }
    void RaiseOrientationChanged() { orientationChanged_.Raise(this, EventArgs::Empty()); }

    // The game view, loaded first when needed; null for a controller without a platform.
    iOSGameView* View();

    void LoadView() override;
    bool ShouldAutorotateToInterfaceOrientation(std::int32_t orientation) override;
    std::int32_t SupportedInterfaceOrientations() override;
    bool ShouldAutorotate() override { return true; }
    void DidRotateFromInterfaceOrientation(std::int32_t from) override;
    bool PrefersStatusBarHidden() override;
    void ViewWillTransitionToSize(const platform::Size& size, platform::TransitionCoordinator& coordinator) override;
    std::int32_t PreferredScreenEdgesDeferringSystemGestures() override;

private:
    bool FullScreenWanted() const;

    IosHostPlatform* platform_ = nullptr;
    ViewBounds bounds_;
    double contentScale_ = 1.0;
    bool onMainScreen_ = true;
    ScreenOrientation supportedOrientations_ = static_cast<ScreenOrientation>(15);
    std::string title_;
    HostEvent<> orientationChanged_;
};

}  // namespace fw
