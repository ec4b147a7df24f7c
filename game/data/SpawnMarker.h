#pragma once

#include <cstdint>
#include <memory>

#include "framework/math/Vec2f.h"
#include "game/services/FmodEventInstanceHandle.h"

namespace fw {
class QuadBatch;
}

namespace game {

class RoomActor;

// Telegraphs an actor before it enters the fight: a looping mark at the actor's position while the
// delay runs (longer the closer the actor enters to the reference point), then the appearance, which
// hands the actor over on its eighth frame and plays on to frame 13. The actor manager pools 30.
class SpawnMarker {
public:
    // Frames of the appearance; the actor is handed over when the appearance reaches ReleaseFrame.
    static constexpr std::int32_t ReleaseFrame = 8;
    static constexpr std::int32_t EndFrame = 13;
    static constexpr float FrameTime = 0.08f;
    // Actors entering within this distance of the reference point are telegraphed for up to a second.
    static constexpr float NearDistanceSquared = 18063.36f;
    static constexpr float ShortestDelay = 0.0001f;
    static constexpr std::int32_t TelegraphSound = 263;
    static constexpr std::int32_t AppearSound = 264;
    static constexpr std::int32_t ReleaseSound = 265;

    // Starts the marker for the actor (none: the marker only forgets its sound handle).
    void Start(std::shared_ptr<RoomActor> actor, fw::Vec2f referencePoint);
    // Ends the marker at once; an actor it still holds leaves its room's fight.
    void Cancel();
    // Answers the actor once, on the step the appearance reaches ReleaseFrame; none otherwise.
    std::shared_ptr<RoomActor> Update(float dt);
    bool IsActive() const noexcept { return delay > 0.0f || frame < EndFrame; }
    void StopSound();
    // Forgets a sound handle the kit no longer knows.
    void ValidateSound();
    void Draw(fw::QuadBatch& batch, fw::Vec2f offset) const;

    fw::Vec2f Position() const noexcept { return position; }
    float Delay() const noexcept { return delay; }
    std::int32_t Frame() const noexcept { return frame; }
    const std::shared_ptr<RoomActor>& Actor() const noexcept { return actor; }
    const FmodEventInstanceHandle& Sound() const noexcept { return sound; }

private:
    std::shared_ptr<RoomActor> actor;
    fw::Vec2f position;
    float delay = 1.0f;
    float frameClock = 0.0f;
    std::int32_t frame = 0;
    FmodEventInstanceHandle sound;
};

}  // namespace game
