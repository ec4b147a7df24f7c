#pragma once

#include <memory>
#include <string>

#include "framework/content/AssetManager.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/host/DeviceProviderService.h"
#include "framework/host/ServiceRegistry.h"
#include "tests/support/AssetBundleFolder.h"
#include "tests/support/DeviceProvider.h"
#include "tests/support/GlTestContext.h"

namespace testsupport {

// A device on real GL, offered through the services to an asset manager that loads from a bundle
// folder of the test's own. A fixture that needs its device made otherwise overrides CreateDevice;
// one with more to release than the device releases it between ReleaseContent and GlTest's TearDown.
class ContentDeviceFixture : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        device_ = CreateDevice();
        provider_ = std::make_unique<DeviceProvider>(device_.get());
        services_.AddService<fw::DeviceProviderService>(provider_.get());
        manager_ = std::make_unique<fw::AssetManager>(&services_);
    }
    void TearDown() override {
        ReleaseContent();
        GlTest::TearDown();
    }

    virtual std::shared_ptr<fw::RenderDevice> CreateDevice() { return fw::RenderDevice::Create(); }

    // The manager first (it disposes what it loaded), then the service and the device.
    void ReleaseContent() {
        manager_->Dispose();
        manager_.reset();
        services_.RemoveService<fw::DeviceProviderService>();
        device_->Dispose();
        device_.reset();
    }

    // Writes the file into the bundle as name.asset and loads name through the manager.
    template <typename T, typename Bytes>
    T LoadFile(const std::string& name, const Bytes& file) {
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
