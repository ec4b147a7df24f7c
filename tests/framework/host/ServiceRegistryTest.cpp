/*
 * Checks a registry that maps a type to one service object and is used through template calls or
 * through a ServiceType value. It is given plain pointers to local objects, so it cannot own the
 * services, and callers must keep them alive while they are registered.
 */
#include <gtest/gtest.h>

#include "framework/base/Errors.h"
#include "framework/base/ServiceRegistry.h"

namespace fw {
namespace {

class AudioService {
public:
    virtual ~AudioService() = default;
};

class InputService {
public:
    virtual ~InputService() = default;
};

// AudioService is a second base next to ServiceObject and may sit at another address inside the
// object, so a typed lookup has to adjust the pointer.
class Mixer : public ServiceObject, public AudioService {};
class Keyboard : public ServiceObject, public InputService {};
class Base : public ServiceObject {};
class Derived : public Base {};

TEST(ServiceRegistryTest, RegistersLooksUpAndRemovesByType) {
    ServiceRegistry registry;
    Mixer mixer;
    registry.AddService<AudioService>(&mixer);
    EXPECT_EQ(registry.GetService<AudioService>(), static_cast<AudioService*>(&mixer));
    EXPECT_EQ(registry.GetService(ServiceType::Of<AudioService>()), &mixer);
    EXPECT_EQ(registry.GetService<InputService>(), nullptr);

    Derived derived;
    // A derived object is accepted under its base type and found under that key.
    registry.AddService(ServiceType::Of<Base>(), &derived);
    EXPECT_EQ(registry.GetService<Base>(), &derived);

    registry.RemoveService<AudioService>();
    EXPECT_EQ(registry.GetService<AudioService>(), nullptr);
    // Removing a type that is no longer registered does nothing.
    registry.RemoveService<AudioService>();
}

TEST(ServiceRegistryTest, RefusesBadRegistrations) {
    ServiceRegistry registry;
    Mixer mixer;
    Mixer second;
    Keyboard keyboard;
    EXPECT_THROW(registry.AddService(ServiceType(), &mixer), ArgumentNullError);
    EXPECT_THROW(registry.AddService(ServiceType::Of<AudioService>(), nullptr), ArgumentNullError);
    // Keyboard is a ServiceObject, so this compiles, and the mismatch with AudioService has to be
    // found at run time.
    EXPECT_THROW(registry.AddService(ServiceType::Of<AudioService>(), &keyboard), ArgumentError);
    EXPECT_THROW(registry.GetService(ServiceType()), ArgumentNullError);
    EXPECT_THROW(registry.RemoveService(ServiceType()), ArgumentNullError);

    registry.AddService<AudioService>(&mixer);
    // A second service for the same type is refused, and the first stays registered.
    EXPECT_THROW(registry.AddService<AudioService>(&second), ArgumentError);
    EXPECT_EQ(registry.GetService<AudioService>(), static_cast<AudioService*>(&mixer));
}

}  // namespace
}  // namespace fw
