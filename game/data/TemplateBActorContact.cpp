// A hard-pushed regular actor bumping into the other actors of the room: the two exchange their motion
// along the line between them like equal masses, and the other actor takes the push as a heavy hit.
#include <memory>

#include "framework/math/ScalarMath.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ManagerS2.h"
#include "game/data/SightPoint.h"
#include "game/data/TemplateB.h"
#include "game/services/MathUtil.h"
#include "game/services/RandomSource.h"
#include "game/world/EffectPool.h"

namespace game {
namespace {

constexpr std::int32_t BumpEffect = 59;
// The heavy-hit answer for a hit that stunned the actor.
constexpr std::int32_t StunningHit = 3;

fw::Vec2f Along(fw::Vec2f v, fw::Vec2f axis) { return axis * fw::Vec2f::Dot(v, axis); }

}  // namespace

void TemplateB::CollideWithActors() {
    const fw::Vec2f hurtCentre = HurtBox.Centre();
    const fw::Vec2f centre = Position + hurtCentre;
    const fw::Vec2f previousCentre = PreviousPosition + hurtCentre;
    const float radius = HurtBox.radius;
    const ManagerS2& manager = ManagerS2::Instance();
    for (std::int32_t i = 0; i < manager.ActorCount(); ++i) {
        // Held for the loop's body: the bump may end the other actor's life in the room.
        const std::shared_ptr<RoomActor> other = manager.ActorAt(i);
        if (!other || other.get() == this || !other->IsAlive() || other->IsBeingKnockedBack()) {
            continue;
        }
        if (other->IsFeatured()) {
            const std::span<SightPoint* const> segments = other->GetSightPoints();
            if (!segments.empty()) {
                // One knockback bumps a featured actor's segments once.
                if (HitAnotherActor) {
                    continue;
                }
                for (const SightPoint* segment : segments) {
                    if (segment != nullptr && segment->Active &&
                        ResolveActorContact(*other, centre, previousCentre, radius, segment->WorldPosition,
                                            segment->PreviousWorldPosition, segment->Radius)) {
                        break;
                    }
                }
                continue;
            }
        }
        const fw::Vec2f otherHurtCentre = other->GetHurtBox().Centre();
        ResolveActorContact(*other, centre, previousCentre, radius, other->GetPosition() + otherHurtCentre,
                            other->GetPreviousPosition() + otherHurtCentre, other->GetHurtBox().radius);
    }
}

bool TemplateB::ResolveActorContact(RoomActor& other, fw::Vec2f centre, fw::Vec2f previousCentre, float radius,
                                    fw::Vec2f otherCentre, fw::Vec2f otherPreviousCentre, float otherRadius) {
    fw::Vec2f contact;
    if (!CollisionBox::SweptCirclesHit(contact, centre, previousCentre, radius, otherCentre, otherPreviousCentre,
                                       otherRadius)) {
        return false;
    }
    ImpulseA.Timer = 0.0f;
    ImpulseB.Timer = 0.0f;
    ExtendStunOnImpact();
    if (Reviving && ReviveFast) {
        AttackTimer = 0.0f;
    }

    const fw::Vec2f ownMotion = UnitOrZero(centre - previousCentre);
    fw::Vec2f otherMotion = otherCentre - otherPreviousCentre;
    if (otherMotion == fw::Vec2f::Zero) {
        const float angle = fw::ScalarMath::TwoPi * RandomSource::Instance().NextFloat();
        otherMotion = {MathUtil::Cos(angle), MathUtil::Sin(angle)};
    } else {
        otherMotion.Normalize();
    }
    const float phi = MathUtil::Atan2(otherCentre.Y - centre.Y, otherCentre.X - centre.X);
    const fw::Vec2f line(MathUtil::Cos(phi), MathUtil::Sin(phi));
    // Equal masses: the components along the line of centres change hands, those across it stay.
    const fw::Vec2f ownDirection = Along(otherMotion, line) + (ownMotion - Along(ownMotion, line));
    const fw::Vec2f otherDirection = Along(ownMotion, line) + (otherMotion - Along(otherMotion, line));

    KnockbackDirection = ownDirection;
    if (!CanBeInterrupted()) {
        ShakeTimer = 0.65f;
        KnockbackDirection = fw::Vec2f::Zero;
    }
    KnockbackDirection = UnitOrZero(KnockbackDirection);
    if (IsAxisMover() && (WallSide == 2 || WallSide == 4)) {
        KnockbackDirection.X = 0.0f;
    } else if (IsAxisMover() && (WallSide == 1 || WallSide == 3)) {
        KnockbackDirection.Y = 0.0f;
    }
    if (other.IsFeatured()) {
        HitAnotherActor = true;
    }

    const float strength = KnockbackDuration > 0.0f ? KnockbackTimer / KnockbackDuration : 1.0f;
    if (other.HeavyHit(0, UnitOrZero(otherDirection), fw::Vec2f::Zero, strength) == StunningHit) {
        other.ExtendStunOnImpact();
    }

    if (BumpEffect < EffectDatabase::Instance().Count()) {
        EffectsManager::Instance().Layer(1).Spawn(BumpEffect, contact, phi, 0.0f, 0, false, 0);
    }
    KnockbackSpeed *= BounceFactor;
    StartHitFlash();
    return true;
}

}  // namespace game
