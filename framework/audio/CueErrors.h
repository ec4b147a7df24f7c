#pragma once

#include "framework/base/Errors.h"

namespace fw {

// A cue-engine file (settings, wave bank or sound bank) whose bytes do not describe a valid file:
// a wrong signature, a count or index outside its table, a length past the end of the file.
class CueFormatError : public Error {
public:
    using Error::Error;
};

// A variable name that the engine or the cue does not have, or one that is not public.
class InvalidVariableNameError : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

}  // namespace fw
