#pragma once

struct SDL_Window;

namespace platform {

// Desktop full screen on X11 is a request to the window manager; on a bare X server (no window
// manager, as under Xvfb or a game started straight from xinit) nobody acts on it and the window
// keeps its size. There the window is put over the display's bounds directly.
class X11WindowPlacement {
public:
    // True when the window is on X11 and no window manager runs there.
    static bool LacksWindowManager(SDL_Window* window);
    // Moves and sizes the X window, waiting until the server has done it; false off X11.
    static bool Place(SDL_Window* window, int x, int y, int width, int height);
};

}  // namespace platform
