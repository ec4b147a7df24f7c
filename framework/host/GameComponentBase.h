/*
 * Supplies the enabled flag, update order and change events that the host's update list relies on.
 * The setters go through the virtual On... methods, which raise the events; initialising, updating
 * and disposing do nothing until a derived class overrides them.
 */
#pragma once

#include <cstdint>

#include "framework/base/Disposable.h"
#include "framework/host/InitializableComponent.h"
#include "framework/host/UpdatableComponent.h"

namespace fw {

class GameHost;

// A component that is initialised with the host and updated in its update order while enabled.
class GameComponentBase : public InitializableComponent, public UpdatableComponent, public Disposable {
public:
    explicit GameComponentBase(GameHost& game) : game_(&game) {}

    GameHost& Game() const noexcept { return *game_; }

    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled);
    std::int32_t UpdateOrder() const override { return updateOrder_; }
    void SetUpdateOrder(std::int32_t order);

    HostEvent<>& EnabledChanged() override { return enabledChanged_; }
    HostEvent<>& UpdateOrderChanged() override { return updateOrderChanged_; }

    void Initialize() override {}
    void Update(const FrameTime&) override {}

protected:
    // An override must call this version, or the event is not raised and the host's list does not
    // hear of the change.
    virtual void OnUpdateOrderChanged(const void* sender, const EventArgs& args);
    virtual void OnEnabledChanged(const void* sender, const EventArgs& args);
    void DisposeCore(bool) override {}

private:
    // Not owned; the host must outlive every use of Game.
    GameHost* game_;
    HostEvent<> enabledChanged_;
    HostEvent<> updateOrderChanged_;
    bool enabled_ = true;
    std::int32_t updateOrder_ = 0;
};

}  // namespace fw
