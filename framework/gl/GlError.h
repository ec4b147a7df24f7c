#pragma once

#include "framework/base/Errors.h"

namespace fw {

// A failure that GL itself reported (glGetError answered something other than GL_NO_ERROR).
class GlError : public Error {
public:
    using Error::Error;
};

}  // namespace fw
