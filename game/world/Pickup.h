#pragma once

#include <cstdint>

#include "framework/math/Vec2f.h"
#include "game/core/FrameStrip.h"

namespace fw {
class QuadBatch;
}

namespace game {

// A currency pickup: it bursts out along its launch vector with an eased flight, then homes in on the
// player and is collected within 10 units. Kind 0 is small change that is collected where its launch
// ends. Made once with its ring; Activate starts it again.
class Pickup {
public:
    static constexpr std::int32_t KindCount = 5;
    static constexpr float FrameInterval = 0.1f;
    static constexpr float HomingAcceleration = 800.0f;
    static constexpr float HomingTopSpeed = 400.0f;
    static constexpr float CollectDistanceSquared = 100.0f;
    static constexpr std::int32_t CollectSound = 176;
    static constexpr std::int32_t LargeCollectSound = 179;
    static constexpr std::int32_t LargeCollectEffect = 42;

    // kind must be 0-4 (the ring checks it). Draws two numbers from the random source.
    void Activate(std::int32_t kind, fw::Vec2f position, fw::Vec2f launch);
    // True when the pickup has been collected (the caller credits it).
    bool Update(float dt, fw::Vec2f target);
    // Settles the trail offset to whole units as it draws.
    void Draw(fw::QuadBatch& batch, fw::Vec2f offset);
    // The currency the pickup is worth.
    std::int32_t Value() const noexcept;

    std::int32_t Kind() const noexcept { return kind_; }
    fw::Vec2f Position() const noexcept { return position_; }
    fw::Vec2f LaunchOrigin() const noexcept { return launchOrigin_; }
    fw::Vec2f LaunchVector() const noexcept { return launchVector_; }
    std::int32_t Frame() const noexcept { return frame_; }
    float LaunchTime() const noexcept { return launchTime_; }
    float LaunchDuration() const noexcept { return launchDuration_; }
    float LaunchDistance() const noexcept { return launchDistance_; }
    float HomingSpeed() const noexcept { return homingSpeed_; }
    fw::Vec2f TrailOffset() const noexcept { return trailOffset_; }
    bool IsLaunching() const noexcept { return launchTime_ < launchDuration_; }

private:
    std::int32_t FrameCount() const noexcept { return frames_ == nullptr ? 0 : static_cast<std::int32_t>(frames_->size()); }
    bool StepFrameClock(float dt) noexcept;
    void OnCollected() const;

    const FrameStrip* frames_ = nullptr;
    fw::Vec2f position_;
    fw::Vec2f launchOrigin_;
    fw::Vec2f launchVector_;
    std::int32_t kind_ = 0;
    std::int32_t frame_ = 0;
    float launchTime_ = 0.0f;
    float launchDuration_ = 0.0f;
    float launchDistance_ = 0.0f;
    float homingSpeed_ = 0.0f;
    float frameTimer_ = 0.0f;
    fw::Vec2f trailOffset_;
};

}  // namespace game
