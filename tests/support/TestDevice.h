#pragma once

#include <memory>

#include "framework/graphics/BackBufferSettings.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/DisplayAdapter.h"

namespace testsupport {

// A device over the default adapter and fresh back-buffer settings, for tests that need a device's
// bookkeeping (resource registry, deletion queue) rather than its drawing.
inline std::shared_ptr<fw::RenderDevice> MakeTestDevice() {
    return std::make_shared<fw::RenderDevice>(fw::DisplayAdapter::GetDefault(), 0, false,
                                              std::make_shared<fw::BackBufferSettings>());
}

}  // namespace testsupport
