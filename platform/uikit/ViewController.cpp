/*
 * Creates the view on first use and keeps the view's raw link to its controller in step with
 * ownership.
 */
#include "platform/uikit/ViewController.h"

#include <utility>

#include "platform/uikit/Screen.h"
#include "platform/uikit/View.h"

namespace platform {

ViewController::~ViewController() {
    // The view may outlive this controller or already belong to another, whose link must stay.
    if (view_ && view_->Controller() == this) {
        view_->SetController(nullptr);
    }
}

View* ViewController::GetView() {
    if (!view_) {
        // An override that sets no view leaves this returning null.
        LoadView();
    }
    return view_.get();
}

void ViewController::SetView(std::shared_ptr<View> view) {
    if (view_ && view_->Controller() == this) {
        view_->SetController(nullptr);
    }
    view_ = std::move(view);
    if (view_) {
        view_->SetController(this);
    }
}

void ViewController::LoadView() {
    const Screen& screen = Screen::Main();
    SetView(std::make_shared<View>(Rect{0.0, 0.0, screen.BoundsWidth(), screen.BoundsHeight()}));
}

}  // namespace platform
