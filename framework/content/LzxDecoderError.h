#pragma once

#include <string>

#include "framework/base/Errors.h"

namespace fw {

// Raised for a window size the decoder does not offer, and inside the decoder for a frame that is
// not valid LZX data (the frame decoder turns the latter into a failed frame).
class LzxDecoderError : public Error {
public:
    LzxDecoderError() : Error("invalid LZX data") {}
    explicit LzxDecoderError(const std::string& message) : Error(message) {}
};

}  // namespace fw
