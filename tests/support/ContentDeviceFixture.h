#pragma once

#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/base/ServiceRegistry.h"
#include "framework/content/AssetManager.h"
#include "framework/graphics/DeviceProviderService.h"
#include "framework/graphics/RenderDevice.h"
#include "tests/support/AssetBundleFolder.h"
#include "tests/support/GlTestContext.h"
#include "tools/harness/DeviceProvider.h"

namespace testsupport {

// A content manager with a real device on headless GL, offered to it through the services, loading
// from a bundle folder of the test's own.
class ContentDeviceFixture : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        device_ = MakeDevice();
        provider_ = std::make_unique<DeviceProvider>(device_.get());
        services_.AddService<fw::DeviceProviderService>(provider_.get());
        manager_ = std::make_unique<fw::AssetManager>(&services_);
    }
    // The manager first (it disposes what it loaded), then the service and the device.
    void TearDown() override {
        manager_->Dispose();
        manager_.reset();
        services_.RemoveService<fw::DeviceProviderService>();
        device_->Dispose();
        device_.reset();
        ReleaseGlObjects();
        GlTest::TearDown();
    }
    virtual std::shared_ptr<fw::RenderDevice> MakeDevice() { return fw::RenderDevice::Create(); }
    // Runs while the GL context still exists, after the device is gone.
    virtual void ReleaseGlObjects() {}

    // Writes the file as <name>.asset into the bundle and loads it through the manager.
    template <typename T>
    T Load(const std::string& name, const std::vector<std::uint8_t>& file) {
        bundle_.Write(name + ".asset", file);
        return manager_->Load<T>(name);
    }

    AssetBundleFolder bundle_;
    std::shared_ptr<fw::RenderDevice> device_;
    std::unique_ptr<DeviceProvider> provider_;
    fw::ServiceRegistry services_;
    std::unique_ptr<fw::AssetManager> manager_;
};

}  // namespace testsupport
