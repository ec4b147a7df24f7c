#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "framework/gl/GlEntryPoints.h"

namespace testsupport {

// The text of a GL debug message that reports an error of the API, or nothing for any other message
// (a shader that fails to compile is reported through its log and status instead).
inline std::optional<std::string> GlApiErrorText(GLenum source, GLenum type, GLsizei length, const GLchar* message) {
    if (type != GL_DEBUG_TYPE_ERROR || source == GL_DEBUG_SOURCE_SHADER_COMPILER) {
        return std::nullopt;
    }
    if (message == nullptr) {
        return std::string();
    }
    return length >= 0 ? std::string(message, static_cast<std::size_t>(length)) : std::string(message);
}

}  // namespace testsupport
