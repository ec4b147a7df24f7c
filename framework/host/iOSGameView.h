#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/math/Vec2f.h"
#include "platform/uikit/View.h"

namespace fw {

class IosHostPlatform;
class PlatformGlContext;

// The game view: owns the GL ES context and the framebuffer the device draws to as its default
// framebuffer (a colour renderbuffer with storage from the view's layer, and a depth renderbuffer as
// the device settings ask), receives the display link's tick, presents each frame and turns touches
// into touch-panel events. Main thread only.
class iOSGameView : public platform::View {
public:
    // Touch states passed on to the touch panel.
    enum class TouchKind : std::int32_t { Pressed = 1, Moved = 2, Released = 3 };
    using TouchSink = std::function<void(std::int32_t id, TouchKind kind, Vec2f position)>;

    static constexpr std::uint32_t GlFramebuffer = 0x8D40;
    static constexpr std::uint32_t GlRenderbuffer = 0x8D41;
    static constexpr std::uint32_t GlDepthAttachment = 0x8D00;
    static constexpr std::uint32_t GlStencilAttachment = 0x8D20;
    static constexpr std::uint32_t GlColorAttachment0 = 0x8CE0;
    static constexpr std::uint32_t GlFramebufferComplete = 0x8CD5;

    // Raises ArgumentNullError for a null platform.
    iOSGameView(IosHostPlatform* platform, const platform::Rect& frame);
    ~iOSGameView() override;

    void ApplyViewDefaults();

    bool CanBecomeFirstResponder() const override { return true; }
    void DoTick();
    void LayoutSubviews() override;
    void DidMoveToWindow() override;
    void TouchesBegan(const platform::TouchSet& touches) override;
    void TouchesMoved(const platform::TouchSet& touches) override;
    void TouchesEnded(const platform::TouchSet& touches) override;
    void TouchesCancelled(const platform::TouchSet& touches) override;

    void MakeCurrent();
    void Present();
    void CreateContext();
    void DestroyContext();
    void CreateSurfaceFramebuffer();
    void DestroyFramebuffer();
    void ForwardTouches(const platform::TouchSet& touches);
    Vec2f ScalePosition(Vec2f position, bool scale) const;
    platform::Layer* EaglLayer() noexcept { return &GetLayer(); }

    bool IsDisposed() const noexcept { return disposed_; }
    void Dispose();
    void AssertNotDisposed() const;
    void AssertValidContext() const;

    PlatformGlContext* GlContext() const noexcept { return context_.get(); }
    std::uint32_t Framebuffer() const noexcept { return framebuffer_; }
    std::uint32_t ColorRenderbuffer() const noexcept { return colorRenderbuffer_; }
    std::uint32_t DepthRenderbuffer() const noexcept { return depthRenderbuffer_; }

    // Where touches go; the touch panel connects here.
    void SetTouchSink(TouchSink sink) { touchSink_ = std::move(sink); }

private:
    IosHostPlatform* platform_ = nullptr;
    std::unique_ptr<PlatformGlContext> context_;
    std::uint32_t colorRenderbuffer_ = 0;
    std::uint32_t depthRenderbuffer_ = 0;
    std::uint32_t framebuffer_ = 0;
    bool disposed_ = false;
    TouchSink touchSink_;
};

}  // namespace fw
