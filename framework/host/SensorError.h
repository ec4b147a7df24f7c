#pragma once

#include <cstdint>
#include <string>

#include "framework/base/Errors.h"

namespace fw {

// A motion sensor refused an operation.
class SensorError : public Error {
public:
    explicit SensorError(const std::string& message, std::int32_t errorCode = 0)
        : Error(message), errorCode_(errorCode) {}
    std::int32_t ErrorCode() const noexcept { return errorCode_; }

private:
    std::int32_t errorCode_;
};

// The accelerometer's errors; it always reports code -1.
class AccelerometerError : public SensorError {
public:
    AccelerometerError(const std::string& message, std::int32_t errorCode) : SensorError(message, errorCode) {}
};

}  // namespace fw
