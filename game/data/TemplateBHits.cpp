// The player's hits on a regular actor: each sets up a push (a knockback or an eased impulse), may
// stun, and ends in TakeDamage; plus the attack delay a smash wind-up gives.
#include <algorithm>

#include "game/core/EasingDispatcher.h"
#include "game/data/TemplateB.h"
#include "game/services/AchievementTracker.h"
#include "game/services/MathUtil.h"
#include "game/services/ModifierRegistry.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonC.h"
#include "game/services/SoundManager.h"
#include "game/world/Effect.h"

namespace game {
namespace {

constexpr std::int32_t PushStunOption = 18;
constexpr std::int32_t LungeStunOption = 24;
constexpr std::int32_t StatusTimeFlag = 43;
constexpr std::int32_t StunSound = 193;
constexpr std::int32_t StunAchievement = 14;
constexpr std::int32_t BlastAchievement = 13;
constexpr std::int32_t BlastEffectA = 105;
constexpr std::int32_t BlastEffectB = 106;
constexpr float ShakeTime = 0.65f;
constexpr float HitStunTime = 0.5f;
constexpr float StrikeKnockbackTime = 0.1f;
constexpr float StrikeKnockbackSpeed = 100.0f;
constexpr float PushCooldownStep = 0.1f;
// Applied after each scaled push, so equal pushes deal 1, then 0.875, then about 0.766 of their
// damage.
constexpr float RepeatHitDecay = 0.875f;
// Wrapping rooms: the playfield band near its edges where strikes push less toward the edge.
constexpr float EdgeBandLeft = 40.0f;
constexpr float EdgeBandRight = 296.0f;
constexpr float EdgeBandTop = 40.0f;
constexpr float EdgeBandBottom = 200.0f;
// Quart ease-out: the curve of every eased impulse.
constexpr std::int32_t ImpulseEasingFamily = 9;
constexpr std::int32_t ImpulseEasingDirection = 1;

void HitStop(std::int32_t freeze, std::int32_t slow) { SmallSingletonC::Instance().SelectEntries(freeze, slow, false); }
void Gain(std::int32_t kind, bool defeated) { ModifierRegistry::Instance().RegisterGain(kind, defeated); }

// The feedback of a light or lunge hit: a short stop and the second gain kind.
void LightOutcome(bool defeated) {
    if (defeated) {
        HitStop(2, 2);
    } else {
        HitStop(3, 3);
    }
    Gain(1, defeated);
}

fw::Vec2f NormalizedOrZero(fw::Vec2f v) {
    // A zero vector has no direction and normalizing it would divide by zero; callers rely on
    // getting zero back as the sign of no push.
    if (v != fw::Vec2f::Zero) {
        v.Normalize();
    }
    return v;
}

// Halves a component that pushes toward a near edge and doubles one that pushes away from it.
float EdgeAdjusted(float component, bool nearLow, bool nearHigh) noexcept {
    // The low edge wins when a box is near both. Near the low edge -0.6 becomes -0.3, while 0.6
    // becomes 1.2.
    if (nearLow) {
        return component < 0.0f ? component * 0.5f : component * 2.0f;
    }
    if (nearHigh) {
        return component > 0.0f ? component * 0.5f : component * 2.0f;
    }
    return component;
}

}  // namespace

// Remembers just the last id of each kind of hit, so ids 5, 5 count as one hit but 5, 6, 5 as
// three. The call stores the id even when its answer is not used, so ask once per hit.
bool TemplateB::RepeatsHit(std::int32_t kind, std::int32_t attackId) noexcept {
    std::int32_t& last = LastHitIds[static_cast<std::size_t>(kind)];
    const bool repeated = last == attackId;
    last = attackId;
    return repeated;
}

// Sides 2 and 4 leave only vertical movement, 1 and 3 only horizontal; other values leave the
// vector as it is.
fw::Vec2f TemplateB::LockToWallAxis(fw::Vec2f v) const noexcept {
    if (WallSide == 2 || WallSide == 4) {
        v.X = 0.0f;
    } else if (WallSide == 1 || WallSide == 3) {
        v.Y = 0.0f;
    }
    return v;
}

// An actor that cannot be interrupted shakes instead of moving: its push becomes zero. The call
// starts the shake, so it belongs once in each push and not in a mere test.
fw::Vec2f TemplateB::ApplyArmour(fw::Vec2f v) noexcept {
    if (CanBeInterrupted()) {
        return v;
    }
    ShakeTimer = ShakeTime;
    return fw::Vec2f::Zero;
}

// The clock and frame restart together with the slot, as the old frame number may lie past the end
// of the new strip. The wind-up glow is switched off along with the animation it went with.
void TemplateB::ShowSlotDirectly(std::int32_t slot) noexcept {
    Animation = slot;
    ChargeGlowFrame = -1;
    FrameClock = 0.0f;
    Frame = 0;
}

void TemplateB::StopWalking() noexcept {
    if (Animation == 2 && HasAnimation(0) && DeathTimer <= 0.0f) {
        ShowSlotDirectly(0);
    }
}

void TemplateB::ResetWalk() noexcept {
    HitStun = HitStunTime;
    StopWalking();
}

// Doubles the damage of a marked actor. Pushes set the mark in ApplyStatuses, and strike, light,
// lunge and heavy hits profit from it afterwards; pushes and blasts do not pass through here.
float TemplateB::WithMarkedBonus(float damage) const noexcept {
    return MarkTimer > 0.0f && Material >= 0 && Material <= 2 ? damage * 2.0f : damage;
}

// Leaves a running knockback untouched, so quick strikes neither restart it nor weaken a stronger
// one.
void TemplateB::StartStrikeKnockback(fw::Vec2f origin, bool edgeRule) {
    if (KnockbackTimer > 0.0f) {
        return;
    }
    // The wall lock comes before normalizing so that a locked actor still gets a full push: an
    // offset of (3, 4) on side 2 becomes (0, 4) and then (0, 1).
    fw::Vec2f v = NormalizedOrZero(ApplyArmour(LockToWallAxis(Position - origin)));
    const std::int32_t mode = PlayerProfile::Instance().GameMode;
    if (edgeRule && (mode == 6 || mode == 7)) {
        // Scaled after normalizing on purpose: the direction's length then carries the change in
        // strength, so (-1, 0) in the left band becomes (-0.5, 0). The bands are tested with the
        // edges of the hurt box, not with the position.
        v.X =
            EdgeAdjusted(v.X, Position.X + HurtBox.Left() < EdgeBandLeft, Position.X + HurtBox.Right() > EdgeBandRight);
        v.Y =
            EdgeAdjusted(v.Y, Position.Y + HurtBox.Top() < EdgeBandTop, Position.Y + HurtBox.Bottom() > EdgeBandBottom);
    }
    KnockbackDirection = v;
    // With no direction the timer stays at zero, so an armoured actor does not count as being
    // knocked back.
    if (v != fw::Vec2f::Zero) {
        KnockbackTimer = StrikeKnockbackTime;
        KnockbackSpeed = StrikeKnockbackSpeed;
        EasedKnockback = false;
    }
}

// Each strike raises the count that the next heavy hit spends. The count is capped before easing,
// which keeps it within the curve's length of 5.5, and raised afterwards: the first strike works
// with 0, and a stored 6.5 is read as 5.5.
void TemplateB::AdvanceStrikeCombo() {
    if (PlayerProfile::Instance().IsOptionActive(ComboOption)) {
        ComboCount = std::min(ComboCount, 5.5f);
        ComboMultiplier = std::max(1.0f, EasingDispatcher::Ease(5, 1, ComboCount, 1.0f, 9.0f, 5.5f));
    } else {
        ComboMultiplier = 1.0f;
    }
    ComboValue = ComboCount;
    ComboCount += 1.0f;
}

// Works out the damage multiplier from the strikes so far, returns the matching knockback speed
// factor and sets the count back to zero. The count is spent even when the option is off and both
// factors are 1.
float TemplateB::ConsumeComboForHeavyHit() {
    float speedFactor = 1.0f;
    if (PlayerProfile::Instance().IsOptionActive(ComboOption)) {
        ComboCount = std::min(ComboCount, 5.5f);
        ComboMultiplier = std::max(1.0f, EasingDispatcher::Ease(5, 1, ComboCount, 1.0f, 9.0f, 5.5f));
        speedFactor = std::max(1.0f, EasingDispatcher::Ease(5, 1, ComboCount, 1.0f, 4.5f, 5.5f));
    } else {
        ComboMultiplier = 1.0f;
    }
    ComboValue = ComboCount;
    ComboCount = 0.0f;
    return speedFactor;
}

// Unlike the strike knockback this replaces a running one, and the timer starts even for a zero
// direction. The callers have already applied wall lock and armour.
void TemplateB::StartHeavyKnockback(fw::Vec2f direction, float timer, float speedFactor) {
    KnockbackDirection = direction;
    KnockbackTimer = timer;
    KnockbackStagger = 0.0f;
    EasedKnockback = true;
    KnockbackBounced = true;
    KnockbackSpeed = StrongKnockbackSpeed * speedFactor;
    HitAnotherActor = false;
}

bool TemplateB::ApplyStun(std::int32_t reason, bool heavy, float strength) {
    bool stunned = false;
    // InterruptAttack stands first so that it runs for every actor; Interruptible then decides
    // whether a stun follows.
    if (InterruptAttack(reason, Interruptible ? KnockbackDuration : 0.0f) && Interruptible) {
        StunTimer = StunTime * (PlayerProfile::Instance().IsRunFlagHeld(StunRunFlag) ? 1.5f : 1.0f);
        // A new stun may be lengthened once by a lunge, so the mark of an earlier extension is
        // cleared.
        StunExtended = false;
        SoundManager::Instance().Play(StunSound);
        if (heavy && strength <= 1.0f) {
            AchievementTracker::Instance().Unlock(StunAchievement);
        }
        stunned = true;
    }
    // Read after the stun above, so a BumpFlag actor stunned by this very hit does show its
    // knocked animation. An actor that is not interruptible keeps animations 10, 14 and 18
    // running.
    const bool staysUnstunned = BumpFlag && StunTimer <= 0.0f;
    const bool windingUp = Animation == 10 || Animation == 14 || Animation == 18;
    if (HasAnimation(KnockedSlot) && KnockbackTimer > 0.0f && !staysUnstunned && (Interruptible || !windingUp)) {
        SetAnimation(KnockedSlot);
    }
    if (stunned && PhasePattern != 0) {
        ChoosePhase(true);
        FiringTimer = 0.0f;
    }
    return stunned;
}

void TemplateB::ApplyPushImpulse(float strength, float duration, fw::Vec2f direction) {
    const float f = ImpulseFactor * strength;
    if (duration <= 0.0f || f == 0.0f || direction == fw::Vec2f::Zero) {
        return;
    }
    // The time left of the running knockback is set aside before the impulse starts.
    if (IsBeingKnockedBack()) {
        KnockbackStagger = KnockbackTimer;
    }
    const fw::Vec2f v = NormalizedOrZero(ApplyArmour(LockToWallAxis(direction)));
    // Stored as a negative speed along the negated direction: the push follows the hit's direction.
    ImpulseB.Direction = -v;
    ImpulseB.Duration = duration;
    ImpulseB.Timer = duration;
    ImpulseB.WallFactor = 0.5f;
    ImpulseB.Speed = -f;
    ImpulseB.MinimumTime = duration / 3.0f;
    // The speed left after a third of the duration. The quart ease-out has covered 65/81 of the
    // change by then, so a Speed of -90 gives a CutSpeed of about -17.8.
    ImpulseB.CutSpeed = ImpulseB.Speed - EasingDispatcher::Ease(ImpulseEasingFamily, ImpulseEasingDirection,
                                                                duration / 3.0f, 0.0f, ImpulseB.Speed, duration);
}

// The timers are set, not added to, so repeated hits refresh a status without piling it up.
// Materials 0, 1 and 2 need slot items 3, 2 and 4 for the mark; the flag lengthens 2.5 to 3.75 and
// 2 to 3.
void TemplateB::ApplyStatuses() {
    const PlayerProfile& profile = PlayerProfile::Instance();
    const float scale = profile.IsRunFlagHeld(StatusTimeFlag) ? 1.5f : 1.0f;
    std::int32_t markItem = -1;
    switch (Material) {
        case 0: markItem = 3; break;
        case 1: markItem = 2; break;
        case 2: markItem = 4; break;
        default: break;
    }
    if (markItem >= 0 && profile.HasSlotItem(markItem)) {
        MarkTimer = 2.5f * scale;
    }
    if (profile.HasSlotItem(8)) {
        ChillTimer = 2.0f * scale;
    }
}

// Each call wears RepeatHitFactor down after using it, so call it exactly once for each push that
// deals damage.
float TemplateB::ScalePushDamage(float damage) noexcept {
    if (PlayerProfile::Instance().IsOptionActive(PushStunOption) && StunTimer > 0.0f) {
        damage *= 1.5f;
    }
    damage *= RepeatHitFactor;
    RepeatHitFactor *= RepeatHitDecay;
    return damage;
}

void TemplateB::FireBack(fw::Vec2f direction) { UpdateAttack(nullptr, nullptr, 0.0f, direction); }

// Returns whether the hit was new, not whether it was lethal. The knockback is set up before
// TakeDamage, and the combo count rises although the multiplier does not enter this damage.
bool TemplateB::StrikeHit(std::int32_t attackId, fw::Vec2f origin) {
    if (RepeatsHit(HitKindStrike, attackId)) {
        return false;
    }
    StartStrikeKnockback(origin, true);
    ResetWalk();
    AdvanceStrikeCombo();
    InterruptAttack(0, 0.0f);
    const float damage = WithMarkedBonus(PlayerProfile::Instance().ComputeAttackFactor() * 3.75f);
    if (TakeDamage(damage, SourceStrike, NormalizedOrZero(Position - origin))) {
        HitStop(3, 3);
        Gain(0, true);
    } else {
        Gain(0, false);
    }
    return true;
}

// A lighter strike: it neither advances the combo nor interrupts an attack, and it pushes at full
// strength near the edges.
bool TemplateB::LightHit(std::int32_t attackId, fw::Vec2f origin) {
    if (RepeatsHit(HitKindLight, attackId)) {
        return false;
    }
    StartStrikeKnockback(origin, false);
    ResetWalk();
    const float damage = WithMarkedBonus(PlayerProfile::Instance().ComputeAttackFactor() * 1.25f);
    LightOutcome(TakeDamage(damage, SourceLight, NormalizedOrZero(Position - origin)));
    return true;
}

bool TemplateB::LungeHit(std::int32_t attackId, fw::Vec2f origin, fw::Vec2f direction, float distance, float time) {
    if (RepeatsHit(HitKindLunge, attackId)) {
        return false;
    }
    if (!Reviving) {
        // The push carries the actor to the point the lunge ends at. From origin (0, 0) along (1,
        // 0) over 50, an actor at (20, 0) has 30 left to travel; in a time of 0.1 that is a speed
        // of 300. A reviving actor is not moved but still takes the damage.
        fw::Vec2f v = LockToWallAxis(origin + direction * distance - Position);
        if (IsBeingKnockedBack()) {
            KnockbackStagger = KnockbackTimer;
        }
        v = ApplyArmour(v);
        float travel = distance;
        if (v != fw::Vec2f::Zero) {
            travel = v.Length();
            v.Normalize();
            KnockbackTimer = time;
        }
        KnockbackDirection = v;
        // A lunge of no duration pushes nothing rather than at an endless speed.
        KnockbackSpeed = time > 0.0f ? travel / time : 0.0f;
        EasedKnockback = false;
        ResetWalk();
        InterruptAttack(1, time);
    }
    // StunExtended limits this to one extension of half a StunTime for each stun, however many
    // lunges follow.
    if (PlayerProfile::Instance().IsOptionActive(LungeStunOption) && StunTimer > 0.0f && !StunExtended) {
        StunExtended = true;
        SoundManager::Instance().Play(StunSound);
        StunTimer += StunTime * 0.5f;
    }
    const float damage = WithMarkedBonus(PlayerProfile::Instance().ComputeAttackFactor() * 3.75f);
    LightOutcome(TakeDamage(damage, SourceLunge, direction));
    return true;
}

// Returns 0 for a repeated hit, 3 when it stunned, 2 for a BumpFlag actor left unstunned and 1
// otherwise. Only a strength of at least LargestFloat is checked for repeats; weaker calls do not
// even store their id.
std::int32_t TemplateB::HeavyHit(std::int32_t attackId, fw::Vec2f direction, fw::Vec2f point, float strength) {
    if (strength >= LargestFloat && RepeatsHit(HitKindHeavy, attackId)) {
        return 0;
    }
    // Must come before the damage below, which uses the ComboMultiplier set here.
    const float speedFactor = ConsumeComboForHeavyHit();
    // Both impulses end here so that they do not add to the heavy knockback.
    ImpulseA.Timer = 0.0f;
    ImpulseB.Timer = 0.0f;
    const fw::Vec2f aimed = point != fw::Vec2f::Zero ? NormalizedOrZero(point - Position) : direction;
    // Asked before ApplyStun, since interrupting the attack could change the answer.
    const bool armoured = !CanBeInterrupted();
    const fw::Vec2f push = NormalizedOrZero(ApplyArmour(LockToWallAxis(aimed)));
    // A strength of 0.5 knocks back for half of KnockbackDuration; anything above 1 counts as 1.
    StartHeavyKnockback(push, std::min(strength, 1.0f) * KnockbackDuration, speedFactor);

    const bool stunned = ApplyStun(2, true, strength);
    if (armoured) {
        HitStun = HitStunTime;
    }
    StopWalking();

    if (!BumpFlag && (Reviving || (AttackMode == 2 && (Animation == 10 || Animation == 14)))) {
        ReviveFast = true;
    }
    const float damage = WithMarkedBonus(ComboMultiplier * 1.25f);
    // The deferral needs a running knockback. When it takes the hit, TakeDamage is skipped here,
    // otherwise the damage would count twice.
    if (KnockbackTimer > 0.0f && DeferLethalHit(SourceDeferredHeavy, damage, push)) {
        Gain(2, true);
        if (AttackMode == 5) {
            // Attack mode 5 does not wait: the held damage is dealt at once and the actor fires
            // back. The field is cleared first so the same damage cannot be dealt again later.
            const float held = DeferredDamage;
            DeferredDamage = 0.0f;
            TakeDamage(held, SourceHeavy, push);
            FireBack(direction);
        }
    } else if (TakeDamage(damage, SourceHeavy, push)) {
        Gain(2, true);
        if (AttackMode == 5) {
            FireBack(direction);
        }
    } else {
        Gain(2, false);
    }
    if (ComboMultiplier > 5.0f) {
        HitStop(1, 2);
    }
    if (strength >= 1.0f) {
        HitStop(2, 2);
    }
    if (stunned) {
        return 3;
    }
    return BumpFlag && StunTimer <= 0.0f ? 2 : 1;
}

void TemplateB::BlastHit(bool dedupe, bool knocks, std::int32_t attackId, float damage, float strength, float duration,
                         fw::Vec2f direction, float speedFactor) {
    const bool stuns = knocks;
    // Asked outside the condition so that the id is stored even when dedupe is off.
    const bool repeated = RepeatsHit(HitKindBlast, attackId);
    if (dedupe && repeated) {
        return;
    }
    ApplyPushImpulse(strength, duration, direction);
    float dealt = damage;
    bool stunned = false;
    // Only a blast that does not knock back sets statuses and goes through the push scaling; a
    // knocking one deals its damage unchanged and does not wear RepeatHitFactor down.
    if (!stuns) {
        ApplyStatuses();
        dealt = ScalePushDamage(dealt);
    } else {
        // Cancels the impulse set above, leaving the heavy knockback as the only push.
        ImpulseB.Timer = 0.0f;
        StartHeavyKnockback(NormalizedOrZero(ApplyArmour(LockToWallAxis(direction))), KnockbackDuration, speedFactor);
        stunned = ApplyStun(12, false, strength);
        const fw::Vec2f centre = Position + HurtBox.Centre();
        const float angle = MathUtil::Atan2(KnockbackDirection.Y, KnockbackDirection.X);
        SpawnWorldEffect(BlastEffectA, centre, angle);
        SpawnWorldEffect(BlastEffectB, centre, angle);
    }
    if ((stunned || dedupe) && DeferLethalHit(SourceDeferredBlast, dealt, KnockbackDirection)) {
        Gain(3, true);
        if (AttackMode == 5) {
            const float held = DeferredDamage;
            DeferredDamage = 0.0f;
            TakeDamage(held, SourcePush, direction);
            FireBack(direction);
        }
        if (stuns) {
            AchievementTracker::Instance().Unlock(BlastAchievement);
        }
        return;
    }
    if (TakeDamage(dealt, SourcePush, direction)) {
        HitStop(3, 3);
        Gain(3, true);
        if (stuns) {
            AchievementTracker::Instance().Unlock(BlastAchievement);
        }
    } else {
        Gain(3, false);
    }
}

// The cooldown takes the place of an attack id: pushes are refused until it has run out, whatever
// their source.
bool TemplateB::PushHit(float damage, float strength, float duration, fw::Vec2f direction) {
    if (PushCooldown > 0.0f) {
        return false;
    }
    ApplyPushImpulse(strength, duration, direction);
    // Adding keeps any amount below zero: -0.02 becomes 0.08.
    PushCooldown += PushCooldownStep;
    ApplyStatuses();
    if (TakeDamage(ScalePushDamage(damage), SourcePush, direction)) {
        HitStop(3, 3);
        Gain(3, true);
    } else {
        Gain(3, false);
    }
    return true;
}

// The smash wind-up of the player delays an attack that is about to strike, once per smash.
void TemplateB::NotifySmashStart(std::int32_t attackId, float windUp) {
    // RepeatsHit stands first and stores the id even for an actor out of range, so one that comes
    // near later in the same smash is not delayed.
    if (RepeatsHit(HitKindDelay, attackId) || PlayerDistance > SlowRadius) {
        return;
    }
    if (AttackTimer <= 0.0f || AttackTimer > WindUp) {
        return;
    }
    // The timer and the telegraph effect grow by the same time, which keeps the warning in step
    // with the attack.
    AttackTimer += windUp;
    StretchTelegraph(windUp);
}

void TemplateB::StretchTelegraph(float seconds) {
    if (TelegraphEffect == nullptr) {
        return;
    }
    Effect& effect = *TelegraphEffect;
    // At least one frame, as the count divides below.
    const std::int32_t remaining = std::max(effect.frameCount - effect.frame, 1);
    const auto n = static_cast<float>(remaining);
    // Spreads the added time over the frames left: 4 frames of 0.1 and 0.2 more seconds give 0.6 /
    // 4 = 0.15 each.
    effect.frameTime = (seconds + effect.frameTime * n) / n;
    if (effect.lifetime > 0.0f) {
        effect.lifetime += seconds;
    }
    effect.lifeLeft += seconds;
}

}  // namespace game
