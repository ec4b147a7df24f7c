#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/uikit/Layer.h"
#include "platform/uikit/Rect.h"
#include "platform/uikit/Touch.h"

namespace platform {

class ViewController;
class Window;

// Stand-in for a view: frame and bounds in points, a GL layer, a content scale, a place in the view
// tree and the window it is in, a layout pass, first-responder status and the four touch entry
// points. No drawing, hit testing, animation or constraints; main thread only.
class View {
public:
    explicit View(const Rect& frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    const Rect& Frame() const noexcept { return frame_; }
    void SetFrame(const Rect& frame);
    Rect Bounds() const noexcept { return Rect{0.0, 0.0, frame_.Width, frame_.Height}; }
    double ContentScaleFactor() const noexcept { return layer_.ContentsScale(); }
    void SetContentScaleFactor(double scale) noexcept { layer_.SetContentsScale(scale); }
    Layer& GetLayer() noexcept { return layer_; }
    const Layer& GetLayer() const noexcept { return layer_; }

    bool IsOpaque() const noexcept { return opaque_; }
    void SetOpaque(bool opaque) noexcept { opaque_ = opaque; }
    bool IsMultipleTouchEnabled() const noexcept { return multipleTouch_; }
    void SetMultipleTouchEnabled(bool enabled) noexcept { multipleTouch_ = enabled; }
    std::uint32_t AutoresizingMask() const noexcept { return autoresizingMask_; }
    void SetAutoresizingMask(std::uint32_t mask) noexcept { autoresizingMask_ = mask; }

    Window* GetWindow() const noexcept { return window_; }
    View* Superview() const noexcept { return superview_; }
    const std::vector<std::shared_ptr<View>>& Subviews() const noexcept { return subviews_; }
    void AddSubview(std::shared_ptr<View> view);
    void RemoveFromSuperview();

    // The controller whose view this is: the next responder after the view.
    ViewController* Controller() const noexcept { return controller_; }
    void SetController(ViewController* controller) noexcept { controller_ = controller; }

    // Runs the layout pass of this view and then of its subviews.
    void LayoutIfNeeded();
    virtual void LayoutSubviews() {}
    virtual void DidMoveToWindow() {}

    virtual bool CanBecomeFirstResponder() const { return false; }
    bool BecomeFirstResponder();
    bool IsFirstResponder() const noexcept { return firstResponder_; }

    virtual void TouchesBegan(const TouchSet&) {}
    virtual void TouchesMoved(const TouchSet&) {}
    virtual void TouchesEnded(const TouchSet&) {}
    virtual void TouchesCancelled(const TouchSet&) {}

protected:
    // Entering or leaving a window reaches every view below.
    void MoveToWindow(Window* window);

private:
    Rect frame_;
    Layer layer_;
    bool opaque_ = false;
    bool multipleTouch_ = false;
    bool firstResponder_ = false;
    std::uint32_t autoresizingMask_ = 0;
    Window* window_ = nullptr;
    View* superview_ = nullptr;
    ViewController* controller_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
};

}  // namespace platform
