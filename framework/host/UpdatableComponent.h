/*
 * Declares the interface for components updated with a frame time, which also expose an enabled
 * flag, an order and change events for both.
 */
#pragma once

#include <cstdint>

#include "framework/host/EventArgs.h"
#include "framework/host/FrameTime.h"

namespace fw {

class UpdatableComponent {
public:
    virtual ~UpdatableComponent() = default;
    virtual bool Enabled() const = 0;
    virtual std::int32_t UpdateOrder() const = 0;
    virtual HostEvent<>& EnabledChanged() = 0;
    virtual HostEvent<>& UpdateOrderChanged() = 0;
    virtual void Update(const FrameTime& time) = 0;
};

}  // namespace fw
