/*
 * Loads and unloads a drawable component's content, each at most once and guarded by its own flag,
 * and raises change events only when a setter really changes a value.
 */
#include "framework/host/DrawableComponentBase.h"

#include "framework/host/GameHost.h"

namespace fw {

void DrawableComponentBase::SetVisible(bool visible) {
    if (visible_ == visible) {
        return;
    }
    // Stored before the event is raised, so handlers read the new value.
    visible_ = visible;
    OnVisibleChanged(this, EventArgs::Empty());
}

void DrawableComponentBase::SetDrawOrder(std::int32_t order) {
    if (drawOrder_ == order) {
        return;
    }
    drawOrder_ = order;
    OnDrawOrderChanged(this, EventArgs::Empty());
}

void DrawableComponentBase::Initialize() {
    if (initialized_) {
        return;
    }
    // Set before LoadContent, so that calling Initialize again from there does not load twice.
    initialized_ = true;
    LoadContent();
}

RenderDevice* DrawableComponentBase::Device() const { return Game().Device(); }

void DrawableComponentBase::OnVisibleChanged(const void* sender, const EventArgs& args) {
    visibleChanged_.Raise(sender, args);
}

void DrawableComponentBase::OnDrawOrderChanged(const void* sender, const EventArgs& args) {
    drawOrderChanged_.Raise(sender, args);
}

void DrawableComponentBase::DisposeCore(bool) {
    if (disposed_) {
        return;
    }
    disposed_ = true;
    UnloadContent();
}

}  // namespace fw
