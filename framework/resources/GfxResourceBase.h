#pragma once

#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "framework/base/Disposable.h"
#include "framework/base/Event.h"

namespace fw {

class GfxDeviceLink;

// Base of everything that lives on the graphics device. Attaching to a device registers a weak entry
// in the device's registry, so reset and dispose reach every live resource without keeping it alive.
//
// Disposal (the framework's usual pattern): Dispose() runs DisposeCore(true) once: the disposing
// handlers, then unregistration. Kinds override DisposeCore, release their own objects first and end
// with the base form. A resource
// destroyed without Dispose() unregisters in the base destructor, without notifying; since virtual
// calls do not reach a kind from there, a kind's destructor releases its own objects itself, and a
// kind that can be destroyed off the main thread while the device resets calls UnregisterFromDevice()
// first, so that the device never reaches a half-destroyed resource.
//
// As a Disposable it can be released by owners that know only that interface (the content manager
// releases what it loaded that way); both Dispose paths reach the same once-only DisposeCore.
class GfxResourceBase : public Disposable {
public:
    using DisposingHandler = std::function<void(GfxResourceBase&)>;

    GfxResourceBase();
    GfxResourceBase(const GfxResourceBase&) = delete;
    GfxResourceBase& operator=(const GfxResourceBase&) = delete;
    ~GfxResourceBase() override;

    // Moves the resource to newDevice (unregistering it from the old one); the same device again
    // does nothing; no device leaves the resource detached.
    void AttachDevice(const std::shared_ptr<GfxDeviceLink>& newDevice);
    // The owning device, or none when detached, disposed, or the device is gone.
    std::shared_ptr<GfxDeviceLink> GetDevice() const;

    void Dispose();
    bool IsDisposed() const noexcept { return disposed_.load(std::memory_order_acquire); }

    // Raised once, on the disposing thread, when Dispose() runs; never when the resource is destroyed
    // undisposed. The returned token removes the handler.
    [[nodiscard]] Subscription AddDisposing(DisposingHandler handler);
    void RemoveDisposing(Subscription& token) { token.Reset(); }

    const std::string& GetName() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::any& GetTag() const noexcept { return tag_; }
    void SetTag(std::any tag) { tag_ = std::move(tag); }

    // The name when there is one, else the kind's type name.
    std::string ToText() const;

    // Called by the device for every live registered resource when it resets; kinds drop their GL
    // names here without calling GL.
    virtual void HandleDeviceReset() {}

protected:
    void DisposeCore(bool disposing) override;
    // The kind's type name, the text form of an unnamed resource.
    virtual const char* TypeName() const noexcept { return "GfxResourceBase"; }
    void UnregisterFromDevice();

private:
    // Owns the control block behind the registry entry, so the entry expires with this object.
    std::shared_ptr<const void> anchor_;
    mutable std::mutex deviceMutex_;
    std::weak_ptr<GfxDeviceLink> device_;
    std::weak_ptr<GfxResourceBase> selfReference_;
    Event<GfxResourceBase&> disposing_;
    std::string name_;
    std::any tag_;
    std::atomic<bool> disposeStarted_{false};
    std::atomic<bool> disposed_{false};
};

}  // namespace fw
