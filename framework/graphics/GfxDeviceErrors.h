#pragma once

#include <exception>
#include <string>

#include "framework/base/Errors.h"

namespace fw {

// Device errors: each takes no argument, a message, or a message and the error that caused it.
template <typename Tag>
class GfxDeviceErrorOf : public GeneralError {
public:
    GfxDeviceErrorOf() : GeneralError(Tag::DefaultMessage) {}
    explicit GfxDeviceErrorOf(const std::string& message) : GeneralError(message) {}
    GfxDeviceErrorOf(const std::string& message, std::exception_ptr inner)
        : GeneralError(message), inner_(std::move(inner)) {}

    const std::exception_ptr& Inner() const noexcept { return inner_; }

private:
    std::exception_ptr inner_;
};

struct GfxNoDeviceTag {
    static constexpr const char* DefaultMessage = "no graphics device could be created";
};
struct GfxDeviceATag {
    static constexpr const char* DefaultMessage = "the graphics device failed";
};
struct GfxDeviceBTag {
    static constexpr const char* DefaultMessage = "the graphics device is in an unusable state";
};

// GL gave no version text while the device was being created.
using GfxNoDeviceError = GfxDeviceErrorOf<GfxNoDeviceTag>;
// For callers that raise or catch device errors of their own.
using GfxDeviceErrorA = GfxDeviceErrorOf<GfxDeviceATag>;
using GfxDeviceErrorB = GfxDeviceErrorOf<GfxDeviceBTag>;

}  // namespace fw
