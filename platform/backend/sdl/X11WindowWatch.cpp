/*
 * Puts an Xlib error handler in place that turns the loss of one window into a flag. Start takes
 * the Xlib functions from the library already loaded, fills the shared state and installs the
 * handler; the destructor undoes this in reverse. The handler writes the gone flag, which
 * WindowGone and Settle read.
 */
#include "platform/backend/sdl/X11WindowWatch.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <cstring>

namespace platform {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

// Kept outside the watch object because Xlib calls its error handler as a plain function, without
// a pointer to any object.
struct WatchState {
    std::atomic<bool> watching{false};
    std::atomic<bool> gone{false};
    Window window = 0;
    ErrorHandler previous = nullptr;
    SetErrorHandler set = nullptr;
};

// Allocated once and not freed, so an error that arrives during exit still finds it.
WatchState& State() {
    static WatchState* state = new WatchState;
    return *state;
}

int OnXError(Display* display, XErrorEvent* error) {
    WatchState& state = State();
    if (state.watching.load()) {
        if (error->error_code == BadWindow && error->resourceid == state.window) {
            state.gone.store(true);
            return 0;
        }
        // Once the window is gone, what was made for it (pictures, input selections) fails too.
        if (state.gone.load()) {
            return 0;
        }
    }
    return state.previous != nullptr ? state.previous(display, error) : 0;
}

}  // namespace

std::unique_ptr<X11WindowWatch> X11WindowWatch::Start(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    // SDL loaded Xlib for the window; the watch holds it as long as it needs its handler.
    void* const library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD gives null when Xlib is not loaded yet; otherwise it adds a reference, which
    // each later way out must release or hand to the watch.
    if (library == nullptr) {
        return nullptr;
    }
    void* const address = dlsym(library, "XSetErrorHandler");
    void* const sync = dlsym(library, "XSync");
    if (address == nullptr || sync == nullptr) {
        dlclose(library);
        return nullptr;
    }
    WatchState& state = State();
    // Copying the bytes turns dlsym's object pointer into a function pointer without a cast
    // between the two kinds.
    std::memcpy(&state.set, &address, sizeof(state.set));
    // The window and the cleared flag are set before watching is switched on, so the handler does
    // not judge errors by an earlier watch's values.
    state.window = info.info.x11.window;
    state.gone.store(false);
    state.previous = state.set(&OnXError);
    state.watching.store(true);
    std::unique_ptr<X11WindowWatch> watch(new X11WindowWatch());
    watch->library_ = library;
    watch->display_ = info.info.x11.display;
    std::memcpy(&watch->sync_, &sync, sizeof(watch->sync_));
    return watch;
}

X11WindowWatch::~X11WindowWatch() {
    WatchState& state = State();
    state.watching.store(false);
    // Someone may have installed a handler of their own since; only ours is taken back.
    if (state.set != nullptr) {
        // Xlib reveals the current handler only by replacing it, hence the swap and, if it was not
        // ours, the swap back.
        const ErrorHandler current = state.set(state.previous);
        if (current != &OnXError) {
            state.set(current);
        }
    }
    state.set = nullptr;
    state.previous = nullptr;
    // Closed last, because the calls above run code inside this library.
    dlclose(library_);
}

bool X11WindowWatch::WindowGone() const noexcept { return State().gone.load(); }

void X11WindowWatch::Settle() const {
    if (State().gone.load()) {
        sync_(display_, 0);
    }
}

}  // namespace platform
