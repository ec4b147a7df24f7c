#pragma once

#include <string>

#include "framework/base/Errors.h"

namespace fw {

// A GL function was called whose entry point the driver does not export: its slot was left empty
// at load time. Raised at the call instead of jumping through a null pointer; names the function.
class GlEntryPointMissingError : public InvalidOperationError {
public:
    explicit GlEntryPointMissingError(const std::string& entryPoint)
        : InvalidOperationError("the GL entry point " + entryPoint + " is not available from this driver"),
          entryPoint_(entryPoint) {}

    const std::string& EntryPoint() const noexcept { return entryPoint_; }

private:
    std::string entryPoint_;
};

}  // namespace fw
