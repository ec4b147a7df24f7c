#pragma once

#include <cmath>
#include <span>

#include "framework/math/Vec2f.h"
#include "game/data/RoomActor.h"
#include "game/world/CollisionBox.h"
#include "game/world/HitCircle.h"
#include "game/world/Player.h"
#include "game/world/Projectile.h"

namespace game::projectilegeometry {

// Something a shot can hit, with where it stood in the previous frame: a hit circle, or a box (the
// player's hitbox, an actor's hurt box) placed at its owner's position.
struct ShotTarget {
    fw::Vec2f centre;
    fw::Vec2f previousCentre;
    float radius = 0.0f;
    bool hasBox = false;
    CollisionBox box;
};

inline ShotTarget CircleTarget(const HitCircle& circle) {
    return {circle.centre, circle.previousCentre, circle.radius, false, {}};
}

inline ShotTarget BoxTarget(const CollisionBox& relative, fw::Vec2f position, fw::Vec2f previousPosition) {
    const CollisionBox placed(relative.x + position.X, relative.y + position.Y, relative.width, relative.height);
    return {position, previousPosition, relative.radius, true, placed};
}

inline ShotTarget PlayerTarget(const Player& player) {
    return BoxTarget(player.GetHitbox(), player.GetPosition(), player.GetPreviousPosition());
}

// The circle (point, r) meets the target.
inline bool Overlaps(const ShotTarget& target, fw::Vec2f point, float r) {
    if (target.hasBox) {
        return target.box.IntersectsCircle(point.X, point.Y, r);
    }
    return CollisionBox::CirclesOverlap(point.X, point.Y, r, target.centre.X, target.centre.Y, target.radius);
}

// A ray or beam (this frame's segment and the previous frame's) touches the target; point is where.
inline bool BeamTouches(const Projectile& shot, const ShotTarget& target, fw::Vec2f& point) {
    const float r = shot.CollisionRadius();
    fw::Vec2f foot;
    const bool found = CollisionBox::ProjectOntoSegment(foot, shot.position,
                                                        shot.position + shot.direction * shot.beamLength, target.centre);
    if (found && Overlaps(target, foot, r)) {
        point = foot;
        return true;
    }
    fw::Vec2f previousFoot;
    const bool previousFound = CollisionBox::ProjectOntoSegment(
        previousFoot, shot.previousPosition, shot.previousPosition + shot.previousDirection * shot.beamLength,
        target.previousCentre);
    fw::Vec2f contact;
    if (found && previousFound &&
        CollisionBox::SweptCirclesHit(contact, foot, previousFoot, r, target.centre, target.previousCentre,
                                      target.radius)) {
        point = contact;
        return true;
    }
    return false;
}

// A moving shot meets the target by overlap, or by the swept test between the two motions, which
// moves the shot to the contact point.
inline bool MovingTouches(Projectile& shot, const ShotTarget& target) {
    const float r = shot.CollisionRadius();
    if (Overlaps(target, shot.position, r)) {
        return true;
    }
    fw::Vec2f contact;
    if (CollisionBox::SweptCirclesHit(contact, shot.position, shot.previousPosition, r, target.centre,
                                      target.previousCentre, target.radius)) {
        shot.position = contact;
        return true;
    }
    return false;
}

// Calls visit(target) for each target of the actor (its usable hit circles, else its hurt box) until
// it answers true; answers whether one did.
template <typename Visit>
bool ForEachTarget(const RoomActor& actor, Visit&& visit) {
    const std::span<const HitCircle> circles = actor.GetSightPoints();
    if (!circles.empty()) {
        for (const HitCircle& circle : circles) {
            if (circle.IsUsable() && visit(CircleTarget(circle))) {
                return true;
            }
        }
        return false;
    }
    return visit(BoxTarget(actor.GetHurtBox(), actor.GetPosition(), actor.GetPreviousPosition()));
}

inline bool IsFinite(fw::Vec2f v) noexcept { return std::isfinite(v.X) && std::isfinite(v.Y); }

}  // namespace game::projectilegeometry
