#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// The GL ES context stand-in could not do what was asked: no display, a refused API level, a
// context or surface that EGL would not create.
class EaglError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform
