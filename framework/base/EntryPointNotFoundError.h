#pragma once

#include <string>

#include "framework/base/Errors.h"

namespace fw {

// A native library does not export a function that the caller cannot do without. The message is
// the symbol name.
class EntryPointNotFoundError : public Error {
public:
    explicit EntryPointNotFoundError(const std::string& symbol) : Error(symbol) {}
};

}  // namespace fw
