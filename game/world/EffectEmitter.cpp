/*
 * Runs a clock that releases bursts of effects into layer 1 of the shared effect layers and asks
 * for one shake per burst. The caller drives it through Update, which first asks AnchorPoint for
 * the place: a living actor wins over the tree node, and the node over the caller's fallback.
 */
#include "game/world/EffectEmitter.h"

#include <numbers>
#include <utility>

#include "game/data/RoomActor.h"
#include "game/data/TemplateTreeNode.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/RandomSource.h"
#include "game/services/SmallSingletonD.h"
#include "game/world/EffectPool.h"

namespace game {

EffectEmitter::EffectEmitter(std::int32_t effectType, float everySeconds, std::int32_t perBurst, fw::Vec2f at,
                             float spread, float direction, fw::Vec2f shakeAt, std::int32_t strengthA,
                             std::int32_t strengthB, const void* holder)
    : owner(holder),
      type(effectType),
      interval(everySeconds),
      count(perBurst),
      offset(at),
      radius(spread),
      angle(direction),
      shakePosition(shakeAt),
      shakeStrengthA(strengthA),
      shakeStrengthB(strengthB) {}

void EffectEmitter::SetAnchorActor(std::weak_ptr<const RoomActor> actor) {
    actorAnchor_ = std::move(actor);
}

void EffectEmitter::SetAnchorPart(const TemplateTreeNode* part) {
    partAnchor_ = part;
}

fw::Vec2f EffectEmitter::AnchorPoint(fw::Vec2f fallback) const {
    // The lock keeps the actor alive while it is read; once the actor is gone, the node or the
    // fallback takes over.
    if (const std::shared_ptr<const RoomActor> actor = actorAnchor_.lock()) {
        return actor->GetPosition() + GeometryHelpers::RotateVector(offset, actor->GetAngle());
    }
    if (partAnchor_ != nullptr) {
        return partAnchor_->WorldPosition + GeometryHelpers::RotateVector(offset, partAnchor_->WorldAngle);
    }
    return fallback;
}

void EffectEmitter::Update(float dt, bool active, fw::Vec2f fallback) {
    const fw::Vec2f point = AnchorPoint(fallback);
    if (!active) {
        emitTimer = interval;
        return;
    }
    emitTimer += dt;
    if (emitTimer < interval) {
        return;
    }
    // Subtracting keeps the overshoot: at interval 0.5, a preset clock plus a dt of 0.1 makes 0.6,
    // so a burst comes and 0.1 carries on. One call releases at most one burst, however large dt
    // is.
    emitTimer -= interval;
    EffectPool& layer = EffectsManager::Instance().Layer(1);
    for (std::int32_t n = 0; n < count; ++n) {
        fw::Vec2f at = point;
        // A nonzero radius puts the effect on the circle of that radius at a random angle, not
        // inside it.
        if (radius != 0.0f) {
            at = at + GeometryHelpers::RotateVector(
                          {radius, 0.0f}, RandomSource::Instance().NextFloat() * 2.0f * std::numbers::pi_v<float>);
        }
        layer.Spawn(type, at, angle, 0.0f, 0, false, 0);
    }
    SmallSingletonD::Instance().Trigger(shakeStrengthA, shakeStrengthB, 0, shakePosition, nullptr);
}

}  // namespace game
