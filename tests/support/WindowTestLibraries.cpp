#include "tests/support/WindowTestLibraries.h"

#include <dlfcn.h>

#include <initializer_list>

namespace testsupport {

void KeepWindowLibrariesLoaded() {
    for (const char* library : {"libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXi.so.6", "libXrandr.so.2",
                                "libXfixes.so.3", "libXss.so.1", "libxkbcommon.so.0", "libdbus-1.so.3",
                                // The GL driver the window's EGL loads and unloads again.
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
}

}  // namespace testsupport
