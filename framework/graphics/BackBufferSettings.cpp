#include "framework/graphics/BackBufferSettings.h"

#include "framework/host/DeviceSettingsManager.h"

namespace fw {

BackBufferSettings::BackBufferSettings()
    : BackBufferWidth(DeviceSettingsManager::DefaultBackBufferWidth),
      BackBufferHeight(DeviceSettingsManager::DefaultBackBufferHeight) {}

void BackBufferSettings::SetFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }

}  // namespace fw
