/*
 * Defines the interface for components whose setup runs through Initialize after construction.
 */
#pragma once

namespace fw {

class InitializableComponent {
public:
    virtual ~InitializableComponent() = default;
    virtual void Initialize() = 0;
};

}  // namespace fw
