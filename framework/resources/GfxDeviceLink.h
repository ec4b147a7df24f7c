#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace fw {

class GfxResourceBase;
struct GfxCapabilities;

// What a resource needs of the graphics device it lives on: the capabilities and GL version, the
// main-thread check, the deferred deletion of its GL names and the registry of live resources. The
// render device implements it; keeping it this narrow lets resources sit below the device.
class GfxDeviceLink {
public:
    virtual ~GfxDeviceLink() = default;

    virtual const GfxCapabilities& GetCapabilities() const = 0;
    virtual std::int32_t Profile() const noexcept = 0;
    virtual std::int32_t GlMajorVersion() const noexcept = 0;
    virtual std::int32_t MaxTextureSize() const noexcept = 0;
    virtual std::int32_t MaxVertexAttributes() const noexcept = 0;

    // InvalidOperationError off the thread that created the device.
    virtual void EnsureMainThread() const = 0;
    virtual bool IsMainThread() const noexcept = 0;

    // Enables and disables GL attribute arrays to match the flags, one call per change.
    virtual void SetAttributeArrays(std::span<const std::uint8_t> flags) = 0;

    // Deferred GL deletion (any thread): the main thread deletes the name a frame later.
    void QueueTextureDeletion(std::uint32_t name) { QueueDeletion(name, 0); }
    void QueueBufferDeletion(std::uint32_t name) { QueueDeletion(name, 1); }
    void QueueShaderDeletion(std::uint32_t name) { QueueDeletion(name, 2); }
    void QueueProgramDeletion(std::uint32_t name) { QueueDeletion(name, 3); }
    void QueueOtherDeletion(std::uint32_t name) { QueueDeletion(name, 4); }
    void QueueFramebufferDeletion(std::uint32_t name) { QueueDeletion(name, 5); }
    void QueueRenderbufferDeletion(std::uint32_t name) { QueueDeletion(name, 6); }

    // The registry reaches every live resource on reset and dispose without keeping it alive.
    virtual void RegisterResource(const std::weak_ptr<GfxResourceBase>& reference) = 0;
    virtual void UnregisterResource(const std::weak_ptr<GfxResourceBase>& reference) = 0;

protected:
    // Kinds 0..6 in the order of the Queue...Deletion operations above.
    virtual void QueueDeletion(std::uint32_t name, std::uint32_t kind) = 0;
};

}  // namespace fw
