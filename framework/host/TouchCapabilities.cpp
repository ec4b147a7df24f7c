#include "framework/host/TouchCapabilities.h"

namespace fw {
namespace {

// The interface idiom of this device; 0 would be the phone idiom.
constexpr std::int32_t DeviceIdiom = 1;

}  // namespace

void TouchCapabilities::Initialize() noexcept {
    if (Initialised) {
        return;
    }
    Initialised = true;
    PressureAvailable = false;
    Connected = true;
    MaxTouchCount = DeviceIdiom == 0 ? 5 : 11;
}

}  // namespace fw
