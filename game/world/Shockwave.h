#pragma once

#include <cstdint>

#include "framework/math/Vec2f.h"
#include "game/world/AnimatedStrip.h"
#include "game/world/CompanionRing.h"

namespace fw {
class QuadBatch;
}

namespace game {

class Player;
class Room;

// A ground shockwave sent by a shockwave landing: it runs along the ground at 150 units per second,
// strikes what it passes, trails dust and ends against a wall, over an edge or after 40 units.
class Shockwave {
public:
    static constexpr float Speed = 150.0f;
    static constexpr float Reach = 40.0f;
    static constexpr float Radius = 10.0f;
    static constexpr float TrailInterval = 0.1f;
    static constexpr std::int32_t TrailEffect = 18;
    static constexpr std::int32_t StrikeKind = 5;

    // The program-wide strike id counter: one strike hits an object once. Next advances it by one,
    // skipping -1 when it wraps, and answers the new value.
    static std::int32_t NextStrikeId() noexcept;
    static std::int32_t CurrentStrikeId() noexcept;

    // direction 0 travels left, any other value right. Takes the current strike id.
    void Init(const AnimatedStrip& strip, std::int32_t direction, float x, float y);
    // True when the shockwave has ended (its last dust is spawned then).
    bool Update(float dt, Room& room, Player& player);
    void Draw(fw::QuadBatch& batch, fw::Vec2f camera) const;

    fw::Vec2f Position() const noexcept { return position_; }
    std::int32_t Direction() const noexcept { return direction_; }
    std::int32_t StrikeId() const noexcept { return strikeId_; }
    std::int32_t Frame() const noexcept { return frame_; }
    float StartX() const noexcept { return startX_; }

private:
    void SpawnDust() const;

    AnimatedStrip strip_;
    float frameClock_ = 0.0f;
    std::int32_t frame_ = 0;
    float effectClock_ = 0.0f;
    std::int32_t direction_ = 0;
    fw::Vec2f position_;
    std::int32_t strikeId_ = -1;
    float startX_ = 0.0f;
};

// The player's ten shockwaves.
class ShockwavePool {
public:
    void Add(const AnimatedStrip& strip, std::int32_t direction, float x, float y);
    void Update(float dt, Room& room, Player& player);
    void Draw(fw::QuadBatch& batch, fw::Vec2f camera) const;
    std::int32_t Count() const noexcept { return ring_.Count(); }
    void Clear() noexcept { ring_.Clear(); }
    const Shockwave& At(std::int32_t i) const { return ring_.At(i); }

private:
    CompanionRing<Shockwave> ring_;
};

}  // namespace game
