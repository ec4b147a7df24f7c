#pragma once

namespace platform {

// The GL ES generation a context is created for; the values are the platform's own.
enum class EAGLRenderingAPI : int {
    OpenGLES2 = 2,
    OpenGLES3 = 3,
};

}  // namespace platform
