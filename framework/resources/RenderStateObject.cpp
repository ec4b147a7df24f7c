/*
 * Guards when a state object may be bound or changed: AttachDevice validates and then hands over
 * to BindUnchecked, and CheckMutable reads the flags these leave behind.
 */
#include "framework/resources/RenderStateObject.h"

#include <string>

#include "framework/base/Errors.h"
#include "framework/resources/GfxDeviceLink.h"

namespace fw {
namespace {

// Equal ownership means neither orders before the other; this still works once the device has
// expired, when lock() would return null for both.
bool SameDevice(const std::weak_ptr<GfxDeviceLink>& a, const std::weak_ptr<GfxDeviceLink>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

void RenderStateObject::AttachDevice(const std::shared_ptr<GfxDeviceLink>& device) {
    if (device == nullptr) {
        throw ArgumentNullError("device");
    }
    if (IsDisposed()) {
        throw ObjectDisposedError(TypeName());
    }
    if (preset_) {
        throw InvalidOperationError("a render-state preset cannot be bound to a device");
    }
    if (bound_ && !SameDevice(boundDevice_, device)) {
        throw InvalidOperationError(std::string("this ") + TypeName() + " is already bound to another device");
    }
    BindUnchecked(device);
}

void RenderStateObject::BindUnchecked(const std::shared_ptr<GfxDeviceLink>& device) {
    // The base goes first, so if it throws, the binding fields here are unchanged.
    GfxResourceBase::AttachDevice(device);
    boundDevice_ = device;
    bound_ = true;
}

void RenderStateObject::CheckMutable() const {
    if (preset_) {
        throw InvalidOperationError(std::string("the ") + TypeName() + " preset '" + GetName() +
                                    "' cannot be changed");
    }
    if (IsDisposed()) {
        throw ObjectDisposedError(TypeName());
    }
    if (bound_) {
        throw InvalidOperationError(std::string("a ") + TypeName() + " bound to a device cannot be changed");
    }
}

void RenderStateObject::DisposeCore(bool disposing) {
    // CheckMutable tests disposal before bound_, so clearing the flag does not reopen a disposed
    // object to changes.
    GfxResourceBase::DisposeCore(disposing);
    boundDevice_.reset();
    bound_ = false;
}

}  // namespace fw
