#pragma once

#include <string>
#include <type_traits>

#include "framework/base/EntryPointNotFoundError.h"

namespace fw {

// Opens native libraries at run time and binds their functions by name, for the libraries that
// are loaded by path rather than linked (the GL ES library, the audio kit).
class NativeLibraryLoader {
public:
    // Address of a native function, before it is given its real signature.
    using NativeFunction = void (*)();

    // The library's handle, or null when it cannot be opened (LastError() tells why). The handle
    // stays open for the life of the process.
    static void* OpenLibrary(const std::string& name);

    // The symbol's address in the library, or null when the library does not export it. A null
    // handle raises ArgumentNullError: the system's look-up would otherwise search every loaded
    // library and could bind a function of the same name from somewhere else.
    static NativeFunction FindSymbol(void* handle, const char* symbol);

    // The function as a pointer of signature F (a function type such as void(int)); null when it
    // is absent, or EntryPointNotFoundError naming the symbol when raiseWhenMissing is set.
    template <typename F>
    static F* BindFunction(void* handle, const char* symbol, bool raiseWhenMissing = false) {
        static_assert(std::is_function_v<F>, "BindFunction takes a function type");
        const NativeFunction address = FindSymbol(handle, symbol);
        if (address == nullptr) {
            if (raiseWhenMissing) {
                throw EntryPointNotFoundError(symbol);
            }
            return nullptr;
        }
        return reinterpret_cast<F*>(address);
    }

    // The system's description of the last failed open, or empty.
    static std::string LastError();
};

}  // namespace fw
