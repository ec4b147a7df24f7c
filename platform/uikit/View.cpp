/*
 * Maintains the view tree: parents own their subviews through shared pointers, while children
 * point back with raw ones, so both links must change together. Window changes and layout both run
 * from a view down to its subviews, parent first.
 */
#include "platform/uikit/View.h"

#include <algorithm>
#include <utility>


namespace platform {

View::View(const Rect& frame) : frame_(frame) { layer_.SetBounds(Bounds()); }

View::~View() {
    // A child with another owner outlives this view and would keep a dangling parent pointer.
    for (const std::shared_ptr<View>& child : subviews_) {
        child->superview_ = nullptr;
    }
}

void View::SetFrame(const Rect& frame) {
    frame_ = frame;
    layer_.SetBounds(Bounds());
}

void View::AddSubview(std::shared_ptr<View> view) {
    if (!view || view.get() == this) {
        return;
    }
    // Held: leaving the old parent may drop its last other owner.
    const std::shared_ptr<View> keep = view;
    // A view that is already a child here is taken out too, so adding it again moves it to the
    // end.
    view->RemoveFromSuperview();
    view->superview_ = this;
    subviews_.push_back(keep);
    keep->MoveToWindow(window_);
}

void View::RemoveFromSuperview() {
    View* const parent = superview_;
    if (parent == nullptr) {
        return;
    }
    superview_ = nullptr;
    // Keeps this view alive until the function returns, since erasing the parent's entry may drop
    // the last owner.
    std::shared_ptr<View> self;
    auto& siblings = parent->subviews_;
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [this](const std::shared_ptr<View>& v) { return v.get() == this; });
    if (found != siblings.end()) {
        self = *found;
        siblings.erase(found);
    }
    MoveToWindow(nullptr);
    firstResponder_ = false;
}

void View::MoveToWindow(Window* window) {
    if (window_ == window) {
        return;
    }
    window_ = window;
    DidMoveToWindow();
    // Iterates over a copy because a DidMoveToWindow override may change the subviews.
    const std::vector<std::shared_ptr<View>> children = subviews_;
    for (const std::shared_ptr<View>& child : children) {
        child->MoveToWindow(window);
    }
}

void View::LayoutIfNeeded() {
    LayoutSubviews();
    const std::vector<std::shared_ptr<View>> children = subviews_;
    for (const std::shared_ptr<View>& child : children) {
        child->LayoutIfNeeded();
    }
}

bool View::BecomeFirstResponder() {
    if (!CanBecomeFirstResponder()) {
        return false;
    }
    firstResponder_ = true;
    return true;
}

}  // namespace platform
