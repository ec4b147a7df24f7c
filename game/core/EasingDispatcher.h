#pragma once

#include <cstdint>

namespace game {

// Chooses an easing curve by two small integers, so that data and code can store a curve as a pair.
class EasingDispatcher {
public:
    enum Family : std::int32_t {
        Linear = 1,
        Back = 2,
        Bounce = 3,
        Circ = 4,
        Cubic = 5,
        Elastic = 6,
        Expo = 7,
        Quad = 8,
        Quart = 9,
        Quint = 10,
        Sine = 11,
    };
    enum Direction : std::int32_t { In = 0, Out = 1, InOut = 2 };

    // The curve's value; b for a family outside 1..11 or a direction outside 0..2.
    static float Ease(std::int32_t family, std::int32_t direction, float t, float b, float c, float d);
};

}  // namespace game
