#pragma once

#include <cstdint>
#include <memory>

#include "framework/math/Vec2f.h"
#include "game/core/FrameStrip.h"

namespace fw {
class Texture2DObject;
}

namespace game {

// A strip of the player's sheet played as an animation: its frames on texture textureIndex of atlas
// set 3, the draw origin and the time each frame shows.
struct AnimatedStrip {
    static constexpr std::int32_t SheetSet = 3;

    FrameStrip frames;
    std::int32_t textureIndex = 0;
    fw::Vec2f origin;
    float frameTime = 0.0f;

    std::int32_t FrameCount() const noexcept { return static_cast<std::int32_t>(frames.size()); }
    // The frame's rectangle, or null past either end of the strip.
    const fw::IntRect* FrameAt(std::int32_t frame) const noexcept {
        return frame >= 0 && frame < FrameCount() ? &frames[static_cast<std::size_t>(frame)] : nullptr;
    }
    // The strip's texture, or null while it is not loaded.
    std::shared_ptr<fw::Texture2DObject> Texture() const;
};

}  // namespace game
