#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/uikit/Rect.h"

namespace platform {

class View;

// Stand-in for a size transition's coordinator: the animation runs at once, then the completion.
class TransitionCoordinator {
public:
    void AnimateAlongsideTransition(const std::function<void()>& animation, const std::function<void()>& completion) {
        if (animation) {
            animation();
        }
        if (completion) {
            completion();
        }
    }
};

// Stand-in for a view controller: its view (made by LoadView on first use), the interface
// orientation (1 portrait, 2 upside down, 3 and 4 the landscapes), a parent, and the rotation and
// status-bar questions the windowing system asks. No presentation, containment beyond the parent
// link, or appearance callbacks; main thread only.
class ViewController {
public:
    ViewController() = default;
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The view, loaded first when there is none.
    View* GetView();
    bool IsViewLoaded() const noexcept { return view_ != nullptr; }
    const std::shared_ptr<View>& ViewObject() const noexcept { return view_; }
    void SetView(std::shared_ptr<View> view);

    std::int32_t InterfaceOrientation() const noexcept { return interfaceOrientation_; }
    void SetInterfaceOrientation(std::int32_t orientation) noexcept { interfaceOrientation_ = orientation; }

    ViewController* ParentViewController() const noexcept { return parent_; }
    void SetParentViewController(ViewController* parent) noexcept { parent_ = parent; }
    void RemoveFromParentViewController() noexcept { parent_ = nullptr; }

    virtual void LoadView();
    virtual bool ShouldAutorotateToInterfaceOrientation(std::int32_t) { return true; }
    virtual std::int32_t SupportedInterfaceOrientations() { return 30; }
    virtual bool ShouldAutorotate() { return true; }
    virtual void DidRotateFromInterfaceOrientation(std::int32_t) {}
    virtual bool PrefersStatusBarHidden() { return false; }
    virtual void ViewWillTransitionToSize(const Size&, TransitionCoordinator&) {}
    virtual std::int32_t PreferredScreenEdgesDeferringSystemGestures() { return 0; }

private:
    std::shared_ptr<View> view_;
    ViewController* parent_ = nullptr;
    std::int32_t interfaceOrientation_ = 0;
};

}  // namespace platform
