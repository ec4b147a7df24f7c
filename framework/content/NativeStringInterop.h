#pragma once

#include <string>

namespace fw {

// Turns zero-terminated UTF-8 text handed out by native libraries into framework text.
class NativeStringInterop {
public:
    // A null address or an empty string gives the empty text; malformed UTF-8 sequences become
    // U+FFFD so that the result is always well-formed.
    static std::string FromNativeUtf8(const char* address);
};

}  // namespace fw
