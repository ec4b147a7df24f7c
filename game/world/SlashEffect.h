#pragma once

#include <cstdint>

#include "framework/math/Vec2f.h"
#include "game/world/AnimatedStrip.h"
#include "game/world/CompanionRing.h"

namespace fw {
class QuadBatch;
}

namespace game {

// The swing of one of the player's attacks: its strip played once, turned to the attack's angle and
// mirrored vertically when it points backwards.
class SlashEffect {
public:
    static constexpr float MirrorAngle = 1.57f;

    void Init(const AnimatedStrip& strip, float angle);
    // True once the strip has played through.
    bool Update(float dt);
    void Draw(fw::QuadBatch& batch, fw::Vec2f at) const;

    float Angle() const noexcept { return angle_; }
    std::int32_t Frame() const noexcept { return frame_; }
    // 2 mirrored vertically, 0 not.
    std::int32_t Mirror() const noexcept { return mirror_; }

private:
    AnimatedStrip strip_;
    float angle_ = 0.0f;
    float frameClock_ = 0.0f;
    std::int32_t frame_ = 0;
    std::int32_t mirror_ = 0;
};

// The player's ten slashes, drawn at the player.
class SlashPool {
public:
    void Add(const AnimatedStrip& strip, float angle);
    void Update(float dt);
    void Draw(fw::QuadBatch& batch, fw::Vec2f anchor, fw::Vec2f camera) const;
    std::int32_t Count() const noexcept { return ring_.Count(); }
    void Clear() noexcept { ring_.Clear(); }
    const SlashEffect& At(std::int32_t i) const { return ring_.At(i); }

private:
    CompanionRing<SlashEffect> ring_;
};

}  // namespace game
