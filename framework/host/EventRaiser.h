#pragma once

#include "framework/host/EventArgs.h"

namespace fw {

// Raises an event with (sender, arguments); an event without handlers does nothing.
struct EventRaiser {
    template <typename Args>
    static void Raise(const void* sender, const HostEvent<Args>& event, const Args& args) {
        event.Raise(sender, args);
    }
    static void Raise(const void* sender, const HostEvent<>& event) { event.Raise(sender, EventArgs::Empty()); }
};

}  // namespace fw
