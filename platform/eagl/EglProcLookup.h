#pragma once

namespace platform {

// EGL's look-up of a GL extension function by name. EGL answers non-null even for names the
// driver does not implement, so callers ask only for functions of extensions the driver names.
using EglProc = void (*)();
EglProc EglExtensionProc(const char* name);

}  // namespace platform
