// The featured actor's hits: the player's six kinds of hit, the freeze of the super attack, the
// damage they all end in, and the second form and death that the damage can bring.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/core/EasingDispatcher.h"
#include "game/data/TemplateA.h"
#include "game/floors/Floor.h"
#include "game/interface/UiManager.h"
#include "game/services/AchievementTracker.h"
#include "game/services/MathUtil.h"
#include "game/services/ModifierRegistry.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonC.h"
#include "game/services/SoundManager.h"
#include "game/world/EffectPool.h"
#include "game/world/ProjectileManager.h"

namespace game {

namespace {

// Also serves as a marker: a heavy hit of this strength is checked for a repeated id, and damage
// of this size skips the stun multipliers.
constexpr float FloatMax = std::numeric_limits<float>::max();

// Slots of LastHitIds.
constexpr std::size_t StrikeSlot = 0;
// Each kind of hit that checks ids has its own slot, so a light hit and a lunge with equal ids
// don't cancel each other.
constexpr std::size_t LightSlot = 1;
constexpr std::size_t LungeSlot = 2;
constexpr std::size_t HeavySlot = 3;
constexpr std::size_t BlastSlot = 4;

// Damage kinds.
constexpr std::int32_t StrikeKind = 0;
constexpr std::int32_t LungeKind = 1;
constexpr std::int32_t HeavyKind = 2;
// Shared by BlastHit and PushHit; TakeDamage adds no gauge for this kind.
constexpr std::int32_t PushKind = 3;
constexpr std::int32_t LightKind = 5;
// For this kind TakeDamage leaves out the stun bonus and the boss damage report, since FreezeHit
// has already reported each banked hit.
constexpr std::int32_t FreezeKind = 7;

constexpr std::int32_t StunSound = 193;
constexpr std::int32_t KnockEffectA = 105;
constexpr std::int32_t KnockEffectB = 106;
constexpr std::int32_t StunAchievement = 14;
constexpr std::int32_t KnockAchievement = 13;
constexpr std::int32_t ComboOption = 12;
constexpr std::int32_t PushStunOption = 18;
constexpr std::int32_t WallStunOption = 22;
constexpr std::int32_t LungeStunOption = 24;
constexpr std::int32_t StunRunFlag = 4;
constexpr std::int32_t StatusRunFlag = 43;
constexpr std::int32_t DiscoveryGroup = 4;

constexpr float ShakeSeconds = 0.65f;
constexpr float VulnerableSeconds = 2.0f;
constexpr float MarkSeconds = 1.25f;
constexpr float ChillSeconds = 1.0f;
constexpr float ComboCap = 5.5f;

void HitStop(std::int32_t freeze, std::int32_t slow) { SmallSingletonC::Instance().SelectEntries(freeze, slow, false); }

void Gain(std::int32_t kind, bool doubled) { ModifierRegistry::Instance().RegisterGain(kind, doubled); }

// The light and lunge hits' feedback.
void EndQuickHit(bool killed) {
    if (killed) {
        HitStop(2, 2);
    } else {
        HitStop(3, 3);
    }
    Gain(1, killed);
}

// Records the attack id; false when it is the one already recorded.
bool TakeNewId(std::int32_t& last, std::int32_t id) {
    // Just the latest id is remembered: with 7, 7, 8, 7 the second is refused, but the last 7
    // counts again.
    if (last == id) {
        return false;
    }
    last = id;
    return true;
}

}  // namespace

fw::Vec2f TemplateA::NormalizedOrZero(fw::Vec2f v) {
    // A zero vector has no length to divide by, so it is returned unchanged.
    if (v != fw::Vec2f::Zero) {
        v.Normalize();
    }
    return v;
}

bool TemplateA::IsOptionActive(std::int32_t n) const { return PlayerProfile::Instance().IsOptionActive(n); }

bool TemplateA::IsRunFlagSet(std::int32_t n) const { return PlayerProfile::Instance().IsRunFlagHeld(n); }

float TemplateA::FormStunTime() const { return SecondForm ? StunTime2 : StunTime1; }

float TemplateA::MarkedBonus(float damage) const {
    // Materials 0 to 2 are the ones ApplyStatuses can mark; another material gets no bonus even
    // while MarkTime runs.
    return MarkTime > 0.0f && Material >= 0 && Material <= 2 ? damage * 2.0f : damage;
}

// Light steps build the combo and a heavy step spends it. ComboPrevious keeps the value from
// before the step for the hit sound, ComboPitch feeds the heavy damage, and the returned factor
// scales the knockback speed. Call it before TakeDamage.
float TemplateA::StepCombo(bool heavy) {
    float c = ComboValue;
    float pitch = 1.0f;
    float speedFactor = 1.0f;
    if (IsOptionActive(ComboOption)) {
        // The cap is applied on entry, so the stored value can exceed it by one: 5.5 is stored as
        // 6.5 and cut back to 5.5 at the next step.
        c = std::min(c, ComboCap);
        ComboValue = c;
        // The lower bound of 1 means the combo can raise the heavy damage but not reduce it.
        pitch = std::max(EasingDispatcher::Ease(5, 1, c, 1.0f, 9.0f, ComboCap), 1.0f);
        if (heavy) {
            speedFactor = std::max(EasingDispatcher::Ease(5, 1, c, 1.0f, 4.5f, ComboCap), 1.0f);
        }
    }
    ComboPitch = pitch;
    ComboPrevious = c;
    ComboValue = heavy ? 0.0f : c + 1.0f;
    return speedFactor;
}

void TemplateA::ApplyStatuses() {
    const PlayerProfile& profile = PlayerProfile::Instance();
    // With the flag set, a mark lasts 1.25 * 1.5 = 1.875 and a chill 1.5.
    const float factor = IsRunFlagSet(StatusRunFlag) ? 1.5f : 1.0f;
    // Each of the three slot items marks one material: item 3 marks 0, item 2 marks 1 and item 4
    // marks 2.
    const bool marks = (Material == 0 && profile.HasSlotItem(3)) || (Material == 1 && profile.HasSlotItem(2)) ||
                       (Material == 2 && profile.HasSlotItem(4));
    if (marks) {
        // The timer is set, not added to, so repeated hits renew the mark without stacking it.
        MarkTime = MarkSeconds * factor;
    }
    if (profile.HasSlotItem(8)) {
        ChillTime = ChillSeconds * factor;
    }
}

float TemplateA::PushDamage(float damage) {
    float d = damage;
    if (IsOptionActive(PushStunOption) && IsStunned()) {
        d *= 1.5f;
    }
    ApplyStatuses();
    // Recovery is used before it shrinks, so pushes in a row fade: starting from 1, they deal
    // 100%, 87.5% and then about 76.6%.
    d *= Recovery;
    Recovery *= 0.875f;
    return d;
}

void TemplateA::StartStun(bool grantAchievement) {
    // Clearing both flags allows each new stun one extension from a wall and one from a lunge.
    WallStunGiven = false;
    StunExtended = false;
    StunTime = FormStunTime() * (IsRunFlagSet(StunRunFlag) ? 1.25f : 1.0f);
    const std::int32_t stunClip = SecondForm ? StunClip2 : StunClip1;
    if (stunClip < 0) {
        // Without a stun clip the stun time set above still counts, but the current clip and
        // sounds go on and no achievement is granted.
        return;
    }
    StopSounds();
    ResetAllWeapons();
    // Offset is the base that SetPosition keeps at Position minus ClipPosition; moving it here
    // makes the stun clip start from where the actor stands.
    Offset = Position;
    PlayClip(stunClip);
    QueuedClip = -1;
    SoundManager::Instance().Play(StunSound);
    if (grantAchievement) {
        AchievementTracker::Instance().Unlock(StunAchievement);
    }
}

// Returns true when this call takes the health to zero, which includes the change into the second
// form, so callers give the same killing feedback for both. An actor already at zero takes nothing
// and returns false.
bool TemplateA::TakeDamage(float amount, std::int32_t kind, fw::Vec2f) {
    if (Health <= 0.0f) {
        return false;
    }
    PlayerProfile& profile = PlayerProfile::Instance();
    float a = amount;
    if (kind != PushKind) {
        profile.AddGauge(0.5f);
    }
    if (kind != FreezeKind && IsStunned()) {
        // The largest float must not be multiplied, or it would overflow to infinity; the test is
        // repeated before the next factor.
        if (a < FloatMax) {
            // Each level adds 5%: level 3 turns 100 into 115, and the run flag below then makes it
            // 126.5.
            a *= 1.0f + 0.05f * static_cast<float>(profile.StatLevel5);
        }
        if (a < FloatMax && IsRunFlagSet(StunRunFlag)) {
            a *= 1.1f;
        }
    }
    if (VulnerableTime > 0.0f) {
        a *= 1.5f;
    }
    // A forced defeat passes the largest float: only the health it actually removes counts.
    const float removed = std::min(Health, a);
    if (kind == FreezeKind) {
        // The bank is being paid out now; left in place, GetHealthFraction would subtract it a
        // second time.
        FreezeDamage = 0.0f;
    } else {
        UiManager::Instance().AddBossDamage(removed / ScaledMaxHealth());
    }
    // Health may go below zero while the score counts what was there: 30 health hit for 50 ends at
    // -20 and scores 30.
    Health -= a;
    profile.AddRunScore(removed);

    StartHitFlash();
    const FmodEventInstanceHandle sound = SoundManager::Instance().Play(HitSound);
    // Relies on StrikeHit having called StepCombo first. A ComboPrevious of 1 plays at normal
    // pitch, 3.25 at 1.5 and 5.5 or more at 2.
    if (IsOptionActive(ComboOption) && kind == StrikeKind && sound.IsValid()) {
        sound.SetPitch(1.0f + MathUtil::ClampFloat((ComboPrevious - 1.0f) / 4.5f, 0.0f, 1.0f));
    }
    if (Health > 0.0f) {
        return false;
    }

    // The steps from here to the form check run whenever health runs out, so an actor that is
    // beaten in both forms is counted twice.
    profile.IncrementTally5();
    profile.RunCounterA = MathUtil::WrappingAdd(profile.RunCounterA, 1);
    Floor& floor = Floor::Instance();
    floor.StartScreenFlash(0);
    Offset = Position;
    StopSounds();
    ResetAllWeapons();
    QueuedClip = -1;

    // A negative TransformClip means there is no second form, and the SecondForm flag lets the
    // change happen just once. The return below skips the drop and the discovery record, which
    // wait for the final defeat.
    if (TransformClip >= 0 && !SecondForm) {
        StunTime = 0.0f;
        MarkTime = 0.0f;
        ChillTime = 0.0f;
        SecondForm = true;
        // The second form starts at its record's health, whatever the difficulty settings.
        Health = static_cast<float>(MaxHealth2);
        ChainActive = false;
        ProjectileManager::Instance().enemyPool.RemoveAll(true);
        PlayClip(TransformClip);
        floor.MusicStepForEncounter(true);
        return true;
    }

    // IsAlive is already false here, but IsFeatured stays true as long as a clip is playing, which
    // keeps the actor around for its dying clip.
    PlayClip(DyingClip);
    DeathDropClock = 0.05f;
    const fw::Vec2f p = Offset;
    if (floor.IsFreeInCurrentRoom(p)) {
        floor.SetDropPoint(fw::Vec2f::Zero, fw::Vec2f::Zero);
    } else {
        floor.SetDropPoint(p, fw::Vec2f::Zero);
    }
    floor.ScatterObjects(fw::Vec2f::Zero);
    profile.MarkRecordFound(DiscoveryGroup, RecordId);
    return true;
}

bool TemplateA::StrikeHit(std::int32_t attackId, fw::Vec2f) {
    if (!TakeNewId(LastHitIds[StrikeSlot], attackId)) {
        return false;
    }
    // Must come before TakeDamage, whose hit sound reads the combo value stored here.
    StepCombo(false);
    const float damage = MarkedBonus(PlayerProfile::Instance().ComputeAttackFactor() * 3.75f);
    if (TakeDamage(damage, StrikeKind, {})) {
        HitStop(3, 3);
        Gain(0, true);
    } else {
        Gain(0, false);
    }
    return true;
}

bool TemplateA::LightHit(std::int32_t attackId, fw::Vec2f) {
    if (!TakeNewId(LastHitIds[LightSlot], attackId)) {
        return false;
    }
    // A light hit neither builds nor spends the combo. An attack factor of 2 gives 2.5, or 5 on a
    // marked actor.
    const float damage = MarkedBonus(PlayerProfile::Instance().ComputeAttackFactor() * 1.25f);
    EndQuickHit(TakeDamage(damage, LightKind, {}));
    return true;
}

bool TemplateA::LungeHit(std::int32_t attackId, fw::Vec2f, fw::Vec2f, float, float) {
    if (!TakeNewId(LastHitIds[LungeSlot], attackId)) {
        return false;
    }
    // One extension per stun: StunExtended stays set until StartStun clears it. A form stun of 2
    // gains 1 here.
    if (IsOptionActive(LungeStunOption) && IsStunned() && !StunExtended) {
        StunExtended = true;
        SoundManager::Instance().Play(StunSound);
        StunTime += FormStunTime() * 0.5f;
    }
    const float damage = MarkedBonus(PlayerProfile::Instance().ComputeAttackFactor() * 3.75f);
    EndQuickHit(TakeDamage(damage, LungeKind, {}));
    return true;
}

std::int32_t TemplateA::HeavyHit(std::int32_t attackId, fw::Vec2f direction, fw::Vec2f point, float strength) {
    // Other strengths skip the id check and don't record their id, so they can land repeatedly. A
    // refused repeat returns 0.
    if (strength == FloatMax && !TakeNewId(LastHitIds[HeavySlot], attackId)) {
        return 0;
    }
    // The combo is spent even if the actor doesn't give way. This also sets ComboPitch, which the
    // damage below is built from.
    const float speedFactor = StepCombo(true);
    // Only a telegraphing or stunned actor gives way.
    if (TelegraphOn || IsStunned()) {
        // A knockback-proof form shakes in place of moving, but it is still stunned below.
        if (SecondForm ? KnockbackProof2 : KnockbackProof1) {
            ShakeTime = ShakeSeconds;
        } else {
            KnockbackDirection = direction;
            // A non-zero point overrides the given direction with the one from the actor toward
            // that point.
            if (point != fw::Vec2f::Zero) {
                KnockbackDirection = NormalizedOrZero(point - Position);
            }
            if (KnockbackDirection != fw::Vec2f::Zero) {
                KnockbackDirection.Normalize();
                // Strength 0.5 gives half the knockback time, and anything above 1, the largest
                // float included, gives the full time.
                KnockbackTime = std::min(strength, 1.0f) * KnockbackDuration;
            }
            KnockbackStartSpeed = KnockbackSpeed * speedFactor;
            KnockbackStarting = true;
        }
        // A running stun isn't restarted, so its remaining time and its used extensions stand.
        if (!IsStunned()) {
            StartStun(strength <= 1.0f);
        }
        // Cleared so that HasHitAnotherActor answers for this knockback and not for an earlier
        // one.
        HitAnotherActor = false;
    }
    // The attack factor plays no part here: the damage is 1.25 at pitch 1 and grows with the combo
    // that was spent.
    const float damage = MarkedBonus(ComboPitch * 1.25f);
    if (TakeDamage(damage, HeavyKind, {})) {
        if (ComboPitch > 5.0f) {
            HitStop(1, 2);
        }
        HitStop(2, 2);
        Gain(2, true);
    } else {
        HitStop(3, 3);
        Gain(2, false);
    }
    return TelegraphOn ? 3 : 1;
}

void TemplateA::BlastHit(bool dedupe, bool knocks, std::int32_t attackId, float damage, float, float,
                         fw::Vec2f direction, float speedFactor) {
    // The id is recorded even when dedupe is false, so a later blast that does check will be
    // refused if it carries the same id.
    if (dedupe && LastHitIds[BlastSlot] == attackId) {
        return;
    }
    LastHitIds[BlastSlot] = attackId;
    float d = damage;
    if (knocks) {
        // An actor that is neither telegraphing nor stunned still takes the full damage, but isn't
        // moved.
        if (TelegraphOn || IsStunned()) {
            KnockbackDirection = direction;
            if (KnockbackDirection != fw::Vec2f::Zero) {
                KnockbackDirection.Normalize();
                KnockbackTime = KnockbackDuration;
            }
            KnockbackStarting = true;
            KnockbackStartSpeed = KnockbackSpeed * speedFactor;
            if (!IsStunned()) {
                StartStun(false);
            }
            HitAnotherActor = false;
            const float rotation = MathUtil::Atan2(KnockbackDirection.Y, KnockbackDirection.X);
            EffectPool& effects = EffectsManager::Instance().Layer(1);
            effects.Spawn(KnockEffectA, Position, rotation, 0.0f, 0, false, 0);
            effects.Spawn(KnockEffectB, Position, rotation, 0.0f, 0, false, 0);
        }
    } else {
        // A blast that doesn't knock counts as a push: it can apply statuses, and its damage fades
        // with Recovery.
        d = PushDamage(damage);
    }
    if (TakeDamage(d, PushKind, {})) {
        HitStop(3, 3);
        Gain(3, true);
        if (knocks) {
            AchievementTracker::Instance().Unlock(KnockAchievement);
        }
    } else {
        Gain(3, false);
    }
}

bool TemplateA::PushHit(float damage, float, float, fw::Vec2f) {
    // The first push adds 0.1 to the lock, and further pushes are refused without damage until it
    // has run out.
    if (HitLockTime > 0.0f) {
        return false;
    }
    HitLockTime += 0.1f;
    const float d = PushDamage(damage);
    Gain(3, TakeDamage(d, PushKind, {}));
    return true;
}

void TemplateA::CancelAttack() {
    for (Weapon* weapon : AllWeapons) {
        if (weapon != nullptr && weapon->Template() != nullptr && weapon->Template()->FirstProjectileFlag) {
            weapon->Reset();
        }
    }
    FlashTime = 0.0f;
    FlashFrame = 0;
    FlashClock = 0.0f;
    FlashCooldown = 0.0f;
    // Banked damage that was not yet dealt is dropped here, so a new super attack starts from an
    // empty bank.
    FreezeDamage = 0.0f;
    FreezeTime = 0.0f;
    // The cues are paused, not stopped, so that Freeze can resume them.
    for (SoundCue& cue : Cues) {
        cue.Pause();
    }
}

void TemplateA::Freeze(float duration) {
    FreezeTime = duration;
    for (SoundCue& cue : Cues) {
        cue.Resume();
    }
    // Set without a collision; the next heavy or knocking hit that makes the actor give way clears
    // it.
    HitAnotherActor = true;
}

void TemplateA::FreezeHit() {
    StartHitFlash();
    SoundManager::Instance().Play(HitSound);
    Gain(0, false);
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.AddGauge(0.5f);
    const float d = MarkedBonus(profile.ComputeAttackFactor() * 6.875f);
    // The report is limited to the health not yet covered by the bank: with 100 health, 90 banked
    // and a hit of 20, it counts 10 while the bank grows to 110. Health itself is untouched.
    UiManager::Instance().AddBossDamage(std::min(Health - FreezeDamage, d) / ScaledMaxHealth());
    FreezeDamage += d;
}

// The super attack holds a featured actor in a freeze: its start cancels the attack, each of its hits
// is banked, and its finishing blow deals the bank when the freeze ends.
void TemplateA::OnSuperStart() { CancelAttack(); }
void TemplateA::TakeSuperHit() { FreezeHit(); }
void TemplateA::QueueSuperFinish(float delay) { Freeze(delay); }

void TemplateA::StartHitFlash() {
    // The cooldown is twice as long as the flash, so rapid hits can't hold the actor in its flash
    // frame.
    if (FlashCooldown > 0.0f) {
        return;
    }
    FlashTime = 0.2f;
    FlashFrame = 1;
    FlashClock = 0.0f;
    FlashCooldown = 0.4f;
}

void TemplateA::MakeVulnerable() {
    // While this timer runs, TakeDamage multiplies each hit by 1.5 and Draw shows the vulnerable
    // frames.
    VulnerableTime = VulnerableSeconds;
    VulnerableFrame = 0;
    VulnerableClock = 0.0f;
}

void TemplateA::Shake() { ShakeTime = ShakeSeconds; }

void TemplateA::MarkHitAnotherActor() { HitAnotherActor = true; }

bool TemplateA::HasHitAnotherActor() const { return HitAnotherActor; }

void TemplateA::ExtendStunOnImpact() {
    if (!IsStunned() || WallStunGiven || !IsOptionActive(WallStunOption)) {
        return;
    }
    // The current speed is the starting speed minus the eased loss so far; duration minus
    // remaining time is the time elapsed.
    const float speed = KnockbackStartSpeed - EasingDispatcher::Ease(KnockbackEaseFamily, KnockbackEaseDirection,
                                                                      KnockbackDuration - KnockbackTime, 0.0f,
                                                                      KnockbackStartSpeed, KnockbackDuration);
    // A slower impact leaves WallStunGiven unset, so a faster one in the same stun can still add
    // its quarter of the form's stun time.
    if (speed >= 240.0f) {
        WallStunGiven = true;
        StunTime += FormStunTime() * 0.25f;
    }
}

}  // namespace game
