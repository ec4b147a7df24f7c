/*
 * Keeps a resource's device link and its registry entry in step, and lets disposal take effect
 * once. Attaching and unregistering both change the pair under deviceMutex_ and call the device
 * only after letting the lock go. Dispose and the destructor meet in DisposeCore, which clears the
 * link through UnregisterFromDevice.
 */
#include "framework/resources/GfxResourceBase.h"

#include "framework/resources/GfxDeviceLink.h"

namespace fw {

GfxResourceBase::GfxResourceBase() : anchor_(std::make_shared<char>(0)) {}

GfxResourceBase::~GfxResourceBase() {
    GfxResourceBase::DisposeCore(false);
}

void GfxResourceBase::AttachDevice(const std::shared_ptr<GfxDeviceLink>& newDevice) {
    std::shared_ptr<GfxDeviceLink> oldDevice;
    std::weak_ptr<GfxResourceBase> oldReference;
    std::weak_ptr<GfxResourceBase> newReference;
    {
        std::lock_guard lock(deviceMutex_);
        oldDevice = device_.lock();
        if (newDevice == oldDevice) {
            return;
        }
        oldReference = std::exchange(selfReference_, {});
        device_ = newDevice;
        if (newDevice) {
            // The pointer leads to this object but shares the anchor's control block, so no
            // shared_ptr has to own the resource. Locking the entry keeps the anchor alive, not
            // the resource.
            selfReference_ = std::shared_ptr<GfxResourceBase>(anchor_, this);
            newReference = selfReference_;
        }
    }
    // Called outside the lock because the mutex is not recursive: a device that asked for
    // GetDevice from here would otherwise deadlock.
    if (oldDevice) {
        oldDevice->UnregisterResource(oldReference);
    }
    if (newDevice) {
        newDevice->RegisterResource(newReference);
    }
}

std::shared_ptr<GfxDeviceLink> GfxResourceBase::GetDevice() const {
    std::lock_guard lock(deviceMutex_);
    return device_.lock();
}

void GfxResourceBase::Dispose() {
    if (!disposeStarted_.load(std::memory_order_acquire)) {
        DisposeCore(true);
    }
}

Subscription GfxResourceBase::AddDisposing(DisposingHandler handler) { return disposing_.Subscribe(std::move(handler)); }

std::string GfxResourceBase::ToText() const { return name_.empty() ? std::string(TypeName()) : name_; }

void GfxResourceBase::DisposeCore(bool disposing) {
    // The exchange makes a second (or racing) dispose a no-op, so handlers and unregistration run once.
    if (disposeStarted_.exchange(true, std::memory_order_acq_rel)) {
        return;
    }
    if (disposing) {
        // Handlers still see the device link and IsDisposed as false, since both change only
        // afterwards.
        disposing_.Raise(*this);
    }
    UnregisterFromDevice();
    disposed_.store(true, std::memory_order_release);
    MarkDisposed();
}

void GfxResourceBase::UnregisterFromDevice() {
    std::shared_ptr<GfxDeviceLink> device;
    std::weak_ptr<GfxResourceBase> reference;
    {
        std::lock_guard lock(deviceMutex_);
        device = device_.lock();
        reference = std::exchange(selfReference_, {});
        device_.reset();
    }
    if (device) {
        device->UnregisterResource(reference);
    }
}

}  // namespace fw
