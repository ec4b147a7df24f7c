#pragma once

#include <exception>
#include <string>

#include "framework/base/Errors.h"

namespace fw {

// Every failure that the content pipeline detects itself. Errors of the streams and primitive reads
// below it (end of data, file not found) pass through as their own kinds, or travel as the cause.
class ContentLoadError : public Error {
public:
    ContentLoadError() : Error("the asset could not be loaded") {}
    explicit ContentLoadError(const std::string& message) : Error(message) {}
    ContentLoadError(const std::string& message, std::exception_ptr cause) : Error(message), cause_(std::move(cause)) {}

    const std::exception_ptr& Cause() const noexcept { return cause_; }

private:
    std::exception_ptr cause_;
};

}  // namespace fw
