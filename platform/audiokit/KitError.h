#pragma once

#include <stdexcept>
#include <string>

#include "platform/audiokit/AudioKitResult.h"

namespace platform::audiokit {

// A failure inside the kit: the result code the exported function answers, and a text for the log.
class KitError : public std::runtime_error {
public:
    KitError(AudioKitResult result, const std::string& message) : std::runtime_error(message), result_(result) {}
    AudioKitResult Result() const noexcept { return result_; }

private:
    AudioKitResult result_;
};

}  // namespace platform::audiokit
