#pragma once

// The render device the harnesses load into, made once per process: over the null GL, which
// enforces a driver's limits without drawing, or over Mesa's headless GL when STONEWAKE_FUZZ_GL is
// "real" (scripts/fuzz-real-gl), so that what the null GL lets through meets a real driver too.
// The sound system runs on OpenAL's null driver where the harness asks for it.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "framework/audio/SoundClip.h"
#include "framework/base/Errors.h"
#include "framework/base/ServiceRegistry.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/NullGl.h"
#include "framework/gl/PlatformGlContext.h"
#include "framework/graphics/BackBufferSettings.h"
#include "framework/graphics/DeviceProviderService.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/DisplayAdapter.h"
#include "platform/backend/headless/HeadlessEglBackend.h"
#include "tools/harness/DeviceProvider.h"

namespace fuzzsupport {

class FuzzDevice {
public:
    static FuzzDevice& Shared() {
        static FuzzDevice device;
        return device;
    }

    static bool OnRealGl() {
        const char* choice = std::getenv("STONEWAKE_FUZZ_GL");
        return choice != nullptr && std::strcmp(choice, "real") == 0;
    }

    // Starts the sound system on the null driver once; without it, sound readers still parse and
    // then fail with a framework error.
    static void StartSound() {
        static const bool started = [] {
            setenv("ALSOFT_DRIVERS", "null", 0);
            try {
                fw::SoundClip::Initialize();
                return true;
            } catch (const fw::Error&) {
                return false;
            }
        }();
        (void)started;
    }

    const std::shared_ptr<fw::RenderDevice>& Device() const { return device_; }
    fw::ServiceRegistry* Services() { return &services_; }

private:
    FuzzDevice() {
        if (OnRealGl()) {
            platform::EglBackend::Install(std::make_shared<platform::HeadlessEglBackend>());
            fw::GlEntryPoints::ClearSlots();
            context_ = std::make_unique<fw::PlatformGlContext>();
            if (!context_->IsCurrent()) {
                context_->MakeCurrent();
            }
            fw::GlEntryPoints::LoadAllFunctions();
            device_ = fw::RenderDevice::Create();
        } else {
            fw::InstallNullGl();
            device_ = fw::RenderDevice::Create(fw::DisplayAdapter::GetDefault(), 0, false,
                                               std::make_shared<fw::BackBufferSettings>());
        }
        provider_ = std::make_unique<testsupport::DeviceProvider>(device_.get());
        services_.AddService<fw::DeviceProviderService>(provider_.get());
    }

    std::unique_ptr<fw::PlatformGlContext> context_;
    std::shared_ptr<fw::RenderDevice> device_;
    std::unique_ptr<testsupport::DeviceProvider> provider_;
    fw::ServiceRegistry services_;
};

}  // namespace fuzzsupport
