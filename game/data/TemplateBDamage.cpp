// Damage, death and the second life of a regular actor, the freeze of the super attack, and the
// answers the player's strike and touch code asks of it.
#include <algorithm>

#include "game/core/EasingDispatcher.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ManagerS2.h"
#include "game/data/TemplateB.h"
#include "game/data/WeaponTemplate.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/MathUtil.h"
#include "game/services/ModifierRegistry.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonD.h"
#include "game/services/SoundManager.h"
#include "game/world/Effect.h"
#include "game/world/EffectPool.h"

namespace game {
namespace {

// The option that lengthens a stun once when the knocked actor hits something fast.
constexpr std::int32_t ImpactStunOption = 22;
constexpr float GaugePerHit = 0.5f;
constexpr float FlashTime = 0.2f;
// Twice the flash time, so a flash can end and leave a gap before the next one may start.
constexpr float FlashCooldownTime = 0.4f;
constexpr float DeathSequenceTime = 1.25f;
constexpr float DeathEffectPeriod = 0.05f;
constexpr float MinimumImpactSpeed = 240.0f;
constexpr std::int32_t LargeDeathEffect = 30;
constexpr float FreezeKnockbackTime = 0.5f;
constexpr float FreezeHitFactor = 6.875f;
// Slot 10 is also the bound in TakeDamage's calm test (Animation < 10), so an actor in its wind-up
// does not count as calm.
constexpr std::int32_t WindUpSlot = 10;
constexpr std::int32_t WorldEffectLayer = 1;

}  // namespace

FmodEventInstanceHandle TemplateB::PlayRecordSound(std::int32_t number) const {
    return SoundManager::Instance().Play(Sound(number));
}

// The result is null when the type is out of range, so a caller that keeps the pointer must check
// it. The callers in Die and FinishRevive ignore it.
Effect* TemplateB::SpawnWorldEffect(std::int32_t type, fw::Vec2f position, float angle) const {
    if (type < 0 || type >= EffectDatabase::Instance().Count()) {
        return nullptr;
    }
    return &EffectsManager::Instance().Layer(WorldEffectLayer).Spawn(type, position, angle, 0.0f, 0, false, 0);
}

// Applies one hit and returns true only if this hit led to Die. Sound and engagement come first,
// so even a hit on an actor with no health left is heard; then damage is scaled, booked and
// scored, and the actor either reacts or dies.
bool TemplateB::TakeDamage(float amount, std::int32_t hitSource, fw::Vec2f direction) {
    PlayerProfile& profile = PlayerProfile::Instance();

    const FmodEventInstanceHandle hitSound = PlayRecordSound(11);
    if (profile.IsOptionActive(ComboOption) && hitSource == SourceStrike) {
        // Pitch rises with the combo from 1.0 to a cap of 2.0: a value of 1 gives 1.0, 3.25 gives
        // 1.5, and 5.5 or more gives 2.0.
        hitSound.SetPitch(1.0f + MathUtil::ClampFloat((ComboValue - 1.0f) / 4.5f, 0.0f, 1.0f));
    }

    if (!Engaged) {
        if (Animation == SpawnAnimation && Animation != 0) {
            SetAnimation(0);
        }
        Engaged = true;
        // In attack mode 3 the first hit sets the attack timer to exactly one wind-up.
        if (AttackMode == 3) {
            AttackTimer = WindUp;
        }
    }

    // An actor already at zero health, including one in its second life's final attack, ignores
    // further hits. Only a forced hit gets past this point.
    if (hitSource != SourceForced && Health <= 0.0f) {
        return false;
    }

    // The largest float serves as a kill-at-once amount. It skips the multipliers below, which
    // could overflow it to infinity.
    const bool outright = amount >= LargestFloat;
    float v = amount;
    if (!outright) {
        // The bonuses multiply: 10 damage on a stunned actor with a stun factor of 2 and a stat
        // factor of 1 gives 20, the run flag makes it 22, and vulnerability 33.
        if (StunTimer > 0.0f) {
            v = StunDamageFactor * amount * profile.ComputeStatLevel5Factor();
            if (profile.IsRunFlagHeld(StunRunFlag)) {
                v *= 1.1f;
            }
        }
        if (VulnerableTimer > 0.0f) {
            v *= 1.5f;
        }
    }
    if (hitSource != SourcePush && hitSource != SourceRevivalEnd) {
        profile.AddGauge(GaugePerHit);
    }

    const float healthBefore = Health;
    // A hit of the largest float only ends the actor: the score counts the health it actually took.
    const float scored = outright ? std::max(healthBefore, 0.0f) : v;
    Health -= v;
    DamageTaken += v;
    profile.AddRunScore(scored);

    StartHitFlash();
    Floor& floor = Floor::Instance();
    if (const Room* room = floor.CurrentRoom(); room != nullptr && room->IsCleared()) {
        floor.OnRoomCleared();
    }

    if (Health > 0.0f) {
        // Calm means no attack or stun is under way and a next attack is scheduled further off
        // than its wind-up. A timer at the largest float means none is scheduled, as Die sets for
        // large actors.
        const bool calm = (Animation < 10 || Animation == KnockedSlot) && StunTimer <= 0.0f &&
                          AttackTimer < LargestFloat && AttackTimer > WindUp;
        // Value 5 turns hurrying off, 4 accepts any source, and other values must match the source
        // of the hit. The timer drops to the wind-up, so with 3 s left and a wind-up of 0.5 s the
        // actor skips 2.5 s of waiting.
        if (HurrySource != 5 && calm && (HurrySource == 4 || HurrySource == hitSource)) {
            AttackTimer = WindUp;
        }
        if (BehaviourType == 3 && FleesAtHalfHealth && State == 0 && calm) {
            const float half = ScaledMaxHealth() * 0.5f;
            // True only for the hit that crosses the half mark: with a scaled maximum of 100,
            // going from 60 to 45 triggers it, while a later hit from 45 to 30 does not.
            if (healthBefore >= half && Health < half) {
                DecideNextState(0);
            }
        }
        return false;
    }

    // A kill by the largest float earns no gauge, run counter or tally.
    if (!outright) {
        profile.AddGauge(GaugeReward);
        profile.RunCounterA = MathUtil::WrappingAdd(profile.RunCounterA, 1);
        profile.IncrementTally5();
    }
    Die(hitSource, amount, direction);
    return true;
}

// Ends the current attack, then takes one of three paths: a second life with a last phase B
// attack, an immediate end for small actors, or a timed death sequence for large ones. The firing
// sound must be settled before EnterPhaseB, because the closing sound is chosen by the phase that
// was firing.
void TemplateB::Die(std::int32_t source, float amount, fw::Vec2f direction) {
    PlayerProfile& profile = PlayerProfile::Instance();
    SoundManager& sounds = SoundManager::Instance();
    const bool outright = amount >= LargestFloat;

    if (WeaponA) {
        WeaponA->Reset();
    }
    if (WeaponB) {
        WeaponB->Reset();
    }
    if (FiringSound.IsValid()) {
        PlayRecordSound(PhaseB ? 10 : 9);
        sounds.StopInstance(FiringSound, true);
    }
    FiringTimer = 0.0f;
    FiringSound = FmodEventInstanceHandle::Empty;
    if (TelegraphEffect != nullptr) {
        // The effect is told to finish its loop and the pointer is dropped, so later code cannot
        // touch it after it ends.
        TelegraphEffect->endAfterLoop = true;
        TelegraphEffect = nullptr;
    }
    Reviving = false;
    DeathTimer = 0.0f;

    // A second life needs a weapon B to fire and is denied to forced kills. Health is not refilled
    // here, so TakeDamage keeps rejecting ordinary hits while Reviving is set; the drops wait for
    // FinishRevive.
    if (SecondLife && source != SourceForced && WeaponB) {
        EnterPhaseB();
        SetAnimation(WindUpSlot);
        AttackTimer = std::min(AttackTimer, WindUp);
        Reviving = true;
        if (IsLarge()) {
            PlayRecordSound(12);
            SpawnWorldEffect(LargeDeathEffect, Position, 0.0f);
            KnockbackTimer = 0.0f;
            ImpulseA.Timer = 0.0f;
            ImpulseB.Timer = 0.0f;
            DeathEffectClock = AttackTimer;
            ShakeForLargeDeath();
        }
        StunTimer = 0.0f;
        StunExtended = false;
        // Must follow EnterPhaseB, since the phase picks both the wind-up sound and the telegraph
        // effect.
        StartWindUpPresentation();
    } else if (!IsLarge()) {
        if (source == SourceForced || !outright) {
            SpawnWorldEffect(SmallDeathEffect, Position, MathUtil::Atan2(direction.Y, direction.X));
        }
        // An actor whose weapon A summons drops nothing when killed by a heavy hit or by the end
        // of a revival.
        if (!(WeaponASummons() && (source == SourceHeavy || source == SourceRevivalEnd))) {
            DropPickups(0, direction);
        }
        if (!outright) {
            PlayRecordSound(12);
        }
        Floor::Instance().SetDropPoint(Position, direction);
    } else {
        SpawnWorldEffect(LargeDeathEffect, Position, 0.0f);
        SetAnimation(KnockedSlot);
        KnockbackTimer = 0.0f;
        ImpulseA.Timer = 0.0f;
        ImpulseB.Timer = 0.0f;
        // Parks the attack timer so that no attack falls due during the death sequence, which
        // DeathTimer measures.
        AttackTimer = LargestFloat;
        DeathTimer = DeathSequenceTime;
        DeathEffectClock = DeathEffectPeriod;
        ShakeForLargeDeath();
    }

    // A reviving actor with a positive phase B speed factor keeps its movement state for the last
    // attack; others fall back to state 0.
    if (!(Reviving && AttackSpeedFactorB > 0.0f)) {
        State = 0;
    }
    if (RecordId >= 0) {
        profile.MarkRecordFound(GetSizeClass(), RecordId);
    }
}

void TemplateB::ShakeForLargeDeath() {
    ManagerS2::Instance().ClearMarkers();
    SmallSingletonD::Instance().Trigger(2, 1, 0, fw::Vec2f::Zero, nullptr);
    if (InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice()) {
        device->Vibrate(0.6f, 0.25f);
    }
}

void TemplateB::StartWindUpPresentation() {
    SoundManager& sounds = SoundManager::Instance();
    // The old sound is stopped before its handle is overwritten; otherwise nothing here could stop
    // it any more.
    sounds.StopInstance(WindUpSound, true);
    WindUpSound = PlayRecordSound(PhaseB ? 5 : 1);
    const std::int32_t effect = PhaseB ? TelegraphEffectB : TelegraphEffectA;
    if (effect >= 0 && effect < EffectDatabase::Instance().Count()) {
        TelegraphEffect = &EffectsManager::Instance()
                               .Layer(WorldEffectLayer)
                               .SpawnAttached(effect, weak_from_this(), fw::Vec2f::Zero, 0.0f, WindUp, 0);
    }
}

bool TemplateB::WeaponASummons() const noexcept {
    return WeaponA && WeaponA->Template() != nullptr && WeaponA->Template()->ActorFlag;
}

// Tests whether a hit would kill and, if so, stores its damage and source instead of lowering
// Health. Health 20 against a hit of 20 leaves 0 and is deferred; a hit of 19 returns false and
// leaves the actor unchanged. Gauge and a small actor's pickups are granted at once.
bool TemplateB::DeferLethalHit(std::int32_t source, float amount, fw::Vec2f direction) {
    if (Health <= 0.0f) {
        return false;
    }
    PlayerProfile& profile = PlayerProfile::Instance();
    float v = amount;
    if (StunTimer > 0.0f) {
        v *= profile.ComputeStatLevel5Factor();
        if (profile.IsRunFlagHeld(StunRunFlag)) {
            v *= 1.1f;
        }
    }
    if (Health - v > 0.0f) {
        return false;
    }
    DeferredDamage += v;
    StartHitFlash();
    profile.AddGauge(GaugeReward);
    if (!IsLarge() && !WeaponASummons()) {
        DropPickups(0, direction);
    }
    DeferredSource = source;
    return true;
}

void TemplateB::StartHitFlash() {
    // Hits during the cooldown do not restart the flash, so rapid fire cannot hold it on
    // permanently.
    if (FlashCooldown > 0.0f) {
        return;
    }
    FlashTimer = FlashTime;
    FlashFrame = 1;
    FlashFrameClock = 0.0f;
    FlashCooldown = FlashCooldownTime;
}

void TemplateB::ExtendStunOnImpact() {
    if (StunTimer <= 0.0f || StunExtended || !PlayerProfile::Instance().IsOptionActive(ImpactStunOption)) {
        return;
    }
    // Speed left is the start speed minus its eased share so far. With linear easing, 600 over 0.5
    // s and 0.3 s left, 240 is spent and 360 remains, enough to add half of StunTime. StunExtended
    // limits this to once.
    const float remaining = KnockbackSpeed - EasingDispatcher::Ease(KnockbackEasingFamily, KnockbackEasingDirection,
                                                                    KnockbackDuration - KnockbackTimer, 0.0f,
                                                                    KnockbackSpeed, KnockbackDuration);
    if (remaining >= MinimumImpactSpeed) {
        StunExtended = true;
        StunTimer += StunTime * 0.5f;
    }
}

// Closes the second life that Die opened, paying out the pickups, sounds and drop point held back
// there. Clearing Reviving first makes a repeated call do nothing.
void TemplateB::FinishRevive() {
    if (!Reviving) {
        return;
    }
    Reviving = false;
    ReviveFast = false;
    DropPickups(0, fw::Vec2f::Zero);
    PlayRecordSound(6);
    // Sound 18 is optional; a record without it falls back to the ordinary death sound 12.
    PlayRecordSound(Sound(18) != 0 ? 18 : 12);
    Floor& floor = Floor::Instance();
    floor.SetDropPoint(Position, fw::Vec2f::Zero);
    SpawnWorldEffect(AreaEffect, Position, 0.0f);
    if (IsLarge()) {
        floor.ScatterObjects(fw::Vec2f::Zero);
    }
}

void TemplateB::Freeze(float duration) {
    if (Reviving || Health <= 0.0f) {
        return;
    }
    FreezeTimer = duration;
    // A knockback of zero speed replaces one in progress, so the frozen actor is not carried
    // further by an earlier push.
    KnockbackTimer = FreezeKnockbackTime;
    KnockbackSpeed = 0.0f;
    KnockbackDirection = fw::Vec2f::Zero;
    EasedKnockback = true;
    KnockbackStagger = 0.0f;
    HitAnotherActor = true;
    if (DeathTimer <= 0.0f) {
        ShowSlotDirectly(HasAnimation(KnockedSlot) ? KnockedSlot : 0);
    }
}

// Gathers damage in FreezeDamage and leaves Health alone, so this hit cannot kill by itself. An
// attack factor of 2 adds 13.75 before the marked bonus.
void TemplateB::FreezeHit() {
    StartHitFlash();
    PlayRecordSound(11);
    ModifierRegistry::Instance().RegisterGain(0, false);
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.AddGauge(GaugePerHit);
    FreezeDamage += WithMarkedBonus(profile.ComputeAttackFactor() * FreezeHitFactor);
}

// The super attack: its start stops the actor's attack, each of its hits counts as a hit while frozen,
// and its finishing blow is the freeze whose end deals what the hits gathered.
void TemplateB::OnSuperStart() { CancelAttack(); }
void TemplateB::TakeSuperHit() { FreezeHit(); }
void TemplateB::QueueSuperFinish(float delay) { Freeze(delay); }

bool TemplateB::CanBeStruck() const { return IsTargetable(); }
float TemplateB::GetImpactWeight() const { return GetComboLevel(); }
float TemplateB::GetSizeFactor() const { return GetComboPitch(); }
// This answer and the next three are constants, so no state of the actor, such as a freeze or
// revival, changes them.
bool TemplateB::IsShotImmune() const { return false; }
bool TemplateB::IgnoresProjectiles() const { return false; }
float TemplateB::DeflectChance() const { return 0.0f; }
bool TemplateB::IsAutoTargetExempt() const { return false; }
// A body that still fights harms on touch; one in its death sequence or final attack no longer does.
bool TemplateB::HurtsOnTouch() const { return Health > 0.0f; }
OwnerRef TemplateB::GetHitSource() const { return GetOwnerRef(); }

}  // namespace game
