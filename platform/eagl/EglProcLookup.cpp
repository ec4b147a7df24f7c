/*
 * Passes a name to eglGetProcAddress and answers null for null.
 */
#include "platform/eagl/EglProcLookup.h"

#include <EGL/egl.h>

namespace platform {

EglProc EglExtensionProc(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    return eglGetProcAddress(name);
}

}  // namespace platform
