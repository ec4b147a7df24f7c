/*
 * Presents the view controller as the game's window, so size, orientation, handle and screen name
 * are asked of it at each call and not cached here. Rotation travels the other way: the
 * controller's OrientationChanged event is raised again as the window's own. Allowed orientations
 * and caption are handed to the controller, and changing screens is refused.
 */
#include "framework/host/iOSHostWindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/base/FloatConvert.h"
#include "framework/host/OrientationMapping.h"
#include "framework/host/iOSGameViewController.h"

namespace fw {

// Used in the initialiser list, so a null controller throws before the constructor body subscribes
// to it.
std::shared_ptr<iOSGameViewController> iOSHostWindow::Require(std::shared_ptr<iOSGameViewController> viewController) {
    if (!viewController) {
        throw ArgumentNullError("viewController");
    }
    return viewController;
}

iOSHostWindow::iOSHostWindow(std::shared_ptr<iOSGameViewController> viewController)
    : viewController_(Require(std::move(viewController))) {
    // The lambda captures this, so the subscription kept in rotation_ must not outlive the window.
    rotation_ = viewController_->OrientationChanged().Subscribe(
        [this](const void*, const EventArgs&) { RaiseOrientationChanged(); });
}

// The sides are sorted and then assigned by orientation, so the result is right even if the view's
// bounds are still the other way round. In portrait, 375 x 667 at X 10.5 and scale 2.5 gives a
// scale of 2, a size of 750 x 1334 and an X of 26 (from 26.25).
IntRect iOSHostWindow::ClientArea() const {
    const ViewBounds& b = viewController_->Bounds();
    const double s = viewController_->ContentScaleFactor();
    const double longSide = std::max(b.Width, b.Height);
    const double shortSide = std::min(b.Width, b.Height);
    // Size and scale are truncated separately before the product, the position only after it.
    const std::int32_t scale = TruncateTo<std::int32_t>(s);
    const bool landscape = OrientationMapping::IsLandscape(Orientation());
    const std::int32_t across = TruncateTo<std::int32_t>(landscape ? longSide : shortSide);
    const std::int32_t down = TruncateTo<std::int32_t>(landscape ? shortSide : longSide);
    const auto times = [](std::int32_t a, std::int32_t b2) {
        // Multiplies as unsigned, because overflow wraps there, while signed overflow is undefined
        // behaviour.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b2));
    };
    return IntRect{TruncateTo<std::int32_t>(b.X * s), TruncateTo<std::int32_t>(b.Y * s), times(across, scale),
                   times(down, scale)};
}

ScreenOrientation iOSHostWindow::Orientation() const {
    return OrientationMapping::FromInterfaceOrientation(viewController_->InterfaceOrientation());
}

// The handle is the controller's own address, not the view's, so it exists before any view is
// loaded.
std::uintptr_t iOSHostWindow::NativeHandle() const { return viewController_->ViewHandle(); }

std::string iOSHostWindow::ScreenName() const {
    return viewController_->ViewOnMainScreen() ? MainScreenName : ExternalScreenName;
}

void iOSHostWindow::BeginScreenChange(bool) {
    throw NotImplementedError("the window's screen is chosen by the system");
}

void iOSHostWindow::EndScreenChange(const std::string&, std::int32_t, std::int32_t) {
    throw NotImplementedError("the window's screen is chosen by the system");
}

void iOSHostWindow::SetAllowedOrientations(ScreenOrientation orientations) {
    // Stored in the controller, which consults the value the next time UIKit asks about rotation.
    viewController_->SetSupportedOrientations(orientations);
}

void iOSHostWindow::ApplyCaption(const std::string& caption) { viewController_->SetTitle(caption); }

}  // namespace fw
