/*
 * Copies native text into an owned string, taking well-formed bytes as they are and rebuilding
 * others character by character.
 */
#include "framework/content/NativeStringInterop.h"

#include <cstring>
#include <string_view>

#include "framework/base/Utf8.h"

namespace fw {

std::string NativeStringInterop::FromNativeUtf8(const char* address) {
    if (address == nullptr) {
        return {};
    }
    const std::string_view bytes(address, std::strlen(address));
    if (bytes.empty()) {
        return {};
    }
    if (utf8::IsValid(bytes)) {
        return std::string(bytes);
    }
    std::string text;
    text.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // DecodeAt has to move pos forward, as nothing else ends this loop.
        utf8::Append(text, utf8::DecodeAt(bytes, pos));
    }
    return text;
}

}  // namespace fw
