/*
 * Creates the game view at a fitting size and answers UIKit's questions about rotation, the status
 * bar and screen edges from the game's settings. LoadView takes its frame from a loaded parent, or
 * else from the main screen. Both rotation paths, the direct callback and the size transition, end
 * in DidRotateFromInterfaceOrientation, which raises OrientationChanged. Without a platform it
 * falls back to stored values and the base class.
 */
#include "framework/host/iOSGameViewController.h"

#include <algorithm>
#include <memory>

#include "framework/base/Errors.h"
#include "framework/host/DeviceSettingsManager.h"
#include "framework/host/GameHost.h"
#include "framework/host/IosHostPlatform.h"
#include "framework/host/OrientationMapping.h"
#include "framework/host/iOSGameView.h"
#include "platform/uikit/Screen.h"

namespace fw {

iOSGameViewController::iOSGameViewController(IosHostPlatform* platform) {
    if (platform == nullptr) {
        throw ArgumentNullError("platform");
    }
    platform_ = platform;
}

ViewBounds iOSGameViewController::Bounds() const noexcept {
    // Asks ViewObject, not GetView, so that reading the bounds doesn't load the view.
    if (const auto& view = ViewObject()) {
        const platform::Rect& frame = view->Frame();
        return ViewBounds{frame.X, frame.Y, frame.Width, frame.Height};
    }
    return bounds_;
}

double iOSGameViewController::ContentScaleFactor() const noexcept {
    if (const auto& view = ViewObject()) {
        return view->ContentScaleFactor();
    }
    return contentScale_;
}

// The cast gives null when the loaded view is a plain one.
iOSGameView* iOSGameViewController::View() { return dynamic_cast<iOSGameView*>(GetView()); }

void iOSGameViewController::LoadView() {
    if (platform_ == nullptr) {
        platform::ViewController::LoadView();
        return;
    }
    platform::Rect frame;
    ViewController* const parent = ParentViewController();
    if (parent != nullptr && parent->IsViewLoaded()) {
        const platform::Rect& parentFrame = parent->ViewObject()->Frame();
        // The origin is zero because a child's frame is measured in the parent's coordinates, so
        // only the parent's size is taken.
        frame = platform::Rect{0.0, 0.0, parentFrame.Width, parentFrame.Height};
    } else {
        const platform::Screen& screen = platform::Screen::Main();
        const double width = screen.BoundsWidth();
        const double height = screen.BoundsHeight();
        const std::int32_t orientation = InterfaceOrientation();
        // For orientations 3 and 4 the longer side becomes the width, whichever way the screen
        // reports its bounds: 375 x 667 gives 667 x 375. Other orientations keep the reported
        // sides.
        if (orientation == 3 || orientation == 4) {
            frame = platform::Rect{0.0, 0.0, std::max(width, height), std::min(width, height)};
        } else {
            frame = platform::Rect{0.0, 0.0, width, height};
        }
    }
    auto view = std::make_shared<iOSGameView>(platform_, frame);
    view->SetAutoresizingMask(FlexibleWidth | FlexibleHeight);
    SetView(std::move(view));
}

bool iOSGameViewController::ShouldAutorotateToInterfaceOrientation(std::int32_t orientation) {
    const auto supported = static_cast<std::int32_t>(OrientationMapping::Normalize(supportedOrientations_));
    const auto wanted = static_cast<std::int32_t>(OrientationMapping::FromInterfaceOrientation(orientation));
    // Every wanted bit must be supported. With supported 3, a wanted 2 passes (2 & 3 is 2), while
    // a wanted 4 fails (4 & 3 is 0).
    return (wanted & supported) == wanted;
}

std::int32_t iOSGameViewController::SupportedInterfaceOrientations() {
    return OrientationMapping::ToInterfaceOrientationMask(supportedOrientations_);
}

// Subscribers don't receive the old orientation; they must ask for the current one.
void iOSGameViewController::DidRotateFromInterfaceOrientation(std::int32_t from) {
    platform::ViewController::DidRotateFromInterfaceOrientation(from);
    RaiseOrientationChanged();
}

// False without a platform or device manager. It is read anew at each question, so a changed
// setting counts from the next one.
bool iOSGameViewController::FullScreenWanted() const {
    if (platform_ == nullptr) {
        return false;
    }
    const DeviceSettingsManager* manager = platform_->Host().DeviceManager();
    return manager != nullptr && manager->FullScreen();
}

bool iOSGameViewController::PrefersStatusBarHidden() { return FullScreenWanted(); }

void iOSGameViewController::ViewWillTransitionToSize(const platform::Size& size,
                                                     platform::TransitionCoordinator& coordinator) {
    const platform::Rect bounds = IsViewLoaded() ? ViewObject()->Bounds() : platform::Rect{};
    // A transition that keeps the size is not reported as a rotation. An unloaded view counts as
    // an empty rectangle.
    if (bounds.GetSize() != size) {
        // Read now, because by the time the callback runs the orientation may already be the new
        // one.
        const std::int32_t captured = InterfaceOrientation();
        coordinator.AnimateAlongsideTransition([this, captured] { DidRotateFromInterfaceOrientation(captured); },
                                               [] {});
    }
    platform::ViewController::ViewWillTransitionToSize(size, coordinator);
}

std::int32_t iOSGameViewController::PreferredScreenEdgesDeferringSystemGestures() {
    return FullScreenWanted() ? 15 : platform::ViewController::PreferredScreenEdgesDeferringSystemGestures();
}

}  // namespace fw
