/*
 * Talks to Xlib directly to find out whether a window manager runs and to place a window without
 * one. Both methods first fetch the X display and window behind the SDL window and answer false
 * when there is none. Place does not look for a window manager itself, so ask LacksWindowManager
 * first.
 */
#include "platform/backend/sdl/X11WindowPlacement.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {

namespace {

bool X11Window(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the struct, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr;
}

}  // namespace

bool X11WindowPlacement::LacksWindowManager(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Window(window, display, xwindow)) {
        return false;
    }
    // A window manager that honours full-screen requests announces itself on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // The lookup does not create the atom; None means no client has made it, so no window can
    // carry the property.
    if (check == None) {
        return true;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &remaining, &data);
    if (data != nullptr) {
        XFree(data);
    }
    // The atom can outlive the window manager that made it, so the property must exist as well; a
    // missing one gives Success with a count of 0.
    return status != Success || count == 0;
}

bool X11WindowPlacement::Place(SDL_Window* window, int x, int y, int width, int height) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Window(window, display, xwindow) || width <= 0 || height <= 0) {
        return false;
    }
    XMoveResizeWindow(display, xwindow, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // False leaves queued events in place for SDL to read.
    XSync(display, False);
    return true;
}

}  // namespace platform
