#pragma once

#include "framework/base/Event.h"

namespace fw {

// Arguments of a notification that carries nothing beyond its sender.
struct EventArgs {
    static const EventArgs& Empty() noexcept {
        static const EventArgs empty;
        return empty;
    }
};

// A notification raised with (sender, arguments). The sender is the raising object's address.
template <typename Args = EventArgs>
using HostEvent = Event<const void*, const Args&>;

}  // namespace fw
