#pragma once

#include <memory>

struct SDL_Window;

namespace platform {

// Another X client may destroy the window (a task killer, a tool): every later request about it
// then fails, and Xlib's default answer to such an error ends the process at once, with the game
// unsaved. While a watch lives, errors about the watched window mark it gone instead, so that the
// display driver ends the run in order as if the window had been closed; other errors go to the
// handler installed before. Only X11 windows are watched; one watch at a time.
class X11WindowWatch {
public:
    // None when the window is not an X11 one or Xlib's error handler cannot be reached.
    static std::unique_ptr<X11WindowWatch> Start(SDL_Window* window);
    ~X11WindowWatch();
    X11WindowWatch(const X11WindowWatch&) = delete;
    X11WindowWatch& operator=(const X11WindowWatch&) = delete;

    bool WindowGone() const noexcept;
    // Waits for the server's answers to every request sent so far, so that errors about the window
    // (its destruction by the driver, when another client destroyed it first) still come here.
    void Settle() const;

private:
    X11WindowWatch() = default;

    void* library_ = nullptr;
    void* display_ = nullptr;
    int (*sync_)(void* display, int discard) = nullptr;
};

}  // namespace platform
