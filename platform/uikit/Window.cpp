/*
 * Makes each window its own window, which added subviews then inherit.
 */
#include "platform/uikit/Window.h"

namespace platform {

Window::Window(const Rect& frame) : View(frame) { MoveToWindow(this); }

}  // namespace platform
