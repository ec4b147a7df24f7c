// Outside bytes through the effect parser: any input either builds an effect or raises a framework
// error, and a failed parse leaves nothing in the device's cache.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "framework/base/Errors.h"
#include "framework/gl/NullGl.h"
#include "framework/graphics/BackBufferSettings.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/resources/DisplayAdapter.h"

namespace {

// One device over the stand-in GL for the whole run: parsing does no GL work.
fw::RenderDevice& Device() {
    static const std::shared_ptr<fw::RenderDevice> device = [] {
        fw::InstallNullGl();
        return fw::RenderDevice::Create(fw::DisplayAdapter::GetDefault(), 0, false,
                                        std::make_shared<fw::BackBufferSettings>());
    }();
    return *device;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fw::RenderDevice& device = Device();
    device.GetEffectCache().clear();
    try {
        auto effect = std::make_shared<fw::ShaderEffect>(device.shared_from_this(), std::span(data, size));
        (void)effect;
    } catch (const fw::Error&) {
        if (!device.GetEffectCache().empty()) {
            std::abort();
        }
    }
    return 0;
}
