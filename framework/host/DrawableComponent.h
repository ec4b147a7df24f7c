/*
 * Tells the host whether and in which order to draw a component, with events that report when
 * either answer changes.
 */
#pragma once

#include <cstdint>

#include "framework/host/EventArgs.h"
#include "framework/host/FrameTime.h"

namespace fw {

class DrawableComponent {
public:
    virtual ~DrawableComponent() = default;
    virtual bool Visible() const = 0;
    virtual std::int32_t DrawOrder() const = 0;
    virtual HostEvent<>& VisibleChanged() = 0;
    virtual HostEvent<>& DrawOrderChanged() = 0;
    virtual void Draw(const FrameTime& time) = 0;
};

}  // namespace fw
