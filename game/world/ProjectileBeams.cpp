/*
 * Resolves shots against the room and keeps chains of beam segments up to date. A moving shot is
 * tested along the path it covered this frame, and a contact either spends a bounce or ends it. A
 * ray or beam is measured to the nearest wall, shortened by what it strikes, and then continued
 * from its far end by a linked segment. The segments are pool projectiles with their own
 * linkDepth, which limits the chain. Cutting or ending a beam must release the segments after it,
 * since they start from an end that has moved.
 */
#include <algorithm>
#include <cmath>

#include "framework/base/FloatConvert.h"
#include "game/data/ManagerS2.h"
#include "game/floors/Room.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/MathUtil.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SoundManager.h"
#include "game/world/CollisionBox.h"
#include "game/world/EffectPool.h"
#include "game/world/Projectile.h"
#include "game/world/ProjectileGeometry.h"
#include "game/world/ProjectileManager.h"
#include "game/world/ProjectileTemplate.h"

namespace game {

namespace {

constexpr std::int32_t ShotContactKind = 3;
constexpr std::int32_t BeamContactKind = 4;
constexpr std::int32_t ProjectileLayer = 3;
// Samples of one frame's path: at a unit apart they cover more than a room's diagonal. A faster
// path (broken data) is sampled more coarsely instead of without end.
constexpr std::int64_t MaxPathSamples = 1024;
// Probes along one beam: one per unit of the longest beam.
constexpr std::int64_t MaxBeamProbes = 672;

// Short or zero lengths still count as 1, so the caller can divide by the result.
std::int64_t CappedCount(float value, std::int64_t cap) {
    return std::clamp<std::int64_t>(fw::TruncateToInt32(value), 1, cap);
}

bool IsWrapLevel() {
    const std::int32_t level = PlayerProfile::Instance().GameMode;
    return level == 6 || level == 7;
}

}  // namespace

// True means the shot met the room with no bounce left; false means it flies on, perhaps after
// bouncing.
bool Projectile::CollideMoving(Room& room, float /*s*/) {
    const fw::Vec2f path = position - previousPosition;
    const float d = path.Length();
    const float r = CollisionRadius();
    // A move shorter than the radius leaves no gap between the start and end circles, so one test
    // at the end is enough.
    if (d < 8.0f && d < r) {
        const std::int32_t axis = CollisionBox::CircleHitsRoom(room, ShotContactKind, -1, position, previousPosition, r,
                                                               direction, stats.damage);
        if (axis == 0) {
            return false;
        }
        if (Bounce(&room, axis, position, r)) {
            return true;
        }
        // Returns the shot to where the frame began, so the next move does not start inside the
        // wall.
        position = previousPosition;
        return false;
    }
    // Samples lie at most one unit apart below the cap: a path of 12.3 gives 13 steps of about
    // 0.95. The lower bound of 1 avoids dividing by zero when the shot has not moved.
    const std::int64_t n = std::clamp<std::int64_t>(fw::TruncateToInt32(std::ceil(d)), 1, MaxPathSamples);
    const fw::Vec2f step = path / static_cast<float>(n);
    for (std::int64_t k = 1; k <= n; ++k) {
        // The last sample is position itself, so rounding in step cannot miss the true end.
        const fw::Vec2f sample = k == n ? position : previousPosition + step * static_cast<float>(k);
        const std::int32_t axis =
            CollisionBox::CircleHitsRoom(room, ShotContactKind, -1, sample, previousPosition, r, direction, stats.damage);
        if (axis == 0) {
            continue;
        }
        if (stats.bounces < 1) {
            // Leaves the shot at the contact, not at the far end of a path that may lie beyond the
            // wall.
            position = sample;
            return true;
        }
        // Backs off one step from the contact and gives up the rest of the path. Bounce still gets
        // the contact sample, so doors are struck where the shot touched.
        position = sample - step;
        return Bounce(&room, axis, sample, r);
    }
    return false;
}

// Returns true, changing nothing, when no bounce is left. With bounces at 2, two contacts are
// mirrored and the third ends the shot.
bool Projectile::Bounce(Room* room, std::int32_t axis, fw::Vec2f contact, float r) {
    if (stats.bounces < 1) {
        return true;
    }
    --stats.bounces;
    SoundManager::Instance().Play(stats.bounceSound);
    if (room != nullptr) {
        room->HitDoors(ShotContactKind, contact.X, contact.Y, r, stats.damage);
    }
    if (axis == 1) {
        direction.X = -direction.X;
        velocity.X = -velocity.X;
    } else {
        direction.Y = -direction.Y;
        // Only the vertical speed loses strength: with a restitution of 0.5, a y velocity of 100
        // becomes -50, while a mirrored x keeps its full speed.
        velocity.Y = -velocity.Y * stats.bounceRestitution;
    }
    if (stats.bounceJitter != 0.0f) {
        // Kept for its signs. If jitter turns a y of 0.05 into -0.05, it is flipped back, so a
        // shallow bounce cannot head into the other side.
        const fw::Vec2f mirrored = direction;
        const float a = RandomSource::Instance().NextFloat() * stats.bounceJitter - 0.5f * stats.bounceJitter;
        direction = GeometryHelpers::RotateVector(direction, a);
        velocity = GeometryHelpers::RotateVector(velocity, a);
        // The jitter never undoes the reflection.
        if (direction.X * mirrored.X < 0.0f) {
            direction.X = -direction.X;
        }
        if (direction.Y * mirrored.Y < 0.0f) {
            direction.Y = -direction.Y;
        }
    }
    FaceDirection();
    if (stats.bounceEffect >= 0) {
        EffectsManager::Instance().Layer(ProjectileLayer).Spawn(stats.bounceEffect, position,
                                                                MathUtil::Atan2(direction.Y, direction.X), 0.0f, 0,
                                                                reflected, 0);
    }
    return false;
}

void Projectile::UpdateRay(Room* room, const Player* player, std::int32_t poolKind, bool firstUpdate) {
    if (rayTimer <= 0.0f) {
        return;
    }
    // A beam measures and strikes on every update; a ray does so on its first and then keeps the
    // length it found.
    const bool acting = stats.mode == ProjectileStats::Beam || firstUpdate;
    const float r = CollisionRadius();
    if (acting && room != nullptr) {
        const RayHit hit =
            CollisionBox::RaycastTiles(room->TileGrid(), position, position + direction * RayReach, true, false);
        // A ray that meets nothing reaches its full length.
        beamLength = hit.distance >= 0.0f ? hit.distance : RayReach;
        beamHitAxis = hit.side;
    }
    bool stopped = false;
    // Shortens the beam to the point and frees the segments behind it. Setting stopped skips the
    // far-end step, which would otherwise continue the beam past its target.
    const auto cutAt = [&](fw::Vec2f point) {
        beamLength = fw::Vec2f::Distance(position, point);
        beamHitAxis = 0;
        if (Projectile* next = link.Get()) {
            next->ReleaseChain();
        }
        link.Reset();
        stopped = true;
    };
    // 2. Actors cut the player's beams.
    const ManagerS2& actors = ManagerS2::Instance();
    if (poolKind == 0 && acting && actors.ActorCount() > 0) {
        PlayerProfile& profile = PlayerProfile::Instance();
        // By index: a deflection spawns, and a spawn may release actors into the list.
        for (std::int32_t k = 0; k < actors.ActorCount(); ++k) {
            const std::shared_ptr<RoomActor> actor = actors.ActorAt(k);
            if (actor == nullptr || !actor->IsAlive() || !actor->CanBeStruck()) {
                continue;
            }
            fw::Vec2f point;
            if (!projectilegeometry::ForEachTarget(*actor, [&](const projectilegeometry::ShotTarget& target) {
                    return projectilegeometry::BeamTouches(*this, target, point);
                })) {
                continue;
            }
            float chance = actor->DeflectChance();
            if (profile.HasSlotItem(6)) {
                chance *= profile.ComputeKindFactorA();
            }
            // Deflection is rolled on the first update alone, so a lasting beam does not get a new
            // chance each frame. The chance must be above zero because a random value of 0 would
            // pass the last test.
            if (!reflected && chance > 0.0f && firstUpdate && RandomSource::Instance().NextFloat() <= chance) {
                Deflect(actor, poolKind, point);
                // Keeps the far-end step from redirecting the segment that the deflection has just
                // linked.
                stopped = true;
                continue;
            }
            if (!stats.passThrough) {
                // The loop goes on after a cut, so later actors are tested against the shortened
                // beam.
                cutAt(point);
            }
        }
    }
    // 3. The player cuts the enemies' beams.
    if (poolKind == 1 && player != nullptr && !stats.passThrough && acting) {
        fw::Vec2f point;
        if (projectilegeometry::BeamTouches(*this, projectilegeometry::PlayerTarget(*player), point)) {
            cutAt(point);
        }
    }
    // 4. The far end.
    const fw::Vec2f end = position + direction * beamLength;
    if (!stopped && room != nullptr) {
        const std::int32_t contact =
            CollisionBox::CircleHitsRoom(*room, BeamContactKind, -1, end, fw::Vec2f::Zero, r, direction, stats.damage);
        if (contact != 0) {
            // The first segment has depth 0, so with bounces at 2 the segments at depths 0 and 1
            // may continue and depth 2 is the last.
            if (linkDepth >= stats.bounces) {
                if (Projectile* next = link.Get()) {
                    next->ReleaseChain();
                }
                link.Reset();
            } else {
                ContinueBeam(poolKind, beamHitAxis, end, fw::Vec2f::Zero);
            }
        } else if (stats.mode == ProjectileStats::Beam || firstUpdate) {
            // With axis 0 and no new direction, ContinueBeam goes on only in wrap levels.
            ContinueBeam(poolKind, 0, end, fw::Vec2f::Zero);
        }
    }
    // 5. A ray's impact.
    if (stats.mode == ProjectileStats::Ray && firstUpdate && stats.impactEffect >= 0 && beamLength > 0.0f) {
        EffectsManager::Instance().Layer(ProjectileLayer).Spawn(stats.impactEffect, end, stats.angle, 0.0f, 0,
                                                                reflected, 0);
    }
}

// Touches the room from start to end, both included, passing 0 as damage and ignoring the results.
// A length of 100 with radius 8 gives 12 gaps of about 8.33 and 13 probes.
void Projectile::ProbeBeam(Room& room) {
    const float r = CollisionRadius();
    // Templates with a zero radius or scale are refused at load; growth may still shrink one to 0.
    const std::int64_t n = CappedCount(beamLength / r, MaxBeamProbes);
    const float spacing = beamLength / static_cast<float>(n);
    for (std::int64_t l = 0; l <= n; ++l) {
        CollisionBox::CircleHitsRoom(room, BeamContactKind, -1, position + direction * (spacing * static_cast<float>(l)),
                                     fw::Vec2f::Zero, r, direction, 0.0f);
    }
}

// Picks the next segment's start and heading in one of three ways: wrapped to the opposite edge,
// turned to newDirection, or mirrored at a wall. Wrapping is checked first, so in wrap levels an
// axis of 0 ignores newDirection.
void Projectile::ContinueBeam(std::int32_t poolKind, std::int32_t hitAxis, fw::Vec2f point, fw::Vec2f newDirection) {
    Projectile* next = link.Get();
    if (next != nullptr) {
        next->deflector = deflector;
    }
    fw::Vec2f start;
    fw::Vec2f heading;
    if (hitAxis == 0 && IsWrapLevel()) {
        if (linkDepth > 1) {
            return;
        }
        start = point;
        // Each coordinate wraps by itself, so a corner wraps both: (3, 100) becomes (336, 100) and
        // (3, 5) becomes (336, 240).
        if (point.X < 8.0f) {
            start.X = 336.0f;
        } else if (point.X > 328.0f) {
            start.X = 0.0f;
        }
        if (point.Y < 8.0f) {
            start.Y = 240.0f;
        } else if (point.Y > 232.0f) {
            start.Y = 0.0f;
        }
        heading = direction;
    } else if (hitAxis == 0) {
        if (linkDepth >= 2 || newDirection == fw::Vec2f::Zero) {
            return;
        }
        start = point + newDirection * stats.radius;
        heading = newDirection;
    } else {
        if (linkDepth >= stats.bounces) {
            return;
        }
        heading = direction;
        if (hitAxis == 1) {
            heading.X = -heading.X;
        } else {
            heading.Y = -heading.Y;
        }
        // Starts one radius off the wall along the mirrored heading. With axis 1, a heading of
        // (0.6, 0.8) and radius 4, the start is the point moved by (-2.4, 3.2).
        start = point + heading * stats.radius;
    }
    if (next != nullptr) {
        // An existing segment is moved instead of respawned, so a beam updated every frame does
        // not fill the pool.
        next->SetPositionAndDirection(start, heading);
        return;
    }
    if (projectileTemplate == nullptr) {
        return;
    }
    const ProjectileHandle spawned = ProjectileManager::Instance().PoolOfKind(poolKind).Spawn(
        *projectileTemplate, owner, start, heading, reflected, volleyId, 0, LaunchNormal, false);
    if (Projectile* segment = spawned.Get()) {
        // Spawn takes no depth, so it is set here; without it the limits above would not hold for
        // the new segment.
        segment->linkDepth = linkDepth + 1;
        link = spawned;
    }
}

void Projectile::SetPositionAndDirection(fw::Vec2f newPosition, fw::Vec2f newDirection) {
    position = newPosition;
    // The turn is applied to the heading passed in, not to the current direction, so repeated
    // calls do not add it up.
    direction = beamTurn != 0.0f ? GeometryHelpers::RotateVector(newDirection, beamTurn) : newDirection;
    stats.angle = MathUtil::Atan2(direction.Y, direction.X);
}

// Switches this segment and those after it to ray mode and unlinks them, so they no longer follow
// the beam.
void Projectile::ReleaseChain() {
    // Walked, not recursed: a chain is as long as its ring allows.
    Projectile* segment = this;
    for (std::int32_t n = 0; segment != nullptr && n <= 2 * ProjectilePool::Capacity; ++n) {
        segment->stats.mode = ProjectileStats::Ray;
        // Must be read before the link is cleared. A handle to a recycled segment reads empty and
        // ends the walk.
        Projectile* next = segment->link.Get();
        segment->link.Reset();
        segment = next;
    }
}

}  // namespace game
