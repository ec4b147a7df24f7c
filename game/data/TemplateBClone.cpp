/*
 * Builds a fresh actor from a prototype. Settings are copied field by field into a new object, so
 * a new setting also needs its own line here or the copy keeps its default. What belongs to one
 * life is not taken from the prototype: health starts at the maximum, weapons are built from the
 * copied template ids, and the aim buffers are sized from those same templates. The order matters,
 * because the later steps read the copy's own fields: animations come before the frame width, and
 * weapon ids and phase A values before the code that uses them.
 */
#include <algorithm>

#include "game/data/TemplateB.h"
#include "game/data/WeaponTemplateDatabase.h"

namespace game {
namespace {

// Shot groups of the weapon template; 0 for none.
std::size_t ShotGroupCount(std::int32_t templateId) {
    // The guard has to precede the lookup, since a negative id means no weapon and must not reach
    // the database.
    if (templateId < 0) {
        return 0;
    }
    return WeaponTemplateDatabase::Instance().Get(templateId).Groups.size();
}

}  // namespace

// Returns null for a negative template id, so holders of WeaponA or WeaponB must test the pointer
// before use. Otherwise it makes a new weapon tied to this actor through its owner reference,
// which is why Clone calls it on the copy and not on the prototype.
std::shared_ptr<Weapon> TemplateB::MakeWeapon(std::int32_t templateId) const {
    if (templateId < 0) {
        return nullptr;
    }
    return std::make_shared<Weapon>(templateId, GetOwnerRef());
}

std::shared_ptr<TemplateB> TemplateB::Clone(const TemplateB& prototype, bool keepReward, float x, float y) {
    auto copy = std::make_shared<TemplateB>();
    TemplateB& c = *copy;
    const TemplateB& p = prototype;

    c.InterfaceFlag = p.InterfaceFlag;
    c.RecordId = p.RecordId;
    c.Position = {x, y};
    // Both positions start at the spawn point, so the first comparison of the two sees no
    // movement; the prototype's own position is ignored.
    c.PreviousPosition = {x, y};
    c.Animations = p.Animations;
    // Reads the copy's slot 0, so Animations must already be assigned. An actor with no frames
    // there gets width 0 instead of a call to front() on an empty list.
    c.FrameWidth = c.FramesOf(0).empty() ? 0 : c.FramesOf(0).front().Width;
    c.DrawOffset = p.DrawOffset;
    c.BodyBox = p.BodyBox;
    c.HurtBox = p.HurtBox;
    c.Frame = p.Frame;

    c.SpriteSheet = p.SpriteSheet;
    c.CategoryValue = p.CategoryValue;
    c.WeaponIdA = p.WeaponIdA;
    c.WeaponIdB = p.WeaponIdB;
    c.WindUpA = p.WindUpA;
    c.WindUpB = p.WindUpB;
    c.InterruptibleA = p.InterruptibleA;
    c.InterruptibleB = p.InterruptibleB;
    c.FiringTimeA = p.FiringTimeA;
    c.FiringTimeB = p.FiringTimeB;
    c.PhasePattern = p.PhasePattern;
    c.PhaseSwitchChance = p.PhaseSwitchChance;
    c.FirstPhase = p.FirstPhase;
    c.SecondLife = p.SecondLife;
    c.ReviveHoldTime = p.ReviveHoldTime;
    c.BumpFlag = p.BumpFlag;
    c.MaxHealth = p.MaxHealth;
    c.StunDamageFactor = p.StunDamageFactor;
    c.SmallDeathEffect = p.SmallDeathEffect;
    c.AreaEffect = p.AreaEffect;
    c.TriggerRadius = p.TriggerRadius;
    c.DamageRadius = p.DamageRadius;
    c.InterfaceValue = p.InterfaceValue;
    c.BehaviourType = p.BehaviourType;
    c.AttackMode = p.AttackMode;
    c.SpawnAnimation = p.SpawnAnimation;
    c.IntroAnimation = p.IntroAnimation;
    c.LoopSoundAnimation = p.LoopSoundAnimation;
    c.DisplayAnimation = p.DisplayAnimation;
    c.FirstTimerMin = p.FirstTimerMin;
    c.FirstTimerMax = p.FirstTimerMax;
    c.NearDistance = p.NearDistance;
    c.FarDistance = p.FarDistance;
    c.MoveSpeed = p.MoveSpeed;
    c.WanderSpeed = p.WanderSpeed;
    c.AttackSpeedFactorA = p.AttackSpeedFactorA;
    c.AttackSpeedFactorB = p.AttackSpeedFactorB;
    c.StateTimer = p.StateTimer;
    c.StateTimeMin = p.StateTimeMin;
    c.StateTimeMax = p.StateTimeMax;
    c.IdleChance = p.IdleChance;
    c.MovesInAttackA = p.MovesInAttackA;
    c.MovesInAttackB = p.MovesInAttackB;
    c.Immovable = p.Immovable;
    c.ChargesPlayer = p.ChargesPlayer;
    c.WanderChance = p.WanderChance;
    c.WanderMargin = p.WanderMargin;
    c.AttackMargin = p.AttackMargin;
    c.WrapAware = p.WrapAware;
    c.ArmouredInPhaseA = p.ArmouredInPhaseA;
    c.ArmouredInPhaseB = p.ArmouredInPhaseB;
    c.AlwaysArmoured = p.AlwaysArmoured;
    c.BouncesAtEdges = p.BouncesAtEdges;
    c.Material = p.Material;
    c.FleesAtHalfHealth = p.FleesAtHalfHealth;
    c.HideTimeFactor = p.HideTimeFactor;
    c.AttackIntervalMin = p.AttackIntervalMin;
    c.AttackIntervalMax = p.AttackIntervalMax;
    c.MuzzleOffset = p.MuzzleOffset;
    c.KnockbackDuration = p.KnockbackDuration;
    c.StrongKnockbackSpeed = p.StrongKnockbackSpeed;
    c.KnockbackEasingFamily = p.KnockbackEasingFamily;
    c.KnockbackEasingDirection = p.KnockbackEasingDirection;
    c.BounceFactor = p.BounceFactor;
    c.ImpulseFactor = p.ImpulseFactor;
    c.AmbientEffect = p.AmbientEffect;
    c.AmbientInterval = p.AmbientInterval;
    c.VulnerableMarkOffset = p.VulnerableMarkOffset;
    c.StunMarkOffset = p.StunMarkOffset;
    c.SlowRadius = p.SlowRadius;
    c.StunTime = p.StunTime;
    c.GaugeReward = p.GaugeReward;
    c.TelegraphEffectA = p.TelegraphEffectA;
    c.TelegraphEffectB = p.TelegraphEffectB;
    c.AimLockTime = p.AimLockTime;
    c.FixedBurstAim = p.FixedBurstAim;
    c.MaxUsesB = p.MaxUsesB;
    c.MaxUsesA = p.MaxUsesA;
    c.SeparationRadius = p.SeparationRadius;
    c.CohesionRadius = p.CohesionRadius;
    c.FacingMode = p.FacingMode;
    c.NeedsSight = p.NeedsSight;
    c.HurrySource = p.HurrySource;
    c.SummonIntervalMin = p.SummonIntervalMin;
    c.SummonIntervalMax = p.SummonIntervalMax;
    c.SummonInterval = p.SummonInterval;
    c.SummonKindMin = p.SummonKindMin;
    c.SummonKindMax = p.SummonKindMax;
    c.SummonsWhileAttacking = p.SummonsWhileAttacking;
    c.DamageSummonFraction = p.DamageSummonFraction;
    c.DamageSummonKindMin = p.DamageSummonKindMin;
    c.DamageSummonKindMax = p.DamageSummonKindMax;
    c.Sounds = p.Sounds;
    c.LoopSoundInterval = p.LoopSoundInterval;
    c.DisplayOffsetX = p.DisplayOffsetX;
    c.DisplayOffsetY = p.DisplayOffsetY;
    // Taken from the maximum, not from the prototype's current health, so a damaged prototype
    // still yields a copy at full health.
    c.Health = p.MaxHealth;
    // Summoned actors drop no currency.
    c.Reward = keepReward ? p.Reward : 0;

    // Each copy gets its own weapon objects; sharing the prototype's pointers would make actors
    // share firing state and owner.
    c.WeaponA = c.MakeWeapon(c.WeaponIdA);
    c.WeaponB = c.MakeWeapon(c.WeaponIdB);
    // One set of aim buffers serves both weapons, so it is sized for the larger: with 3 shot
    // groups in A and 5 in B, both lists get 5 zeroed entries. With no weapons they stay empty.
    const std::size_t aims = std::max(ShotGroupCount(c.WeaponIdA), ShotGroupCount(c.WeaponIdB));
    c.AimDirections.assign(aims, fw::Vec2f::Zero);
    c.AimLengths.assign(aims, 0.0f);

    // The copy starts in phase A, and the active wind-up, interruptible, firing time and speed
    // values are loaded from the A set to match. Changing the flag alone would leave the two out
    // of step.
    c.PhaseB = false;
    c.WindUp = c.WindUpA;
    c.Interruptible = c.InterruptibleA;
    c.FiringTime = c.FiringTimeA;
    c.AttackSpeedFactor = c.AttackSpeedFactorA;
    return copy;
}

}  // namespace game
