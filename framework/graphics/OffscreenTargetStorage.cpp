#include "framework/graphics/OffscreenTargetStorage.h"

#include "framework/graphics/GfxResourceBase.h"
#include "framework/graphics/RenderDevice.h"

namespace fw {

void OffscreenTargetStorage::DeleteTargetObjects(const GfxResourceBase& owner) {
    if (!owner.IsDisposed()) {
        if (const auto device = owner.GetDevice()) {
            device->DeleteTargetObjects(*this);
        }
    }
}

}  // namespace fw
