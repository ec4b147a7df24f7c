#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/content/AssetManager.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/host/DeviceProviderService.h"
#include "framework/host/ServiceObject.h"
#include "framework/host/ServiceRegistry.h"
#include "tests/support/AssetBundleFolder.h"
#include "tests/support/GlTestContext.h"

namespace fw {

// A content manager with a real device on headless GL, loading from a bundle folder of its own.
class ResourceReaderFixture : public testsupport::GlTest {
protected:
    class Provider : public ServiceObject, public DeviceProviderService {
    public:
        explicit Provider(RenderDevice* device) : device_(device) {}
        RenderDevice* Device() const override { return device_; }

    private:
        RenderDevice* device_;
    };

    void SetUp() override {
        GlTest::SetUp();
        device_ = MakeDevice();
        provider_ = std::make_unique<Provider>(device_.get());
        services_.AddService<DeviceProviderService>(provider_.get());
        manager_ = std::make_unique<AssetManager>(&services_);
    }
    void TearDown() override {
        manager_->Dispose();
        manager_.reset();
        services_.RemoveService<DeviceProviderService>();
        device_->Dispose();
        device_.reset();
        ReleaseGlObjects();
        GlTest::TearDown();
    }
    virtual std::shared_ptr<RenderDevice> MakeDevice() { return RenderDevice::Create(); }
    // Runs while the GL context still exists, after the device is gone.
    virtual void ReleaseGlObjects() {}

    // Writes the file as <name>.asset into the bundle and loads it through the manager.
    template <typename T>
    T Load(const std::string& name, const std::vector<std::uint8_t>& file) {
        bundle_.Write(name + ".asset", file);
        return manager_->Load<T>(name);
    }

    testsupport::AssetBundleFolder bundle_;
    std::shared_ptr<RenderDevice> device_;
    ServiceRegistry services_;
    std::unique_ptr<Provider> provider_;
    std::unique_ptr<AssetManager> manager_;
};

}  // namespace fw
