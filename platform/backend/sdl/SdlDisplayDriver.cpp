#include "platform/backend/sdl/SdlDisplayDriver.h"

#include <SDL2/SDL.h>

#include <EGL/egl.h>

#include <cstdlib>
#include <thread>

#include "platform/backend/sdl/SdlAlertPresenter.h"
#include "platform/backend/sdl/SdlInputTranslation.h"
#include "platform/uikit/AlertPresenter.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/InputEventSink.h"
#include "platform/uikit/Screen.h"

namespace platform {

namespace {

constexpr std::chrono::nanoseconds RefreshPeriod{16'666'667};

bool HasDisplay() {
    const char* const x11 = std::getenv("DISPLAY");
    const char* const wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::string SdlReason(const char* what) {
    const char* const error = SDL_GetError();
    return std::string(what) + (error != nullptr && *error != '\0' ? std::string(": ") + error : std::string());
}

}  // namespace

std::unique_ptr<SdlDisplayDriver> SdlDisplayDriver::TryCreate(const Options& options, std::string& reason) {
    if (!HasDisplay()) {
        reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    // Our contexts live on the window's EGL display, so the window's GL must come through EGL.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = SdlReason("SDL video could not start");
        return nullptr;
    }
    std::unique_ptr<SdlDisplayDriver> driver(new SdlDisplayDriver());
    driver->maxFrames_ = options.maxFrames;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    driver->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (driver->window_ == nullptr) {
        reason = SdlReason("SDL could not open a GL ES window");
        return nullptr;
    }
    driver->sdlContext_ = SDL_GL_CreateContext(driver->window_);
    if (driver->sdlContext_ == nullptr || SDL_GL_MakeCurrent(driver->window_, driver->sdlContext_) != 0) {
        reason = SdlReason("SDL could not make a GL ES 3 context for the window");
        return nullptr;
    }
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    const EGLContext context = eglGetCurrentContext();
    EGLint configId = 0;
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE ||
        eglQueryContext(display, context, EGL_CONFIG_ID, &configId) != EGL_TRUE) {
        reason = "the window's GL context does not come through EGL";
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONFIG_ID, configId, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglChooseConfig(display, attributes, &config, 1, &count) != EGL_TRUE || count < 1) {
        reason = "the window's EGL config cannot be found";
        return nullptr;
    }
    // The driver paces frames itself; a blocking swap would halve the rate on a slow frame.
    eglSwapInterval(display, 0);
    // The window's own context is left alone from here on; our contexts borrow its surface.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    driver->backend_ = std::make_shared<SdlEglBackend>(display, config, surface);
    driver->UpdateScreen();
    // Dialogs appear as message boxes over this window while it exists.
    driver->alerts_ = std::make_shared<SdlAlertPresenter>(driver->window_);
    AlertPresenter::SetCurrent(driver->alerts_);
    return driver;
}

SdlDisplayDriver::~SdlDisplayDriver() {
    if (alerts_ && AlertPresenter::Current() == alerts_) {
        AlertPresenter::SetCurrent(nullptr);
    }
    backend_.reset();
    if (sdlContext_ != nullptr) {
        SDL_GL_DeleteContext(sdlContext_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlDisplayDriver::UpdateScreen() {
    int width = 0;
    int height = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSize(window_, &width, &height);
    SDL_GL_GetDrawableSize(window_, &pixelWidth, &pixelHeight);
    if (width <= 0 || height <= 0) {
        return;
    }
    size_ = SdlInputTranslation::WindowSize{width, height, pixelWidth, pixelHeight};
    Screen::Main().SetBounds(width, height);
    Screen::Main().SetScale(pixelWidth > 0 ? static_cast<double>(pixelWidth) / width : 1.0);
    backend_->SetWindowPixelSize(pixelWidth > 0 ? pixelWidth : width, pixelHeight > 0 ? pixelHeight : height);
}

bool SdlDisplayDriver::HandleEvent(const SDL_Event& event) {
    if (listener_) {
        listener_(event);
    }
    InputEvent input;
    if (SdlInputTranslation::Translate(event, size_, input)) {
        InputEventSink::Deliver(input);
    }
    if (event.type == SDL_QUIT) {
        closed_ = true;
        return false;
    }
    if (event.type != SDL_WINDOWEVENT) {
        return true;
    }
    Application& application = Application::Shared();
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            application.ResignActive();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            application.BecomeActive();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            return false;
        default:
            break;
    }
    return true;
}

bool SdlDisplayDriver::NextRefresh() {
    if (closed_ || (maxFrames_ >= 0 && frames_ >= maxFrames_)) {
        return false;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (!HandleEvent(event)) {
            return false;
        }
    }
    const auto now = std::chrono::steady_clock::now();
    if (nextRefresh_ == std::chrono::steady_clock::time_point{} || now - nextRefresh_ > RefreshPeriod * 4) {
        // First frame, or far behind (the process was stopped): start the beat again from now.
        nextRefresh_ = now;
    } else if (nextRefresh_ > now) {
        std::this_thread::sleep_until(nextRefresh_);
    }
    nextRefresh_ += RefreshPeriod;
    ++frames_;
    return true;
}

}  // namespace platform
