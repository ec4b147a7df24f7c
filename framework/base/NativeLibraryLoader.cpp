#include "framework/base/NativeLibraryLoader.h"

#include <dlfcn.h>

#include <cstring>

namespace fw {

void* NativeLibraryLoader::OpenLibrary(const std::string& name) {
    // Local binding keeps the library's symbols from resolving other libraries' references.
    return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

NativeLibraryLoader::NativeFunction NativeLibraryLoader::FindSymbol(void* handle, const char* symbol) {
    if (handle == nullptr) {
        throw ArgumentNullError("no library handle to look a symbol up in");
    }
    if (symbol == nullptr) {
        throw ArgumentNullError("no symbol name to look up");
    }
    void* const address = dlsym(handle, symbol);
    if (address == nullptr) {
        return nullptr;
    }
    // POSIX guarantees that an object pointer from dlsym converts to a function pointer.
    NativeFunction function = nullptr;
    static_assert(sizeof(function) == sizeof(address));
    std::memcpy(&function, &address, sizeof(function));
    return function;
}

std::string NativeLibraryLoader::LastError() {
    const char* const message = dlerror();
    return message == nullptr ? std::string() : std::string(message);
}

}  // namespace fw
