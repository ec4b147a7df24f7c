/*
 * Declares the manager through which a game states how it wants to be displayed and through which
 * the host creates and presents the device. The setters differ in when they act: size and vertical
 * sync are only stored until ApplySettings runs, whereas full screen and allowed orientations are
 * passed on at once if a device or window exists. The half-pixel offset is fixed once there is a
 * device.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "framework/base/Disposable.h"
#include "framework/base/ScreenOrientation.h"
#include "framework/base/ServiceObject.h"
#include "framework/graphics/BackBufferSettings.h"
#include "framework/graphics/DepthBufferKind.h"
#include "framework/graphics/DeviceProviderService.h"
#include "framework/host/DeviceCreationInfo.h"
#include "framework/host/DeviceManagerService.h"
#include "framework/host/EventArgs.h"

namespace fw {

class GameHost;
class GameWindowBase;
class RenderDevice;

// Holds the game's display preferences, creates the graphics device when the host starts, keeps the
// back buffer's size and orientation in step with the window, and owns the device.
class DeviceSettingsManager : public ServiceObject,
                              public DeviceManagerService,
                              public DeviceProviderService,
                              public Disposable {
public:
    static constexpr std::int32_t DefaultBackBufferHeight = BackBufferSettings::DefaultHeight;
    static constexpr std::int32_t DefaultBackBufferWidth = BackBufferSettings::DefaultWidth;

    explicit DeviceSettingsManager(GameHost* game);
    ~DeviceSettingsManager() override;

    void CreateDevice() override;
    bool BeginDraw() override;
    void EndDraw() override;
    // Null until CreateDevice has run and again after disposal. The manager keeps ownership, so
    // callers must not delete the pointer or hold it past disposal.
    RenderDevice* Device() const override { return device_.get(); }

    std::int32_t Profile() const noexcept { return profile_; }
    // Read when the device is built; a later call changes the stored number but not the existing
    // device. A BeforeDeviceCreate handler can still override it.
    void SetProfile(std::int32_t profile) noexcept { profile_ = profile; }
    bool FullScreen() const;
    void SetFullScreen(bool fullScreen);
    // Starts from what FullScreen reports, which on a desktop is the window's real state. If the
    // window system refused an earlier switch, this asks for full screen again.
    void SwitchFullScreen() { SetFullScreen(!FullScreen()); }
    bool HalfPixelOffset() const noexcept { return halfPixelOffset_; }
    void SetHalfPixelOffset(bool offset);
    std::int32_t PreferredWidth() const noexcept { return preferredWidth_; }
    // Width and height are not tied to an orientation: ApplySettings uses the longer of the two as
    // the width in landscape and as the height in portrait.
    void SetPreferredWidth(std::int32_t width) noexcept { preferredWidth_ = width; }
    std::int32_t PreferredHeight() const noexcept { return preferredHeight_; }
    void SetPreferredHeight(std::int32_t height) noexcept { preferredHeight_ = height; }
    DepthBufferKind PreferredDepthFormat() const noexcept { return preferredDepthFormat_; }
    void SetPreferredDepthFormat(DepthBufferKind format) noexcept { preferredDepthFormat_ = format; }
    bool VerticalSync() const noexcept { return verticalSync_; }
    // Takes effect at the next ApplySettings, which chooses between waiting for one refresh and
    // not waiting.
    void SetVerticalSync(bool sync) noexcept { verticalSync_ = sync; }
    ScreenOrientation AllowedOrientations() const noexcept { return allowedOrientations_; }
    void SetAllowedOrientations(ScreenOrientation orientations);

    // Re-derives the back buffer's size and orientation and takes the vertical sync as its
    // presentation interval.
    void ApplySettings();

    HostEvent<>& DeviceReady() noexcept { return deviceReady_; }
    // Raised while the device is being built, so on the first creation Device() is still null
    // inside a handler.
    HostEvent<DeviceCreationArgs>& BeforeDeviceCreate() noexcept { return beforeDeviceCreate_; }

protected:
    void DisposeCore(bool disposing) override;

private:
    // Asks the game each time instead of caching the window. The result can be null on a platform
    // without one, so callers test it.
    GameWindowBase* Window() const;
    void BuildDevice();

    // Not owned. The constructor rejects null, and the game must stay alive for as long as this
    // manager uses it.
    GameHost* game_ = nullptr;
    std::shared_ptr<RenderDevice> device_;
    HostEvent<> deviceReady_;
    HostEvent<DeviceCreationArgs> beforeDeviceCreate_;
    // These two defaults remain only if the game has no window at construction; otherwise the
    // client area replaces them.
    std::int32_t preferredHeight_ = DefaultBackBufferHeight;
    std::int32_t preferredWidth_ = DefaultBackBufferWidth;
    DepthBufferKind preferredDepthFormat_ = DepthBufferKind::Bits24;
    ScreenOrientation allowedOrientations_ = ScreenOrientation::Default;
    bool verticalSync_ = true;
    // True between a successful BeginDraw and the EndDraw that presents its frame.
    bool drawBegun_ = false;
    bool halfPixelOffset_ = false;
    // The last requested mode, kept apart from the device's settings so that it can be recorded
    // and reported without a device.
    bool fullScreenWish_ = false;
    std::int32_t profile_ = 0;
};

}  // namespace fw
