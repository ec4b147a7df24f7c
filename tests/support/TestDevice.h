#pragma once

#include <cstddef>
#include <memory>

#include "framework/graphics/BackBufferSettings.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/host/HostFactsBinding.h"
#include "framework/resources/DisplayAdapter.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/StubGl.h"

namespace testsupport {

// A device over the default adapter and fresh back-buffer settings, for tests that need a device's
// bookkeeping (resource registry, deletion queue) rather than its drawing: it is created over a
// stand-in GL that answers the creation queries, and the entry points are put back afterwards.
inline std::shared_ptr<fw::RenderDevice> MakeTestDevice() {
    GlSlotsGuard guard;
    fw::InstallHostFacts();
    InstallStubGl();
    return fw::RenderDevice::Create(fw::DisplayAdapter::GetDefault(), 0, false,
                                    std::make_shared<fw::BackBufferSettings>());
}

// The resources registered with a device beyond its own state objects (the duplicates of the
// presets it binds, its clear state and its sampler slots' defaults), which every device has.
inline std::size_t AddedResourceCount(const fw::RenderDevice& device) {
    static const std::size_t own = MakeTestDevice()->RegisteredResourceCount();
    return device.RegisteredResourceCount() - own;
}

}  // namespace testsupport
