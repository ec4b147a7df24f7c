#pragma once

#include <exception>
#include <string>

#include "framework/base/Errors.h"

namespace fw {

// A bundle file that could not be opened; the cause, when present, is the failure underneath.
class FileNotFoundError : public Error {
public:
    explicit FileNotFoundError(const std::string& message, std::exception_ptr cause = nullptr)
        : Error(message), cause_(std::move(cause)) {}

    const std::exception_ptr& Cause() const noexcept { return cause_; }

private:
    std::exception_ptr cause_;
};

}  // namespace fw
