#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "framework/base/ServiceObject.h"
#include "framework/base/ServiceRegistry.h"
#include "framework/content/AssetManager.h"
#include "framework/graphics/DeviceProviderService.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/GlWorkDispatch.h"
#include "framework/resources/Texture2DObject.h"
#include "tests/support/AssetBundleFolder.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/MainThreadQueue.h"
#include "tools/harness/DeviceProvider.h"
#include "tools/writers/AssetWriter.h"

namespace fw {
namespace {

class TextureWorkerLoad : public testsupport::GlTest {};

// The worker reads the header and the levels and waits; the texture's creation and all of its
// uploads happen in one action on the main thread when it pumps, after which the worker has its
// texture. A worker waits a whole frame for each action, so one action it must be, whether the
// manager has a main-thread runner of its own or its texture's GL work finds the dispatch itself.
TEST_F(TextureWorkerLoad, AWorkerLoadMakesAndFillsItsTextureInOneMainThreadAction) {
    testsupport::AssetBundleFolder bundle;
    std::vector<std::uint8_t> pixels(4 * 2 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint8_t>(i * 5 + 1);
    }
    bundle.Write("w.asset", testsupport::AssetWriter::BuildTexture2DAsset(0, 4, 2, {pixels}, {}));

    const std::shared_ptr<RenderDevice> device = RenderDevice::Create();
    testsupport::DeviceProvider provider(device.get());
    ServiceRegistry services;
    services.AddService<DeviceProviderService>(&provider);
    for (const bool managerRunner : {true, false}) {
        SCOPED_TRACE(managerRunner ? "the manager's runner" : "no runner on the manager");
        testsupport::MainThreadQueue queue;
        AssetManager manager(&services);
        if (managerRunner) {
            manager.SetMainThreadRunner([&](const std::function<void()>& work) {
                GlWorkDispatch::Instance().RunOnMainThreadAndWait(*device, work);
            });
        }
        std::shared_ptr<Texture2DObject> loaded;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            loaded = manager.Load<std::shared_ptr<Texture2DObject>>("w");
            done = true;
        });
        std::size_t ran = 0;
        while (!done) {
            ran += queue.Pump();
            std::this_thread::yield();
        }
        worker.join();
        EXPECT_EQ(ran, 1u);
        ASSERT_TRUE(loaded);
        std::vector<std::uint8_t> back(pixels.size());
        loaded->ReadData(std::span<std::uint8_t>(back));
        EXPECT_EQ(back, pixels);
        manager.Dispose();
        EXPECT_TRUE(loaded->IsDisposed());
    }
    services.RemoveService<DeviceProviderService>();
    device->Dispose();
}

}  // namespace
}  // namespace fw
