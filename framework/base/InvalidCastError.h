#pragma once

#include "framework/base/Errors.h"

namespace fw {

// An object read from content is not of the type that the caller asked for.
class InvalidCastError : public Error {
public:
    using Error::Error;
};

}  // namespace fw
