/*
 * Checks the life of a graphics resource and its registration with a device. Attaching registers
 * the resource; moving to another device, disposing or destroying it takes it out again. Disposal
 * also notifies handlers, which plain destruction does not. The tests observe this from both
 * sides, through the device's resource count and through counters in a small derived resource.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/graphics/BackBufferSettings.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/DisplayAdapter.h"
#include "framework/resources/GfxResourceBase.h"
#include "tests/support/TestDevice.h"

namespace fw {
namespace {

// A kind that attaches itself in its constructor, as every resource kind does.
class TestResource : public GfxResourceBase {
public:
    explicit TestResource(const std::shared_ptr<RenderDevice>& device) { AttachDevice(device); }
    // Unregistering happens in the derived destructor, while the object is still complete. Once
    // the base destructor runs, a virtual call such as HandleDeviceReset no longer reaches this
    // class.
    ~TestResource() override { UnregisterFromDevice(); }

    int resets = 0;
    int ownReleases = 0;

protected:
    void HandleDeviceReset() override { ++resets; }
    void DisposeCore(bool disposing) override {
        // Counts how often the derived release step runs, then passes the call on so that the base
        // class does its share.
        ++ownReleases;
        GfxResourceBase::DisposeCore(disposing);
    }
    const char* TypeName() const noexcept override { return "TestResource"; }
};

TEST(GfxResourceBase, AttachingRegistersWithTheDevice) {
    const auto device = testsupport::MakeTestDevice();
    TestResource resource(device);
    EXPECT_EQ(resource.GetDevice(), device);
    EXPECT_TRUE(device->IsRegistered(resource));
    resource.AttachDevice(device);  // same device again: still one entry
    EXPECT_EQ(testsupport::AddedResourceCount(*device), 1u);
}

TEST(GfxResourceBase, MovingToAnotherDeviceLeavesTheFirst) {
    const auto first = testsupport::MakeTestDevice();
    const auto second = testsupport::MakeTestDevice();
    TestResource resource(first);
    // Attaching to a second device is enough to leave the first; no separate detach is needed.
    // Attaching to null detaches altogether.
    resource.AttachDevice(second);
    EXPECT_EQ(testsupport::AddedResourceCount(*first), 0u);
    EXPECT_TRUE(second->IsRegistered(resource));
    EXPECT_EQ(resource.GetDevice(), second);
    resource.AttachDevice(nullptr);
    EXPECT_EQ(testsupport::AddedResourceCount(*second), 0u);
    EXPECT_EQ(resource.GetDevice(), nullptr);
}

TEST(GfxResourceBase, DisposeNotifiesOnceAndUnregisters) {
    const auto device = testsupport::MakeTestDevice();
    TestResource resource(device);
    int notified = 0;
    // Starts as true so that the check below fails if the handler is never called.
    bool disposedDuringHandler = true;
    const Subscription token = resource.AddDisposing([&](GfxResourceBase& sender) {
        ++notified;
        disposedDuringHandler = sender.IsDisposed();
        EXPECT_EQ(&sender, &resource);
    });
    resource.Dispose();
    // The second call must do nothing: one notification and one release are expected in total. The
    // handler still saw IsDisposed as false, so it runs before the resource is marked.
    resource.Dispose();
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(disposedDuringHandler);
    EXPECT_EQ(resource.ownReleases, 1);
    EXPECT_TRUE(resource.IsDisposed());
    EXPECT_EQ(resource.GetDevice(), nullptr);
    EXPECT_EQ(testsupport::AddedResourceCount(*device), 0u);
}

TEST(GfxResourceBase, RemovedHandlerIsNotCalled) {
    const auto device = testsupport::MakeTestDevice();
    TestResource resource(device);
    int notified = 0;
    Subscription token = resource.AddDisposing([&](GfxResourceBase&) { ++notified; });
    resource.RemoveDisposing(token);
    resource.Dispose();
    EXPECT_EQ(notified, 0);
}

TEST(GfxResourceBase, DestroyedUndisposedUnregistersWithoutNotifying) {
    const auto device = testsupport::MakeTestDevice();
    int notified = 0;
    {
        // Leaves its scope without Dispose, so the destructor alone has to remove the entry from
        // the device.
        TestResource resource(device);
        const Subscription token = resource.AddDisposing([&](GfxResourceBase&) { ++notified; });
        EXPECT_EQ(testsupport::AddedResourceCount(*device), 1u);
    }
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(testsupport::AddedResourceCount(*device), 0u);
}

TEST(GfxResourceBase, OutlivesItsDevice) {
    auto device = testsupport::MakeTestDevice();
    TestResource resource(device);
    // This drops the last owner. The resource does not keep its device alive, so GetDevice returns
    // null from here on and Dispose has to cope without a device.
    device.reset();
    EXPECT_EQ(resource.GetDevice(), nullptr);
    EXPECT_NO_THROW(resource.Dispose());
    EXPECT_TRUE(resource.IsDisposed());
}

TEST(GfxResourceBase, ResetReachesLiveResources) {
    const auto device = testsupport::MakeTestDevice();
    TestResource a(device);
    TestResource b(device);
    {
        // Destroyed before the reset is sent; an entry left behind would make the device call into
        // an object that no longer exists.
        TestResource gone(device);
    }
    // Disposed but still in scope, so its counter can show that the reset passed it by.
    b.Dispose();
    device->NotifyResetting();
    EXPECT_EQ(a.resets, 1);
    EXPECT_EQ(b.resets, 0);
}

TEST(GfxResourceBase, TextIsNameOrTypeName) {
    const auto device = testsupport::MakeTestDevice();
    TestResource resource(device);
    EXPECT_EQ(resource.ToText(), "TestResource");
    // An empty name counts as no name, so the text falls back to the type name.
    resource.SetName("");
    EXPECT_EQ(resource.ToText(), "TestResource");
    resource.SetName("atlas");
    EXPECT_EQ(resource.ToText(), "atlas");
    EXPECT_EQ(resource.GetName(), "atlas");
    resource.SetTag(42);
    // The tag must be read back as the exact type stored; std::any_cast throws for a different
    // one.
    EXPECT_EQ(std::any_cast<int>(resource.GetTag()), 42);
}

TEST(GfxResourceBase, ResourcesFromManyThreadsRegisterAndLeave) {
    const auto device = testsupport::MakeTestDevice();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Captures the shared pointer by value, so each thread holds its own reference to the
        // device.
        threads.emplace_back([device] {
            for (int i = 0; i < 200; ++i) {
                TestResource resource(device);
                // Even rounds leave the device through Dispose and odd ones through the destructor
                // alone. Four threads with 200 rounds each make 800 registrations, 400 by either
                // route, and all of them must be gone at the end.
                if (i % 2 == 0) {
                    resource.Dispose();
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(testsupport::AddedResourceCount(*device), 0u);
}

}  // namespace
}  // namespace fw
