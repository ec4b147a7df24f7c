#include "framework/resources/DisplayAdapter.h"

#include <atomic>
#include <string>

#include "framework/base/Errors.h"

namespace fw {
namespace {

std::atomic<std::int32_t> referenceDeviceFlag{0};

}  // namespace

std::shared_ptr<DisplayAdapter> DisplayAdapter::GetDefault() {
    static const std::shared_ptr<DisplayAdapter> adapter = std::make_shared<DisplayAdapter>();
    return adapter;
}

bool DisplayAdapter::SupportsProfile(std::int32_t profile) const {
    if (profile == 0 || profile == 1 || referenceDeviceFlag.load() == 1) {
        return true;
    }
    throw InvalidOperationError("the display adapter does not support graphics profile " + std::to_string(profile));
}

std::int32_t DisplayAdapter::ReferenceDeviceFlag() { return referenceDeviceFlag.load(); }

void DisplayAdapter::SetReferenceDeviceFlag(std::int32_t flag) { referenceDeviceFlag.store(flag); }

}  // namespace fw
