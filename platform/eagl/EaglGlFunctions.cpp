/*
 * Opens the GL ES library and fills a table of function pointers by name, stopping with EaglError
 * at the first one missing. Callers share one finished table and never see a partly filled one.
 */
#include "platform/eagl/EaglGlFunctions.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

#include "platform/eagl/EaglError.h"

namespace platform {

namespace {

template <typename F>
void Bind(void* library, const char* name, F*& slot) {
    void* const address = dlsym(library, name);
    if (address == nullptr) {
        throw EaglError(std::string("the GL ES library lacks ") + name);
    }
    // Copies the bits because C++ does not guarantee a cast from an object pointer to a function
    // pointer.
    std::memcpy(&slot, &address, sizeof(slot));
}

EaglGlFunctions Load() {
    // The handle is not closed, since the pointers in the table stay valid only while the library
    // is loaded.
    void* const library = dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // Reading dlerror clears it, so the result is kept; it may be null, which std::string
        // cannot take.
        const char* const reason = dlerror();
        throw EaglError(std::string("cannot open libGLESv2.so.2: ") + (reason != nullptr ? reason : "unknown"));
    }
    EaglGlFunctions gl;
    Bind(library, "glGetIntegerv", gl.GetIntegerv);
    Bind(library, "glGetError", gl.GetError);
    Bind(library, "glRenderbufferStorage", gl.RenderbufferStorage);
    Bind(library, "glFlush", gl.Flush);
    Bind(library, "glBindFramebuffer", gl.BindFramebuffer);
    Bind(library, "glGenFramebuffers", gl.GenFramebuffers);
    Bind(library, "glDeleteFramebuffers", gl.DeleteFramebuffers);
    Bind(library, "glFramebufferRenderbuffer", gl.FramebufferRenderbuffer);
    Bind(library, "glBlitFramebuffer", gl.BlitFramebuffer);
    Bind(library, "glReadPixels", gl.ReadPixels);
    Bind(library, "glPixelStorei", gl.PixelStorei);
    Bind(library, "glEnable", gl.Enable);
    Bind(library, "glDisable", gl.Disable);
    Bind(library, "glIsEnabled", gl.IsEnabled);
    Bind(library, "glGenTextures", gl.GenTextures);
    Bind(library, "glDeleteTextures", gl.DeleteTextures);
    Bind(library, "glBindTexture", gl.BindTexture);
    Bind(library, "glTexImage2D", gl.TexImage2D);
    Bind(library, "glFramebufferTexture2D", gl.FramebufferTexture2D);
    Bind(library, "glGetBooleanv", gl.GetBooleanv);
    Bind(library, "glColorMask", gl.ColorMask);
    Bind(library, "glClearBufferfv", gl.ClearBufferfv);
    return gl;
}

}  // namespace

const EaglGlFunctions& EaglGlFunctions::Get() {
    // Initialisation is thread-safe and happens once. If Load throws, the next call tries again.
    static const EaglGlFunctions functions = Load();
    return functions;
}

}  // namespace platform
