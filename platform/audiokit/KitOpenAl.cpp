/*
 * Builds a table of OpenAL function pointers from the system's shared library at run time. Core
 * entries come from the library's exports; extension entries are then asked of one of those core
 * functions, so the two passes cannot be swapped. The first Load call does the work and later
 * calls get the same answer.
 */
#include "platform/audiokit/KitOpenAl.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

namespace platform::audiokit {

namespace {

// Copies the bits of the address instead of casting, because dlsym returns an object pointer and T
// is a function pointer. The assertion keeps the copy from being partial.
template <typename T>
T FromAddress(void* address) {
    T function = nullptr;
    static_assert(sizeof(function) == sizeof(address));
    std::memcpy(&function, &address, sizeof(function));
    return function;
}

const KitOpenAl* Open() {
    void* library = ::dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "audiokit: the sound library cannot be opened: %s\n", ::dlerror());
        return nullptr;
    }
    // Static, so the address returned below stays valid for the life of the process.
    static KitOpenAl al;
    // A flag rather than an early return, so one run reports each missing core entry.
    bool complete = true;
#define AUDIOKIT_AL_RESOLVE(slot, name, type)                            \
    al.slot = FromAddress<type>(::dlsym(library, name));                 \
    if (al.slot == nullptr) {                                            \
        std::fprintf(stderr, "audiokit: the sound library lacks %s\n", name); \
        complete = false;                                                \
    }
    AUDIOKIT_AL_CORE(AUDIOKIT_AL_RESOLVE)
#undef AUDIOKIT_AL_RESOLVE
    if (!complete) {
        return nullptr;
    }
    // Device extensions are only reported by the device that has them: the system checks the
    // extension on its device before it uses these.
#define AUDIOKIT_ALC_RESOLVE(slot, name, type, extension) \
    al.slot = reinterpret_cast<type>(al.alcGetProcAddress(nullptr, name));
    AUDIOKIT_ALC_EXTENSIONS(AUDIOKIT_ALC_RESOLVE)
#undef AUDIOKIT_ALC_RESOLVE
    if (al.alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context") == ALC_FALSE ||
        al.alcSetThreadContext == nullptr || al.alcGetThreadContext == nullptr) {
        std::fprintf(stderr, "audiokit: the sound library has no thread-local contexts\n");
        return nullptr;
    }
    return &al;
}

}  // namespace

const KitOpenAl* KitOpenAl::Load() {
    // Initialised once even when threads race here. A null result is kept too, so a failed open is
    // not retried.
    static const KitOpenAl* loaded = Open();
    return loaded;
}

}  // namespace platform::audiokit
