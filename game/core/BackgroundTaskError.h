#pragma once

#include <exception>
#include <string>

#include "framework/base/Errors.h"

namespace game {

// Raised on the main thread for a failure that a background task body stored; the body's own error
// is its inner error.
class BackgroundTaskError : public fw::Error {
public:
    explicit BackgroundTaskError(std::exception_ptr inner);

    const std::exception_ptr& Inner() const noexcept { return inner_; }

private:
    static std::string Describe(const std::exception_ptr& inner);

    std::exception_ptr inner_;
};

}  // namespace game
