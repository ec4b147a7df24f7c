#pragma once

#include "platform/uikit/View.h"

namespace platform {

class ViewController;

// Stand-in for the application's window: a view that is its own window, can be made key and
// visible and has a root view controller. It shows nothing itself: the display driver shows the
// GL layer's presented frames.
class Window : public View {
public:
    explicit Window(const Rect& frame);

    void MakeKeyAndVisible() noexcept { keyAndVisible_ = true; }
    bool IsKeyAndVisible() const noexcept { return keyAndVisible_; }
    ViewController* RootViewController() const noexcept { return root_; }
    void SetRootViewController(ViewController* controller) noexcept { root_ = controller; }

private:
    bool keyAndVisible_ = false;
    ViewController* root_ = nullptr;
};

}  // namespace platform
