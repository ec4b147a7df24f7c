#pragma once

#include <exception>
#include <string>

#include "framework/base/Errors.h"

namespace fw {

// The audio system or its output device is unavailable. Carries the failure that caused it, if any.
class NoAudioHardwareError : public Error {
public:
    explicit NoAudioHardwareError(const std::string& message, std::exception_ptr cause = nullptr)
        : Error(message), cause_(std::move(cause)) {}
    const std::exception_ptr& Cause() const noexcept { return cause_; }

private:
    std::exception_ptr cause_;
};

// Every one of the 32 sounds that may play at once is playing, or no source is free.
class InstancePlayLimitError : public Error {
public:
    using Error::Error;
};

// A capture device cannot be opened or failed while capturing.
class NoCaptureDeviceError : public Error {
public:
    using Error::Error;
};

// The sound library could not be opened.
class AudioLibraryMissingError : public Error {
public:
    using Error::Error;
};

// Sample data or a wave file whose layout is broken or cannot be decoded.
class AudioFormatError : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

}  // namespace fw
