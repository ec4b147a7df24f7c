#pragma once

#include <cstdint>
#include <memory>

#include "framework/math/Vec2f.h"

namespace game {

class RoomActor;
class TemplateTreeNode;

// Spawns count effects of one type on the world layer every interval seconds while its owner keeps it
// active, at a point that follows an actor or one of its parts, and shakes the screen with each burst.
class EffectEmitter {
public:
    EffectEmitter(std::int32_t type, float interval, std::int32_t count, fw::Vec2f offset, float radius, float angle,
                  fw::Vec2f shakePosition, std::int32_t shakeStrengthA, std::int32_t shakeStrengthB,
                  const void* owner);

    // The actor whose position and angle place the emitter; weak, so a removed actor is not followed.
    void SetAnchorActor(std::weak_ptr<const RoomActor> actor);
    // The tree node that places the emitter when no actor does; it must outlive the emitter.
    void SetAnchorPart(const TemplateTreeNode* part);

    // While active the clock runs and each interval brings a burst at the anchor point (fallback
    // without an anchor); inactive, the clock is set to the interval so the first burst comes at once.
    void Update(float dt, bool active, fw::Vec2f fallback);

    // The point a burst starts from.
    fw::Vec2f AnchorPoint(fw::Vec2f fallback) const;

    const void* owner;
    std::int32_t type;
    float interval;
    std::int32_t count;
    fw::Vec2f offset;
    float radius;
    float angle;
    fw::Vec2f shakePosition;
    std::int32_t shakeStrengthA;
    std::int32_t shakeStrengthB;
    float emitTimer = 0.0f;

private:
    std::weak_ptr<const RoomActor> actorAnchor_;
    const TemplateTreeNode* partAnchor_ = nullptr;
};

}  // namespace game
