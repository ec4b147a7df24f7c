#include "framework/graphics/BackBufferSettings.h"

#include "framework/base/FloatConvert.h"
#include "framework/host/DisplayOrientationSource.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Screen.h"

namespace fw {
namespace {

// The host's default back-buffer size, replaced at once by the screen's.
constexpr std::int32_t kStartHeight = 480;
constexpr std::int32_t kStartWidth = 800;

}  // namespace

BackBufferSettings::BackBufferSettings() : height_(kStartHeight), width_(kStartWidth), switchSetting_(true) {
    Reset();
}

void BackBufferSettings::Reset() {
    format_ = 0;
    const platform::Screen& screen = platform::Screen::Main();
    const double scale = screen.Scale();
    const std::int32_t bw = TruncateTo<std::int32_t>(screen.BoundsWidth() * scale);
    const std::int32_t bh = TruncateTo<std::int32_t>(screen.BoundsHeight() * scale);
    const ScreenOrientation orientation = DisplayOrientationSource::Instance().Get();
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
