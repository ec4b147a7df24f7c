/*
 * Routes a target's teardown to its device; both DisposeCore and the destructors call in, and an
 * already disposed owner makes the call do nothing.
 */
#include "framework/graphics/OffscreenTargetStorage.h"

#include "framework/graphics/RenderDevice.h"
#include "framework/resources/GfxResourceBase.h"

namespace fw {

void OffscreenTargetStorage::DeleteTargetObjects(const GfxResourceBase& owner) {
    if (!owner.IsDisposed()) {
        if (const auto device = RenderDevice::From(owner.GetDevice())) {
            device->DeleteTargetObjects(*this);
        }
    }
}

}  // namespace fw
