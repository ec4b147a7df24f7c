/*
 * Turns 64-bit finger ids into the 32-bit native ids of the touch panel and forwards each press,
 * move and lift to TouchInputFacade as a non-mouse event.
 */
#include "framework/host/TouchFeed.h"

#include "framework/host/TouchInputFacade.h"

namespace fw {
namespace {

// The detour through unsigned types drops the upper 32 bits: 0x100000005 becomes 5, the same id as
// finger 5.
std::int32_t NativeId(std::int64_t fingerId) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(fingerId)));
}

}  // namespace

void TouchFeed::FingerDown(std::int64_t fingerId, float x, float y) {
    TouchInputFacade::AddEvent(NativeId(fingerId), TouchPointState::Pressed, Vec2f(x, y), false);
}

void TouchFeed::FingerMotion(std::int64_t fingerId, float x, float y) {
    TouchInputFacade::AddEvent(NativeId(fingerId), TouchPointState::Moved, Vec2f(x, y), false);
}

void TouchFeed::FingerUp(std::int64_t fingerId, float x, float y) {
    TouchInputFacade::AddEvent(NativeId(fingerId), TouchPointState::Released, Vec2f(x, y), false);
}

}  // namespace fw
