#pragma once

#include <cstdint>

namespace e2e {

// What a scripted player holds during one display refresh, independent of the device that carries
// it: each player maps these onto its keys, pad buttons or on-screen controls. Bits of a mask.
enum NavAction : std::uint32_t {
    NavNone = 0,
    NavLeft = 1u << 0,
    NavRight = 1u << 1,
    NavUp = 1u << 2,
    NavDown = 1u << 3,
    NavJump = 1u << 4,
    NavAttack = 1u << 5,
};

using NavActions = std::uint32_t;

constexpr bool Holds(NavActions actions, NavAction action) noexcept { return (actions & action) != 0; }

}  // namespace e2e
