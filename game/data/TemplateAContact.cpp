// A knocked-back featured actor bumping into the other actors of the room, and the pickups it drops
// as it dies.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "framework/math/ScalarMath.h"
#include "game/data/ManagerS2.h"
#include "game/data/TemplateA.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/MathUtil.h"
#include "game/services/RandomSource.h"
#include "game/world/CollisionBox.h"
#include "game/world/EffectPool.h"
#include "game/world/PickupPool.h"

namespace game {

namespace {

constexpr std::int32_t ContactEffect = 59;
// The kind dropped for each special amount, and the small change every drop call ends with.
constexpr std::int32_t SpecialKind = 4;
constexpr std::int32_t ChangeKind = 0;
constexpr float ChangeLength = 0.75f;
constexpr std::int32_t SpecialAmount = 2147483647;
// A launch is turned by up to 80 degrees either side.
constexpr float LaunchSpread = 2.7925269f;
constexpr float LaunchHalfSpread = 1.3962635f;

// The components of v along n = (cos phi, sin phi) and t = (-sin phi, cos phi).
void SplitAlong(fw::Vec2f v, float phi, float& along, float& across) {
    const float length = v.Length();
    const float turn = MathUtil::Atan2(v.Y, v.X) - phi;
    along = length * MathUtil::Cos(turn);
    across = length * MathUtil::Sin(turn);
}

fw::Vec2f Join(float along, float across, float phi) {
    const float c = MathUtil::Cos(phi);
    const float s = MathUtil::Sin(phi);
    return fw::Vec2f(c, s) * along + fw::Vec2f(-s, c) * across;
}

// Another actor the push may reach: in the fight and not on its way out.
bool CanBePushed(const RoomActor& actor) { return actor.IsAlive() && !actor.IsDying() && !actor.IsFinished(); }

}  // namespace

void TemplateA::CollideWithActors() {
    const ManagerS2& manager = ManagerS2::Instance();
    for (std::int32_t i = 0; i < manager.ActorCount(); ++i) {
        // Held for the scan: the hits it hands out cannot let the actor go.
        const std::shared_ptr<RoomActor> other = manager.ActorAt(i);
        if (other == nullptr || other.get() == this || !CanBePushed(*other)) {
            continue;
        }
        const bool featured = other->IsFeatured();
        const std::span<SightPoint* const> otherPoints = other->GetSightPoints();
        for (const SightPoint* own : AllSightPoints) {
            if (own == nullptr || !own->Flag) {
                continue;
            }
            if (!featured) {
                const CollisionBox box = other->GetHurtBox();
                ResolveActorContact(*other, own->WorldPosition, own->PreviousWorldPosition, own->Radius,
                                    other->GetPosition() + box.Centre(), other->GetPreviousPosition() + box.Centre(),
                                    box.Radius());
                continue;
            }
            if (otherPoints.empty() || HitAnotherActor) {
                continue;
            }
            for (const SightPoint* point : otherPoints) {
                if (point != nullptr && point->Active &&
                    ResolveActorContact(*other, own->WorldPosition, own->PreviousWorldPosition, own->Radius,
                                        point->WorldPosition, point->PreviousWorldPosition, point->Radius)) {
                    break;
                }
            }
        }
    }
}

bool TemplateA::ResolveActorContact(RoomActor& other, fw::Vec2f ownPoint, fw::Vec2f ownPrevious, float ownRadius,
                                    fw::Vec2f otherPoint, fw::Vec2f otherPrevious, float otherRadius) {
    fw::Vec2f contact;
    if (!CollisionBox::SweptCirclesHit(contact, ownPoint, ownPrevious, ownRadius, otherPoint, otherPrevious,
                                       otherRadius)) {
        return false;
    }
    ExtendStunOnImpact();
    const fw::Vec2f own = NormalizedOrZero(ownPoint - ownPrevious);
    fw::Vec2f theirs = otherPoint - otherPrevious;
    if (theirs != fw::Vec2f::Zero) {
        theirs.Normalize();
    } else {
        theirs = GeometryHelpers::RotateVector(fw::Vec2f::UnitX, RandomSource::Instance().NextFloat() * fw::ScalarMath::TwoPi);
    }
    const fw::Vec2f between = otherPoint - ownPoint;
    const float phi = MathUtil::Atan2(between.Y, between.X);
    // Equal masses trade their motions along the line of centres and keep the rest.
    float ownAlong = 0.0f;
    float ownAcross = 0.0f;
    float theirAlong = 0.0f;
    float theirAcross = 0.0f;
    SplitAlong(own, phi, ownAlong, ownAcross);
    SplitAlong(theirs, phi, theirAlong, theirAcross);
    KnockbackDirection = NormalizedOrZero(Join(theirAlong, ownAcross, phi));
    const fw::Vec2f otherDirection = NormalizedOrZero(Join(ownAlong, theirAcross, phi));
    if (other.IsFeatured()) {
        HitAnotherActor = true;
    }
    const float strength = KnockbackDuration > 0.0f ? KnockbackTime / KnockbackDuration : 1.0f;
    other.HeavyHit(0, otherDirection, fw::Vec2f::Zero, strength);
    other.ExtendStunOnImpact();
    other.StartHitFlash();
    EffectsManager::Instance().Layer(1).Spawn(ContactEffect, contact, phi, 0.0f, 0, false, 0);
    KnockbackStartSpeed *= BounceFactor;
    StartHitFlash();
    return true;
}

void TemplateA::LaunchPickup(std::int32_t kind, fw::Vec2f launch, float length) {
    const float r = RandomSource::Instance().NextFloat();
    const fw::Vec2f vector = launch == fw::Vec2f::Zero
                                 ? GeometryHelpers::RotateVector(fw::Vec2f::UnitX * length, r * fw::ScalarMath::TwoPi)
                                 : GeometryHelpers::RotateVector(launch, r * LaunchSpread - LaunchHalfSpread);
    PickupPool::Instance().Ring().Spawn(kind, Offset, vector);
}

void TemplateA::DropPickups(std::int32_t amount, fw::Vec2f launch) {
    DropPickups(amount, launch, PickupPool::ValueTable());
}

void TemplateA::DropPickups(std::int32_t amount, fw::Vec2f launch, std::span<const std::int32_t> values) {
    std::int32_t n = amount;
    if (n <= 0) {
        n = DropAmount;
    }
    if (n >= 1) {
        // Greedy, highest worth first; a kind worth nothing (or less) never pays, and the loop ends when
        // no kind fits what is left.
        std::int32_t k = static_cast<std::int32_t>(values.size()) - 1;
        bool paidOut = true;
        while (DropAmount > 0) {
            while (k >= 0 && (values[static_cast<std::size_t>(k)] <= 0 || values[static_cast<std::size_t>(k)] > n)) {
                --k;
            }
            if (k < 0) {
                paidOut = false;
                break;
            }
            const std::int32_t worth = values[static_cast<std::size_t>(k)];
            LaunchPickup(k, launch, 1.0f);
            n -= worth;
            DropAmount -= worth;
            if (n < 1) {
                paidOut = false;
                break;
            }
        }
        if (paidOut && n == SpecialAmount) {
            LaunchPickup(SpecialKind, launch, 1.0f);
        }
    }
    const std::int32_t change = RandomSource::Instance().NextInRange(4, 8);
    for (std::int32_t i = 0; i < change; ++i) {
        LaunchPickup(ChangeKind, launch, ChangeLength);
    }
}

}  // namespace game
