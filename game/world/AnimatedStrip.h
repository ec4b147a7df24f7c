#pragma once

#include <cstdint>

#include "framework/math/Vec2f.h"
#include "game/core/FrameStrip.h"

namespace game {

// A strip of the player's sheet played as an animation: its frames on texture textureIndex of atlas
// set 3, the draw origin and the time each frame shows.
struct AnimatedStrip {
    FrameStrip frames;
    std::int32_t textureIndex = 0;
    fw::Vec2f origin;
    float frameTime = 0.0f;

    std::int32_t FrameCount() const noexcept { return static_cast<std::int32_t>(frames.size()); }
};

}  // namespace game
