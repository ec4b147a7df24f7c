#include "framework/graphics/BackBufferSettings.h"

#include "framework/base/FloatConvert.h"
#include "framework/host/DeviceSettingsManager.h"
#include "framework/host/TouchInputFacade.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Screen.h"

namespace fw {

// The device manager's default size, replaced at once by the screen's.
BackBufferSettings::BackBufferSettings()
    : height_(DeviceSettingsManager::DefaultBackBufferHeight),
      width_(DeviceSettingsManager::DefaultBackBufferWidth),
      switchSetting_(true) {
    Reset();
}

void BackBufferSettings::Reset() {
    format_ = 0;
    const platform::Screen& screen = platform::Screen::Main();
    const double scale = screen.Scale();
    const std::int32_t bw = TruncateTo<std::int32_t>(screen.BoundsWidth() * scale);
    const std::int32_t bh = TruncateTo<std::int32_t>(screen.BoundsHeight() * scale);
    // The primary window's touch panel holds the display orientation the platform last recorded.
    const ScreenOrientation orientation = TouchInputFacade::DisplayOrientation();
    if (orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight) {
        height_ = bw;
        width_ = bh;
    } else {
        height_ = bh;
        width_ = bw;
    }
    windowHandle_ = nullptr;
    fullScreen_ = platform::Application::Shared().IsStatusBarHidden();
    depthFormat_ = 0;
    sampleSetting_ = 0;
    intervalSetting_ = 0;
    orientation_ = ScreenOrientation::Default;
}

void BackBufferSettings::SetFullScreen(bool fullScreen) {
    fullScreen_ = fullScreen;
    platform::Application::Shared().SetStatusBarHidden(fullScreen);
}

std::shared_ptr<BackBufferSettings> BackBufferSettings::Clone() const {
    auto copy = std::make_shared<BackBufferSettings>();
    copy->format_ = format_;
    copy->height_ = height_;
    copy->width_ = width_;
    copy->windowHandle_ = windowHandle_;
    copy->depthFormat_ = depthFormat_;
    copy->SetFullScreen(fullScreen_);
    copy->switchSetting_ = switchSetting_;
    copy->sampleSetting_ = sampleSetting_;
    copy->intervalSetting_ = intervalSetting_;
    copy->orientation_ = orientation_;
    copy->usage_ = usage_;
    return copy;
}

}  // namespace fw
