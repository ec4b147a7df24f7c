/*
 * Picks and steps the actor's animation slots and answers read-only questions about its condition.
 * Slot access goes through FramesOf and FrameTimeOf, which turn an absent slot into no frames and
 * zero time, so their callers need no range check. SetAnimation changes Animation, while
 * UpdateAnimation plays DisplayAnimation; both write the same Frame and FrameClock. The life and
 * targeting queries combine Health, DeathTimer, Reviving and State.
 */
#include "game/data/TemplateB.h"

#include <algorithm>

#include "game/core/SpriteAtlasCatalog.h"
#include "game/services/PlayerProfile.h"

namespace game {
namespace {

// FramesOf returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<fw::IntRect> NoFrames;

bool IsAttackSlot(std::int32_t slot) noexcept {
    return slot >= TemplateB::FirstAttackSlot && slot <= TemplateB::LastAttackSlot;
}

}  // namespace

// The slots are still empty here, so SetAnimation returns at once and the defaults of the fields
// select slot 0.
TemplateB::TemplateB() : Animations(std::make_shared<TemplateBAnimations>()) { SetAnimation(0); }

const std::vector<fw::IntRect>& TemplateB::FramesOf(std::int32_t slot) const noexcept {
    if (!Animations || slot < 0 || slot >= SlotCount) {
        return NoFrames;
    }
    return Animations->Frames[static_cast<std::size_t>(slot)];
}

float TemplateB::FrameTimeOf(std::int32_t slot) const noexcept {
    if (!Animations || slot < 0 || slot >= SlotCount) {
        return 0.0f;
    }
    return Animations->FrameTimes[static_cast<std::size_t>(slot)];
}

bool TemplateB::HasAnimation(std::int32_t slot) const noexcept { return !FramesOf(slot).empty(); }

float TemplateB::AnimationLength(std::int32_t slot) const noexcept {
    const auto count = static_cast<std::int32_t>(FramesOf(slot).size());
    if (count == 0) {
        return 0.0f;
    }
    return FrameTimeOf(slot) * static_cast<float>(count - 1);
}

void TemplateB::SetAnimation(std::int32_t slot) noexcept {
    if (!HasAnimation(slot) || DeathTimer > 0.0f) {
        return;
    }
    // Slot 10 does not restart a glow already lit; slots 14 and 18 leave it as it is.
    if (slot == 10) {
        if (ChargeGlowFrame == -1 && Interruptible) {
            ChargeGlowFrame = 0;
            ChargeGlowClock = 0.0f;
            Engaged = true;
        }
    } else if (slot != 14 && slot != 18) {
        ChargeGlowFrame = -1;
    }
    Animation = slot;
    FrameClock = 0.0f;
    Frame = 0;
}

std::int32_t TemplateB::ResolveAnimationVariant() const noexcept {
    std::int32_t slot = Animation;
    // Taken before the shift, because slot 9 on a side wall becomes 10 and would then pass for an
    // attack. Slot 10 on side 2 in phase B goes to 12 and then 13, or stays at 12 when 13 has no
    // frames.
    const bool attack = IsAttackSlot(slot);
    if (WallSide == 2 || WallSide == 4) {
        slot += attack ? 2 : 1;
    }
    if (attack && PhaseB && HasAnimation(slot + 1)) {
        slot += 1;
    }
    return slot;
}

void TemplateB::UpdateAnimation(float dt) noexcept {
    const auto count = static_cast<std::int32_t>(FramesOf(DisplayAnimation).size());
    if (count == 0) {
        return;
    }
    const float frameTime = FrameTimeOf(DisplayAnimation);
    FrameClock += dt;
    if (FrameClock >= frameTime) {
        FrameClock -= frameTime;
        // A frame index left from another slot may lie beyond this one's frames.
        Frame = static_cast<std::int32_t>((static_cast<std::int64_t>(Frame) + 1) % count);
        // The remainder keeps the sign of a negative index: -5 with 3 frames gives -4 % 3 = -1,
        // and adding 3 makes it 2.
        if (Frame < 0) {
            Frame += count;
        }
    }
}

const std::vector<fw::IntRect>& TemplateB::GetDisplayFrames() const noexcept { return FramesOf(DisplayAnimation); }

std::int32_t TemplateB::Sound(std::int32_t number) const noexcept {
    if (number < 1 || number > SoundCount) {
        return 0;
    }
    return Sounds[static_cast<std::size_t>(number - 1)];
}

std::int32_t TemplateB::GetSizeClass() const noexcept {
    if (FrameWidth == 32) {
        return 0;
    }
    return FrameWidth == 48 ? 1 : 2;
}

std::int32_t TemplateB::GetOwnerKind() const noexcept {
    if (FrameWidth >= 64) {
        return 3;
    }
    return FrameWidth == 48 ? 2 : 1;
}

// A prototype (not held by a shared pointer) names no actor; a live clone names itself.
OwnerRef TemplateB::GetOwnerRef() const noexcept {
    if (RecordId < 0) {
        return {OwnerRef::KindNone, -1};
    }
    // lock gives null for an object no shared pointer owns, where shared_from_this would throw
    // inside a noexcept method. The cast is needed because a const method gets a pointer to const.
    return {GetOwnerKind(), RecordId, std::const_pointer_cast<RoomActor>(weak_from_this().lock())};
}

void TemplateB::EnsureSprites() { SpriteAtlasCatalog::Instance().EnsureTexture(SpriteSheet, SpriteSet); }

float TemplateB::GetHealthFraction() const {
    const PlayerProfile& profile = PlayerProfile::Instance();
    float maxHealth = MaxHealth;
    if (profile.SelectionsActive) {
        if (profile.OptionSelection3 == 1) {
            maxHealth *= 1.5f;
        } else if (profile.OptionSelection3 == 2) {
            maxHealth *= 2.0f;
        }
    }
    return Health / maxHealth;
}

// A multiplier of 1 gives 0 and 10 gives 1, with no clamping.
float TemplateB::GetComboLevel() const noexcept { return (ComboMultiplier - 1.0f) / 9.0f; }

float TemplateB::GetComboPitch() const noexcept { return std::clamp((ComboValue - 1.0f) / 4.5f, 0.0f, 1.0f); }

bool TemplateB::IsAlive() const noexcept { return Health > 0.0f || Reviving || DeathTimer > 0.0f; }

// Not the opposite of IsAlive: a reviving actor without health and without a running death timer
// is both.
bool TemplateB::IsOutOfHealth() const noexcept { return Health <= 0.0f && DeathTimer <= 0.0f; }

bool TemplateB::IsTargetable() const noexcept { return IsAlive() && (State < 6 || State > 9); }

bool TemplateB::IsHidden() const noexcept { return IsAlive() && State == 8; }

bool TemplateB::CanBeInterrupted() const noexcept {
    // A phase's armour counts only while that phase is current and its weapon fires or the shared
    // firing timer runs; a null weapon counts as not firing.
    const auto busy = [](const std::shared_ptr<Weapon>& weapon, float firingTimer) {
        return (weapon && weapon->IsFiring()) || firingTimer > 0.0f;
    };
    if (AlwaysArmoured) {
        return false;
    }
    if (!PhaseB && ArmouredInPhaseA && busy(WeaponA, FiringTimer)) {
        return false;
    }
    return !(PhaseB && ArmouredInPhaseB && busy(WeaponB, FiringTimer));
}

bool TemplateB::IsAttackingPose() const noexcept {
    if (KnockbackTimer > 0.0f && EasedKnockback) {
        return false;
    }
    const bool moves = PhaseB ? MovesInAttackB : MovesInAttackA;
    return moves && (Animation == 18 || Animation == 21);
}

}  // namespace game
