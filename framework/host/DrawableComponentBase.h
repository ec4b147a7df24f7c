/*
 * Adds drawing to the component base: visibility and draw order with change events, and content
 * hooks tied to the component's life. Initialize leads to LoadContent and DisposeCore to
 * UnloadContent.
 */
#pragma once

#include <cstdint>

#include "framework/host/DrawableComponent.h"
#include "framework/host/GameComponentBase.h"

namespace fw {

class RenderDevice;

// A component that also draws, in its draw order while visible, and loads its content on its first
// initialisation.
class DrawableComponentBase : public GameComponentBase, public DrawableComponent {
public:
    explicit DrawableComponentBase(GameHost& game) : GameComponentBase(game) {}

    bool Visible() const override { return visible_; }
    void SetVisible(bool visible);
    std::int32_t DrawOrder() const override { return drawOrder_; }
    void SetDrawOrder(std::int32_t order);

    HostEvent<>& VisibleChanged() override { return visibleChanged_; }
    HostEvent<>& DrawOrderChanged() override { return drawOrderChanged_; }

    // An override must call this version, or LoadContent does not run.
    void Initialize() override;
    void Draw(const FrameTime&) override {}

    RenderDevice* Device() const;

protected:
    virtual void LoadContent() {}
    // Runs on disposal even if Initialize never did, so an override must cope with nothing having
    // been loaded.
    virtual void UnloadContent() {}
    virtual void OnVisibleChanged(const void* sender, const EventArgs& args);
    virtual void OnDrawOrderChanged(const void* sender, const EventArgs& args);
    void DisposeCore(bool disposing) override;

private:
    HostEvent<> drawOrderChanged_;
    HostEvent<> visibleChanged_;
    bool initialized_ = false;
    bool disposed_ = false;
    std::int32_t drawOrder_ = 0;
    bool visible_ = true;
};

}  // namespace fw
