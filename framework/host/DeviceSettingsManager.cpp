/*
 * Turns the stored display preferences into a graphics device and its back-buffer settings. The
 * constructor registers the manager with the game's services; CreateDevice later builds the
 * device, applies the preferences and then announces it. From then on ApplySettings recomputes
 * size, orientation and swap interval on the device's own settings object. BeginDraw and EndDraw
 * bracket a frame and present it, and many members first test device_, because preferences can be
 * set before the device exists.
 */
#include "framework/host/DeviceSettingsManager.h"

#include <algorithm>

#include "framework/base/Errors.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/host/GameHost.h"
#include "framework/host/GameWindowBase.h"
#include "framework/host/OrientationMapping.h"
#include "framework/host/TouchInputFacade.h"
#include "platform/uikit/DesktopWindow.h"

namespace fw {

namespace {

// Presentation intervals of the back-buffer settings: a swap waits for one refresh, or for none.
constexpr std::int32_t PresentEveryRefresh = 1;
constexpr std::int32_t PresentImmediately = 3;

}  // namespace

DeviceSettingsManager::DeviceSettingsManager(GameHost* game) {
    if (game == nullptr) {
        throw ArgumentNullError("game");
    }
    game_ = game;
    // The preference starts in landscape terms whatever the orientation at start-up. A platform
    // without a window leaves the class defaults.
    if (const GameWindowBase* window = Window()) {
        const IntRect client = window->ClientArea();
        // The longer side becomes the width: a 768 by 1024 client area is stored as 1024 by 768.
        // ApplySettings swaps the sides back for portrait.
        preferredWidth_ = std::max(client.Width, client.Height);
        preferredHeight_ = std::min(client.Width, client.Height);
    }
    ServiceRegistry& services = game->Services();
    // This check precedes both registrations, so a second manager is refused without disturbing
    // the first one's entries.
    if (services.GetService<DeviceManagerService>() != nullptr) {
        throw ArgumentError("the game already has a graphics device manager");
    }
    services.AddService<DeviceManagerService>(this);
    try {
        services.AddService<DeviceProviderService>(this);
    } catch (...) {
        // A manager that fails to construct must not stay registered.
        services.RemoveService<DeviceManagerService>();
        throw;
    }
}

DeviceSettingsManager::~DeviceSettingsManager() = default;

GameWindowBase* DeviceSettingsManager::Window() const { return game_->Window(); }

void DeviceSettingsManager::CreateDevice() {
    BuildDevice();
    // Raised only after BuildDevice has returned, so handlers find Device() set and its settings
    // already applied.
    deviceReady_.Raise(this, EventArgs::Empty());
}

void DeviceSettingsManager::BuildDevice() {
    auto settings = std::make_shared<BackBufferSettings>();
    settings->SetDepthFormat(static_cast<std::int32_t>(DepthBufferKind::Bits24));
    settings->SetFullScreen(true);
    if (!beforeDeviceCreate_.Empty()) {
        DeviceCreationInfo info{DisplayAdapter::GetDefault(), settings, profile_};
        // The arguments point at the local info record, so handlers may edit it during the raise
        // but must not keep the arguments afterwards.
        beforeDeviceCreate_.Raise(this, DeviceCreationArgs(info));
        // The profile is kept in the manager, so Profile() reports the handlers' choice from here
        // on. The settings pointer is read back because a handler may have put a different object
        // in the record.
        profile_ = info.Profile;
        settings = info.Settings;
    }
    device_ = RenderDevice::Create(DisplayAdapter::GetDefault(), profile_, halfPixelOffset_, settings);
    // Runs after the handlers and the creation, so the size, orientation and swap interval from
    // the preferences and the window replace those that a handler chose.
    ApplySettings();
    const BackBufferSettings& applied = device_->Settings();
    TouchInputFacade::SetDisplayWidth(applied.GetWidth());
    TouchInputFacade::SetDisplayHeight(applied.GetHeight());
    TouchInputFacade::SetDisplayOrientation(applied.GetOrientation());
}

void DeviceSettingsManager::ApplySettings() {
    // Without a device there is nothing to write to; the preferences stay stored, and BuildDevice
    // calls this method once the device exists.
    if (!device_) {
        return;
    }
    BackBufferSettings& settings = device_->Settings();
    const GameWindowBase* window = Window();
    const ScreenOrientation orientation = window ? window->Orientation() : ScreenOrientation::Default;
    settings.SetOrientation(orientation);
    // Sorting the two sides makes the result independent of the order in which they were set.
    // Preferences of 800 by 480, or of 480 by 800, give width 800 and height 480 in landscape, and
    // width 480 and height 800 in portrait.
    const std::int32_t longSide = std::max(preferredWidth_, preferredHeight_);
    const std::int32_t shortSide = std::min(preferredWidth_, preferredHeight_);
    const bool landscape = OrientationMapping::IsLandscape(orientation);
    settings.SetWidth(landscape ? longSide : shortSide);
    settings.SetHeight(landscape ? shortSide : longSide);
    // Vertical sync reaches the window as the swap interval of the next presentation.
    settings.SetIntervalSetting(verticalSync_ ? PresentEveryRefresh : PresentImmediately);
    // Touch input gets the same size as the back buffer, so the two must change together.
    TouchInputFacade::SetDisplayWidth(settings.GetWidth());
    TouchInputFacade::SetDisplayHeight(settings.GetHeight());
}

bool DeviceSettingsManager::FullScreen() const {
    // Before creation, and again after disposal, the last value passed to SetFullScreen is the
    // only answer there is.
    if (!device_) {
        return fullScreenWish_;
    }
    // A desktop window answers for itself: the window system may have refused or undone a switch.
    if (const platform::DesktopWindow* window = platform::DesktopWindow::Current()) {
        return window->IsFullScreen();
    }
    return device_->Settings().GetFullScreen();
}

void DeviceSettingsManager::SetFullScreen(bool fullScreen) {
    fullScreenWish_ = fullScreen;
    if (device_) {
        device_->Settings().SetFullScreen(fullScreen);
        // At once, through the host's screen change, so the platform switches its window.
        game_->SyncScreenSettings(*device_);
    }
}

void DeviceSettingsManager::SetHalfPixelOffset(bool offset) {
    // The offset is handed over once, in RenderDevice::Create, so a later change would leave this
    // manager and the device disagreeing.
    if (device_) {
        throw InvalidOperationError("the half-pixel offset cannot change once the device exists");
    }
    halfPixelOffset_ = offset;
}

void DeviceSettingsManager::SetAllowedOrientations(ScreenOrientation orientations) {
    // Stored even when there is no window to pass it to, so the getter still reports the caller's
    // choice.
    allowedOrientations_ = orientations;
    if (GameWindowBase* window = Window()) {
        window->SetAllowedOrientations(orientations);
    }
}

bool DeviceSettingsManager::BeginDraw() {
    // A false result tells the caller that no frame was begun; the flag stays clear, so an EndDraw
    // that follows presents nothing.
    if (!device_) {
        return false;
    }
    drawBegun_ = true;
    return true;
}

void DeviceSettingsManager::EndDraw() {
    if (device_ && drawBegun_) {
        // Cleared before Present, so each BeginDraw allows at most one presentation, even if
        // Present throws. A second EndDraw in a row does nothing.
        drawBegun_ = false;
        device_->Present();
    }
}

void DeviceSettingsManager::DisposeCore(bool disposing) {
    if (disposing && device_) {
        // The device is disposed explicitly because dropping this pointer alone would not shut it
        // down while another shared owner exists. After the reset, BeginDraw returns false and a
        // repeated disposal finds nothing to do.
        device_->Dispose();
        device_.reset();
    }
}

}  // namespace fw
