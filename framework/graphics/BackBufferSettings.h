#pragma once

#include <cstdint>

#include "framework/graphics/DepthBufferKind.h"
#include "framework/host/ScreenOrientation.h"

namespace fw {

// What the device presents into: size, formats and orientation of the back buffer. The device keeps
// the very object it was created with, so the host, the view and the device manager write it in place.
class BackBufferSettings {
public:
    BackBufferSettings();

    std::int32_t ColourFormat = 0;
    DepthBufferKind DepthFormat = DepthBufferKind::None;
    std::int32_t BackBufferWidth = 0;
    std::int32_t BackBufferHeight = 0;
    std::int32_t SampleCount = 0;
    std::int32_t PresentationInterval = 0;
    ScreenOrientation DisplayOrientation = ScreenOrientation::Default;

    bool IsFullScreen() const noexcept { return fullScreen_; }
    void SetFullScreen(bool fullScreen);

private:
    bool fullScreen_ = false;
};

}  // namespace fw
