#pragma once

#include <cstdint>

#include "framework/math/Vec2f.h"

namespace game {

// One circular hit area of an actor, in world units, with where it stood in the previous frame (the
// projectile tests sweep between the two). Only circles with disabled code 0 and the active flag
// set take part.
struct HitCircle {
    float radius = 0.0f;
    std::int32_t disabledCode = 0;
    bool active = true;
    fw::Vec2f centre;
    fw::Vec2f previousCentre;

    bool IsUsable() const noexcept { return disabledCode == 0 && active; }
};

}  // namespace game
