/*
 * Stores a component's enabled flag and update order and raises the matching event when a setter
 * changes one; setting the current value again does nothing.
 */
#include "framework/host/GameComponentBase.h"

namespace fw {

void GameComponentBase::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Stored before raising, so a handler that asks Enabled gets the new value.
    enabled_ = enabled;
    OnEnabledChanged(this, EventArgs::Empty());
}

void GameComponentBase::SetUpdateOrder(std::int32_t order) {
    if (updateOrder_ == order) {
        return;
    }
    updateOrder_ = order;
    OnUpdateOrderChanged(this, EventArgs::Empty());
}

void GameComponentBase::OnUpdateOrderChanged(const void* sender, const EventArgs& args) {
    updateOrderChanged_.Raise(sender, args);
}

void GameComponentBase::OnEnabledChanged(const void* sender, const EventArgs& args) {
    enabledChanged_.Raise(sender, args);
}

}  // namespace fw
