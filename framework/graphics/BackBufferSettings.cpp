/*
 * Holds the back buffer's settings and takes their starting values from the host's screen.
 * Construction runs Reset, and Clone constructs a new object before copying the fields over it, so
 * both read the screen. SetFullScreen also changes the host's status bar, whereas Reset only reads
 * it.
 */
#include "framework/graphics/BackBufferSettings.h"

#include "framework/base/FloatConvert.h"
#include "framework/base/HostFacts.h"

namespace fw {

// The device manager's default size, replaced at once by the screen's.
BackBufferSettings::BackBufferSettings()
    : height_(DefaultHeight),
      width_(DefaultWidth),
      switchSetting_(true) {
    Reset();
}

void BackBufferSettings::Reset() {
    format_ = 0;
    const HostFacts facts = HostFacts::Current();
    const double scale = facts.ScreenScale;
    const std::int32_t bw = TruncateTo<std::int32_t>(facts.ScreenWidth * scale);
    const std::int32_t bh = TruncateTo<std::int32_t>(facts.ScreenHeight * scale);
    const ScreenOrientation orientation = facts.Orientation;
    // The host's size is taken as portrait, so landscape swaps the sides: 320x480 at scale 2 gives
    // bw 640 and bh 960, hence width 960 and height 640.
    if (orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight) {
        height_ = bw;
        width_ = bh;
    } else {
        height_ = bh;
        width_ = bw;
    }
    windowHandle_ = nullptr;
    // Assigned directly, since SetFullScreen would write the status bar back.
    fullScreen_ = facts.StatusBarHidden;
    depthFormat_ = 0;
    sampleSetting_ = 0;
    intervalSetting_ = 0;
    orientation_ = ScreenOrientation::Default;
}

void BackBufferSettings::SetFullScreen(bool fullScreen) {
    fullScreen_ = fullScreen;
    HostFacts::SetStatusBarHidden(fullScreen);
}

std::shared_ptr<BackBufferSettings> BackBufferSettings::Clone() const {
    auto copy = std::make_shared<BackBufferSettings>();
    copy->format_ = format_;
    copy->height_ = height_;
    copy->width_ = width_;
    // Copies the pointer alone, so both objects refer to the same window.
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
