/*
 * Carries the component that an event concerns and shares its ownership, so the component stays
 * alive while the arguments do.
 */
#pragma once

#include <memory>

#include "framework/host/InitializableComponent.h"

namespace fw {

struct ComponentEventArgs {
    std::shared_ptr<InitializableComponent> component;
    const std::shared_ptr<InitializableComponent>& Component() const noexcept { return component; }
};

}  // namespace fw
