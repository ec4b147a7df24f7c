#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"
#include "framework/math/Vec2f.h"
#include "game/data/RoomActor.h"
#include "game/services/FmodEventInstanceHandle.h"
#include "game/world/CollisionBox.h"
#include "game/world/OwnerRef.h"
#include "game/world/Weapon.h"

namespace game {

class Effect;

// The frames of a regular actor's animation slots and the time each frame shows. Read once with the
// prototype and shared by every clone of it.
struct TemplateBAnimations {
    static constexpr std::int32_t SlotCount = 28;

    // A slot without frames is absent.
    std::array<std::vector<fw::IntRect>, SlotCount> Frames;
    std::array<float, SlotCount> FrameTimes{};
};

// One of the actor's two eased impulses (a push that fades over its duration).
struct TemplateBImpulse {
    float Timer = 0.0f;
    fw::Vec2f Direction;
    float Speed = 100.0f;
    float Duration = 0.8f;
    float CutSpeed = 0.0f;
    float MinimumTime = 0.0f;
    // Scales the speed when the pushed actor hits a wall.
    float WallFactor = 0.5f;
};

// A regular actor (a room's enemy): at once a record of the regular actors' database, read into one of
// its three groups, and the live actor that Clone makes of such a prototype. The fields below are the
// record's definition (read from the file, copied by Clone) and the live actor's state.
class TemplateB final : public RoomActor {
public:
    static constexpr std::int32_t SlotCount = TemplateBAnimations::SlotCount;
    static constexpr std::int32_t SoundCount = 21;
    static constexpr std::int32_t HitKindCount = 6;
    static constexpr std::int32_t WrapImageCount = 8;
    // The atlas set of the actors' sheets.
    static constexpr std::int32_t SpriteSet = 3;
    // The intro slot that means "no intro".
    static constexpr std::int32_t NoIntro = 29;
    // Attack slots 10..25 come in groups of four: the slot, its phase B variant, its vertical-wall
    // variant and that one's phase B variant.
    static constexpr std::int32_t FirstAttackSlot = 10;
    static constexpr std::int32_t LastAttackSlot = 25;

    // Shared with every clone of the prototype.
    std::shared_ptr<TemplateBAnimations> Animations;
    std::shared_ptr<Weapon> WeaponA;
    std::shared_ptr<Weapon> WeaponB;
    // The attached wind-up effect while it shows; owned by the effect ring.
    Effect* TelegraphEffect = nullptr;
    // One per shot group of the larger of the two weapons, for the telegraph lines.
    std::vector<fw::Vec2f> AimDirections;
    std::vector<float> AimLengths;

    std::int32_t RecordId = -1;
    bool InterfaceFlag = false;
    fw::Vec2f Position;
    fw::Vec2f PreviousPosition;
    fw::Vec2f DrawOffset;
    CollisionBox BodyBox;
    CollisionBox HurtBox;
    std::int32_t SpriteSheet = 0;
    // Width of slot 0's first frame: selects the size class.
    std::int32_t FrameWidth = 0;
    // Orders the profile's discovery array of the record's group.
    std::int32_t CategoryValue = 0;
    float MoveSpeed = 50.0f;
    float WanderSpeed = 10.0f;
    float MaxHealth = 9.0f;
    float Health = 9.0f;
    float HiddenClock = 0.0f;
    float StunDamageFactor = 1.0f;
    float MarkTimer = 0.0f;
    float ChillTimer = 0.0f;
    std::int32_t StatusFrame = 0;
    float StatusFrameClock = 0.0f;
    bool StatusFrameReverse = false;
    float SparkClock = 0.0f;
    float ChillFrameClock = 0.0f;
    std::int32_t ChillFrame = 0;
    std::int32_t BehaviourType = 7;
    std::int32_t State = 0;
    float StateTimer = 1.0f;
    float PathQueryClock = 0.0f;
    fw::Vec2f PathDirection;
    fw::Vec2f PathAxisDirection;
    float FirstTimerMin = 1.0f;
    float FirstTimerMax = 1.0f;
    bool Engaged = false;
    float StateTimeMin = 0.5f;
    float StateTimeMax = 1.5f;
    float IdleChance = 0.5f;
    float AttackSpeedFactor = 0.0f;
    float AttackSpeedFactorA = 0.0f;
    float AttackSpeedFactorB = 0.0f;
    bool MovesInAttackA = false;
    bool MovesInAttackB = false;
    bool Immovable = false;
    std::int32_t Material = 0;
    bool FleesAtHalfHealth = false;
    float HideTimeFactor = 1.0f;
    std::int32_t SpawnAnimation = 0;
    std::int32_t IntroAnimation = NoIntro;
    std::int32_t DisplayAnimation = 0;
    std::int16_t NearDistance = 5;
    std::int16_t FarDistance = 10;
    float WanderChance = 0.0f;
    float SeparationRadius = 0.0f;
    float CohesionRadius = 0.0f;
    float FlockClock = 0.0f;
    std::int32_t WallSide = 0;
    bool ChargesPlayer = false;
    std::int32_t WanderMargin = 0;
    bool BouncesAtEdges = false;
    std::int32_t AttackMargin = 0;
    fw::Vec2f Heading;
    std::int32_t Frame = 0;
    std::int32_t Orientation = 0;
    std::int32_t FacingMode = 0;
    float FrameClock = 0.0f;
    std::int32_t Animation = 0;
    std::int32_t AttackMode = 0;
    // Weapon template ids of the actor's two phases; negative for none.
    std::int32_t WeaponIdA = 0;
    std::int32_t WeaponIdB = 0;
    float AttackTimer = 0.0f;
    float WindUpA = 0.3f;
    float WindUpB = 0.3f;
    float WindUp = 0.3f;
    float FiringTimeA = 0.0f;
    float FiringTimeB = 0.0f;
    float FiringTime = 0.0f;
    float FiringTimer = 0.0f;
    std::int32_t PhasePattern = 0;
    std::int32_t FirstPhase = 0;
    float PhaseSwitchChance = 1.0f;
    bool SecondLife = false;
    float ReviveHoldTime = 0.0f;
    bool Reviving = false;
    bool ReviveFast = false;
    bool PhaseB = false;
    bool DashStarted = false;
    fw::Vec2f DashStart;
    float DashTime = 0.0f;
    std::int32_t TelegraphEffectA = -1;
    std::int32_t TelegraphEffectB = -1;
    float AimLockTime = 0.0f;
    fw::Vec2f LockedAim = fw::Vec2f::UnitX;
    bool FixedBurstAim = false;
    fw::Vec2f BurstAim = fw::Vec2f::UnitX;
    fw::Vec2f AimTargetPoint;
    std::int32_t MaxUsesB = 2;
    std::int32_t MaxUsesA = 2;
    std::int32_t UsesA = 0;
    std::int32_t UsesB = 0;
    float TelegraphClock = 0.0f;
    float BlinkClock = 0.0f;
    bool BlinkOn = true;
    float SummonIntervalMin = 0.0f;
    float SummonIntervalMax = 0.0f;
    std::int32_t SummonKindMin = 0;
    std::int32_t SummonKindMax = 0;
    bool SummonsWhileAttacking = false;
    float SummonInterval = 0.0f;
    float DamageSummonFraction = 0.0f;
    std::int32_t DamageSummonKindMin = 0;
    std::int32_t DamageSummonKindMax = 0;
    float DamageTaken = 0.0f;
    float SummonTimer = 0.0f;
    std::int32_t DisplayOffsetX = 0;
    std::int32_t DisplayOffsetY = 0;
    fw::Vec2f DefaultAim = fw::Vec2f::UnitX;
    bool CanAct = false;
    bool InSight = false;
    float SightClock = 0.0f;
    // The player's image shifted by (0,-240), (+336,-240), (+336,0), (+336,+240), (0,+240),
    // (-336,+240), (-336,0), (-336,-240) is in sight (wrapping floors).
    std::array<bool, WrapImageCount> WrapSight{};
    bool WrapAware = false;
    float AttackIntervalMin = 1.0f;
    float AttackIntervalMax = 4.0f;
    fw::Vec2f MuzzleOffset;
    bool NeedsSight = true;
    // A hit of this source (4: any) cuts the attack timer to the wind-up; 5 never.
    std::int32_t HurrySource = 5;
    std::int32_t SmallDeathEffect = 3;
    std::int32_t AreaEffect = 33;
    float TriggerRadius = 16.0f;
    float DamageRadius = 16.0f;
    float KnockbackTimer = 0.0f;
    float KnockbackStagger = 0.0f;
    fw::Vec2f KnockbackDirection;
    float KnockbackSpeed = 100.0f;
    bool EasedKnockback = false;
    bool KnockbackBounced = false;
    float KnockbackDuration = 0.25f;
    float StrongKnockbackSpeed = 1000.0f;
    std::int32_t KnockbackEasingFamily = 0;
    std::int32_t KnockbackEasingDirection = 0;
    float BounceFactor = 0.5f;
    float DeferredDamage = 0.0f;
    std::int32_t DeferredSource = 8;
    float StunTime = 1.5f;
    float ImpulseFactor = 1.0f;
    bool BumpFlag = false;
    bool HitAnotherActor = false;
    TemplateBImpulse ImpulseA;
    TemplateBImpulse ImpulseB;
    float InterfaceValue = 0.0f;
    float StunFrameClock = 0.0f;
    std::int32_t StunFrame = 0;
    float StunTimer = 0.0f;
    bool StunExtended = false;
    fw::Vec2f StunMarkOffset;
    float VulnerableTimer = 0.0f;
    std::int32_t VulnerableFrame = 0;
    float VulnerableFrameClock = 0.0f;
    bool ArmouredInPhaseA = false;
    bool ArmouredInPhaseB = false;
    bool AlwaysArmoured = false;
    float ShakeTimer = 0.0f;
    fw::Vec2f ShakeOffset;
    float FlashTimer = 0.0f;
    std::int32_t FlashFrame = 0;
    float FlashFrameClock = 0.0f;
    float FlashCooldown = 0.0f;
    float PushCooldown = 0.0f;
    // Id of the last attack of each hit kind, so that one attack hits once.
    std::array<std::int32_t, HitKindCount> LastHitIds{-1, -1, -1, -1, -1, -1};
    float HitStun = 0.0f;
    fw::Vec2f VulnerableMarkOffset;
    bool InterruptibleA = false;
    bool InterruptibleB = false;
    bool Interruptible = false;
    // -1 off.
    std::int32_t ChargeGlowFrame = -1;
    float ChargeGlowClock = 0.0f;
    float SlowRadius = 0.0f;
    float PlayerDistance = std::numeric_limits<float>::max();
    float FrozenIdleClock = 0.0f;
    std::int32_t FrozenIdleFrame = 0;
    float FreezeDamage = 0.0f;
    float FreezeTimer = 0.0f;
    float GaugeReward = 0.0f;
    std::int32_t Reward = 0;
    float DeathTimer = 0.0f;
    float DeathEffectClock = 0.0f;
    fw::IntPoint2 Jitter;
    float RepeatHitFactor = 0.0f;
    float ComboCount = 0.0f;
    float ComboMultiplier = 0.0f;
    float ComboValue = 0.0f;
    float SmokeClock = 0.0f;
    std::int32_t AmbientEffect = -1;
    float AmbientInterval = 0.1f;
    float AmbientClock = 0.0f;
    // Sound numbers 1..21 at indexes 0..20; read them with Sound(number).
    std::array<std::int32_t, SoundCount> Sounds{};
    std::int32_t LoopSoundAnimation = 2;
    float LoopSoundInterval = 0.15f;
    float LoopSoundClock = 0.0f;
    FmodEventInstanceHandle FiringSound;
    FmodEventInstanceHandle WindUpSound;
    bool RelocatePending = false;

    // Defaults, 28 absent slots, slot 0 selected.
    TemplateB();
    TemplateB(const TemplateB&) = delete;
    TemplateB& operator=(const TemplateB&) = delete;

    // Reads the record at position index of its group; index becomes the record id. Bad data is a
    // DataFileError naming the record (or the reader's end-of-data error).
    void Read(fw::BinaryReader& reader, std::int32_t index);
    // A live actor at (x, y) sharing the prototype's animation slots, with its own weapons. Its reward
    // is the prototype's when keepReward is set (actors a room places), 0 otherwise (summons).
    static std::shared_ptr<TemplateB> Clone(const TemplateB& prototype, bool keepReward, float x, float y);

    // Animation slots.
    // The slot exists and holds frames.
    bool HasAnimation(std::int32_t slot) const noexcept;
    // Frame time x (frame count - 1): the last frame does not count. 0 for an absent slot.
    float AnimationLength(std::int32_t slot) const noexcept;
    // Starts slot from its first frame, unless the slot is absent or the actor is in its death sequence;
    // slot 10 lights the charge glow, every slot but 14 and 18 puts it out.
    void SetAnimation(std::int32_t slot) noexcept;
    // The slot drawn for the current animation: the wall variant for actors on a side wall, then the
    // phase B variant of an attack slot where it exists.
    std::int32_t ResolveAnimationVariant() const noexcept;
    // Steps the display animation of the interface's entry list.
    void UpdateAnimation(float dt) noexcept;
    // The frames of the display slot (empty when it is absent).
    const std::vector<fw::IntRect>& GetDisplayFrames() const noexcept;
    const std::vector<fw::IntRect>& FramesOf(std::int32_t slot) const noexcept;
    float FrameTimeOf(std::int32_t slot) const noexcept;

    // Sound number 1..21; 0 for any other number.
    std::int32_t Sound(std::int32_t number) const noexcept;

    // Queries.
    // 0 for frame width 32, 1 for 48, 2 otherwise.
    std::int32_t GetSizeClass() const noexcept;
    // Owner kind of the actor's weapons and shots: 3 for frame width 64 and above, 2 for 48, 1 otherwise.
    std::int32_t GetOwnerKind() const noexcept;
    // {owner kind, record id, this}; a negative record id gives no owner kind and id -1.
    OwnerRef GetOwnerRef() const noexcept override;
    CollisionBox GetHurtBox() const noexcept override { return HurtBox; }
    std::int32_t GetRecordId() const noexcept override { return RecordId; }
    std::int32_t GetCategoryValue() const noexcept override { return CategoryValue; }
    std::int32_t GetInterfaceFlag() const noexcept override { return InterfaceFlag ? 1 : 0; }
    std::int32_t GetReward() const noexcept override { return Reward; }
    std::int32_t GetMaterial() const noexcept override { return Material; }
    fw::Vec2f GetPosition() const noexcept override { return Position; }
    void SetPosition(fw::Vec2f position) noexcept override { Position = position; }
    // Loads the actor's sheet of the actors' atlas set.
    void EnsureSprites() override;
    fw::Vec2f GetPreviousPosition() const noexcept override { return PreviousPosition; }
    // Health over max health, max health raised x1.5 or x2 by the profile's health mode 1 or 2.
    float GetHealthFraction() const override;
    float GetComboLevel() const noexcept;
    float GetComboPitch() const noexcept;
    bool IsAlive() const noexcept override;
    bool IsDead() const noexcept override { return !IsAlive(); }
    bool IsOutOfHealth() const noexcept;
    bool IsTargetable() const noexcept;
    bool IsHidden() const noexcept;
    bool CanBeInterrupted() const noexcept;
    bool IsAttackingPose() const noexcept;
    bool IsAttackAnimation() const noexcept { return Animation > 9; }
    bool IsWindUpOrAttackSlot() const noexcept {
        return Animation >= FirstAttackSlot && Animation <= LastAttackSlot;
    }
    bool IsBeingKnockedBack() const noexcept override { return KnockbackTimer > 0.0f && EasedKnockback; }
    void MarkHitAnotherActor() noexcept override { HitAnotherActor = true; }
    bool HasHitAnotherActor() const noexcept override { return HitAnotherActor; }

    // Room actor operations.
    void Reset(bool live, Room* room, std::int32_t keep) override;
    bool IsDefeated() const override;
    bool IsFinished() const override;
    bool IsDying() const override;
    void Update(Player& player, Room& room, float dt) override;
    bool IsLastStandingCandidate() const override;
    void BecomeLastStanding() override;
    void StopSounds() override;
    void ValidateSounds() override;
    std::int32_t GetCategory() const override;
    std::int32_t GetKind() const override;
    bool IsFeatured() const override;
    float GetFeaturedGauge() const override;
    float GetComboValueA() const override;
    float GetComboValueB() const override;
    std::string GetName() const override;
    std::int32_t GetFeaturedNumber() const override;
    std::int32_t GetTextIndex() const override;
    bool IsVariant() const override;
    bool IsSecondForm() const override;
    std::int32_t GetDropAmount() const override;
    std::int32_t GetDeathDropFrames() const override;
    float GetAngle() const override;
    float GetExtentX() const override;
    float GetExtentY() const override;
    bool IsSightActive() const override;
    bool TakeDamage(float amount, std::int32_t kind, fw::Vec2f source) override;
    bool StrikeHit(std::int32_t attackId, fw::Vec2f origin) override;
    bool LightHit(std::int32_t attackId, fw::Vec2f origin) override;
    bool LungeHit(std::int32_t attackId, fw::Vec2f origin, fw::Vec2f direction, float distance, float time) override;
    std::int32_t HeavyHit(std::int32_t attackId, fw::Vec2f direction, fw::Vec2f point, float strength) override;
    void BlastHit(bool dedupe, bool knocks, std::int32_t attackId, float damage, float strength, float duration, fw::Vec2f direction, float speedFactor) override;
    bool PushHit(float damage, float strength, float duration, fw::Vec2f direction) override;
    bool CanBeStruck() const override;
    float GetImpactWeight() const override;
    float GetSizeFactor() const override;
    bool IsShotImmune() const override;
    bool IgnoresProjectiles() const override;
    float DeflectChance() const override;
    void NotifySmashStart(std::int32_t attackId, float windUp) override;
    bool IsAutoTargetExempt() const override;
    void OnSuperStart() override;
    void TakeSuperHit() override;
    void QueueSuperFinish(float delay) override;
    bool HurtsOnTouch() const override;
    bool IsStunned() const override;
    void CancelAttack() override;
    void Freeze(float duration) override;
    void FreezeHit() override;
    void MakeVulnerable() override;
    void Shake() override;
    void DelayAttack(std::int32_t attackId) override;
    void LimitIntroWait(float seconds) override;
    void ExtendStunOnImpact() override;
    void StartHitFlash() override;
    void OnPlayerHit() override;
    void OnPlayerNotice() override;
    void Draw(fw::QuadBatch& batch, fw::Vec2f offset) override;
    void DrawOverlay(fw::QuadBatch& batch, fw::Vec2f offset) override;
    void DrawExtra(fw::QuadBatch& batch, float a, float b, float c, float d, float e, float f) override;
    void DrawIcon(fw::QuadBatch& batch, fw::Vec2f position) override;
    OwnerRef GetHitSource() const override;
    std::span<SightPoint* const> GetSightPoints() const override;
    // Room effort measures: one actor, no time of its own, its reward.
    float GetEffortCount() const override { return 1.0f; }
    float GetEffortTime() const override { return 0.0f; }
    std::int32_t GetEffortValue() const override { return Reward; }
    bool HasAlternateName() const override { return false; }

    // Spawn, phases, relocation, the per-frame update and the attack.
    // Chooses and enters phase A or B (force: the other phase).
    void ChoosePhase(bool force);
    void EnterPhaseA();
    void EnterPhaseB();
    // Moves a resurfacing actor next to the player (or to its phase's place).
    void Relocate(Room& room, float playerX, float playerY);
    // The animation step that ends every update.
    void AdvanceAnimation(float dt);
    // Which of the eight wrapped images of the player are in sight.
    void UpdateWrapSight(float playerX, float playerY, std::span<const std::uint8_t> tiles);
    // Counts the attack down, winds up, strikes and fires; hits pass a push (player and room may be
    // absent then).
    void UpdateAttack(Player* player, Room* room, float dt, fw::Vec2f push);
    // Pushes the attack back or cancels it; true when an attack was cancelled.
    bool InterruptAttack(std::int32_t reason, float extra);
    // Weapon B in phase B, else weapon A (either may be null).
    const std::shared_ptr<Weapon>& CurrentWeapon() const noexcept { return PhaseB ? WeaponB : WeaponA; }
    // Firing, or holding every actor it summons in play.
    static bool IsWeaponBusy(const Weapon* weapon) noexcept;
    // Selections active with health mode 2: faster moves and shorter attack intervals.
    static bool IsHealthModeTwo();
    // Max health raised x1.5 or x2 by the profile's health mode.
    float ScaledMaxHealth() const;
    // The time to the next attack: min + k x r x (max - min), k 0.65 in health mode 2.
    float NextAttackInterval() const;
    // Registers the weapons' spawned-actor function: clones kept without reward at the zero point,
    // reset as not yet live.
    static void RegisterSpawnedActorFunction();
    // Lets the wind-up effect finish and forgets it.
    void ReleaseTelegraph();

    // Deals and clears damage held back during a knockback (its source and the knockback direction).
    void ApplyDeferredDamage();
    // Movement and steering: the state machine of the behaviour types, the steering of each state,
    // the tile-swept move with its wall reactions and room wrap, and the bumps of a hard-pushed actor.
    // Behaviour types 2, 5 and 7 move along one axis of their wall.
    bool IsAxisMover() const noexcept;
    // The next movement state when the state timer has run out; cellDistance is the distance field's
    // value under the actor.
    void DecideNextState(std::int32_t cellDistance);
    // Idle or walk a random heading for a random time.
    void Wander();
    void ChooseSteering(std::int32_t cellDistance, float playerX, float playerY, float dt, fw::Vec2f& mainDirection,
                        fw::Vec2f& secondDirection, float& speed);
    void Move(Room& room, fw::Vec2f mainDirection, fw::Vec2f secondDirection, float speed, float dt);
    // Bumps every other listed actor met by this knocked-back actor during the step.
    void CollideWithActors();
    // True when the two moving circles met during the step and the bump was applied to both actors.
    bool ResolveActorContact(RoomActor& other, fw::Vec2f centre, fw::Vec2f previousCentre, float radius,
                             fw::Vec2f otherCentre, fw::Vec2f otherPreviousCentre, float otherRadius);
    // After a wrap around the room edge, a knockback that has slowed down goes on as impulse A.
    void WrapKnockbackToImpulse();
    // Hits, damage, death, drops and drawing.
    // Hit sources handed to TakeDamage.
    static constexpr std::int32_t SourceStrike = 0;
    static constexpr std::int32_t SourceLunge = 1;
    static constexpr std::int32_t SourceHeavy = 2;
    static constexpr std::int32_t SourcePush = 3;
    static constexpr std::int32_t SourceLight = 5;
    static constexpr std::int32_t SourceFreeze = 7;
    static constexpr std::int32_t SourceDeferredHeavy = 8;
    static constexpr std::int32_t SourceRevivalEnd = 9;
    static constexpr std::int32_t SourceDeferredBlast = 10;
    static constexpr std::int32_t SourceForced = 13;
    // Slots of LastHitIds.
    static constexpr std::int32_t HitKindStrike = 0;
    static constexpr std::int32_t HitKindLunge = 1;
    static constexpr std::int32_t HitKindHeavy = 2;
    static constexpr std::int32_t HitKindDelay = 3;
    static constexpr std::int32_t HitKindLight = 4;
    static constexpr std::int32_t HitKindBlast = 5;
    // Frame width from which an actor is large: a death sequence, the revival's shake and the scatter.
    static constexpr std::int32_t LargeFrameWidth = 64;
    // A hit of the largest float ends the actor outright, past every modifier; an attack timer at it
    // never runs out.
    static constexpr float LargestFloat = std::numeric_limits<float>::max();
    // The combo option: combos multiply damage and the hit sound's pitch follows them.
    static constexpr std::int32_t ComboOption = 12;
    // The run flag under which stunned actors take more damage and stay stunned longer.
    static constexpr std::int32_t StunRunFlag = 4;
    // The slot of a knocked-back or stunned actor.
    static constexpr std::int32_t KnockedSlot = 26;

    // The hit unless it leaves the actor alive: the lethal damage waits until the knockback ends (or a
    // wall stops it) while the actor already gives its gauge reward and, when small, its pickups. True
    // when the hit was held.
    bool DeferLethalHit(std::int32_t source, float amount, fw::Vec2f direction);
    // Ends the second-life transition: the drops, sounds and the area effect of a death.
    void FinishRevive();
    // Launches the carried reward as pickups (count < 1: the whole reward; count pickups' worth
    // otherwise) and 4 to 7 of the smallest change along the direction (anywhere for a zero one).
    void DropPickups(std::int32_t count, fw::Vec2f direction);
    // Holds the attached wind-up effect seconds longer: its frames slow to fit and its life grows.
    void StretchTelegraph(float seconds);
    // One copy of the actor: status underlay, body with its hit flash, chill, stun stars and the
    // vulnerable mark.
    void DrawSprite(fw::QuadBatch& batch, fw::Vec2f offset);
    // The aim lines of a wind-up whose weapon shows them.
    void DrawTelegraphLines(fw::QuadBatch& batch, fw::Vec2f offset);
    // The aim mark over the actor while it lies within the cone of the direction seen from point.
    void DrawConeIndicator(fw::QuadBatch& batch, fw::Vec2f offset, fw::Vec2f direction, fw::Vec2f point);
    // The entry list's frame of a prototype at the point.
    void DrawDisplay(fw::QuadBatch& batch, fw::Vec2f point);
    bool IsLarge() const noexcept { return FrameWidth >= LargeFrameWidth; }

private:
    // The one place live weapons are made, for the clone's owner value.
    std::shared_ptr<Weapon> MakeWeapon(std::int32_t templateId) const;

    // Steps of the update and the attack.
    void StepStateTimer(std::int32_t cellDistance, float dt);
    // The velocity of the impulses and the knockback for this step (zero when none runs).
    fw::Vec2f StepPushes(float dt);
    void StepStatusTimers(float dt);
    void StepDeathSequence(float dt);
    void StepSummons(Room& room, fw::Vec2f playerPosition, float dt);
    void TouchRoomDecorations(Room& room);
    void UpdateSight(fw::Vec2f playerPosition, std::span<const std::uint8_t> tiles, float dt);
    // The nearest image of the player in sight (the player itself when none is).
    fw::Vec2f NearestVisiblePlayerImage(fw::Vec2f playerPosition) const;
    void UpdateFacingAndAmbience(fw::Vec2f playerPosition, float dt);
    void StartWindUp();
    void RestartWindUpSound();
    // The slam sound and effect at origin; harms the player within the damage radius.
    void Slam(Player* player, fw::Vec2f origin);
    // The body box keeps the attack margin from every playfield edge.
    bool IsClearOfEdges() const;
    bool IsLinedUp(fw::Vec2f playerPosition, fw::Vec2f origin) const;
    void UpdateChargeAttack(Player* player, fw::Vec2f origin, float dt);
    // True on the frame of the slam.
    bool UpdateSlamAttack(Player* player, fw::Vec2f origin, float dt);
    void UpdateTelegraphLines(Player* player, Room* room, fw::Vec2f aim, fw::Vec2f origin, float dt);
    void FireWeapon(Room* room, const std::shared_ptr<Weapon>& weapon, fw::Vec2f target, fw::Vec2f aimPoint,
                    fw::Vec2f origin, bool strike, bool toPlayerPool, bool pushedReflex, float dt);
    void ApplyRecoil(const std::shared_ptr<Weapon>& weapon, const FireResult& result);
    // Ends a firing burst: the weapons reset (when asked), the firing sound stopped after its stop sound,
    // the firing timer and both impulses cleared.
    void StopFiring(bool resetWeapons);
    // Movement helpers.
    // The unit vector along v; the zero vector stays zero.
    static fw::Vec2f UnitOrZero(fw::Vec2f v) noexcept;
    // State timer += a random time between the state time bounds.
    void AddStateTime();
    // Knockback or impulse motion is running.
    bool IsPushed() const noexcept;
    // Steps 2 and 3 of a move: the box swept from start along direction, in sub-steps when long.
    SweepResult SweepMove(std::span<const std::uint8_t> tiles, fw::Vec2f start, fw::Vec2f direction, float speed,
                          float dt);
    // The reaction of a pushed actor to a wall on one axis.
    void HitWallWhilePushed(Room& room, const SweepResult& contact, bool horizontal);
    // Separation from and cohesion with live actors of the same record.
    void Flock(fw::Vec2f& mainDirection, float dt);
    // Hits, damage, death, drops and drawing.
    // Records the attack id of the hit kind; true when it repeats the last one.
    bool RepeatsHit(std::int32_t kind, std::int32_t attackId) noexcept;
    // The push of a strike or light hit (no knockback running): a short plain knockback away from origin.
    void StartStrikeKnockback(fw::Vec2f origin, bool edgeRule);
    // Keeps only the wall's component of a push for an actor on a wall.
    fw::Vec2f LockToWallAxis(fw::Vec2f v) const noexcept;
    // Armour turns the push into a shake.
    fw::Vec2f ApplyArmour(fw::Vec2f v) noexcept;
    // Shows the slot from its first frame without the rules of SetAnimation (the glow goes out).
    void ShowSlotDirectly(std::int32_t slot) noexcept;
    // A walking actor stands (slot 0) at once.
    void StopWalking() noexcept;
    // The hit stun of a hit, which also stops a walk.
    void ResetWalk() noexcept;
    float WithMarkedBonus(float damage) const noexcept;
    void AdvanceStrikeCombo();
    // Sets the combo multiplier of a heavy hit and answers its knockback speed factor.
    float ConsumeComboForHeavyHit();
    // The eased knockback of a heavy hit or a stunning blast.
    void StartHeavyKnockback(fw::Vec2f direction, float timer, float speedFactor);
    // Interrupts the attack for a heavy hit (reason 2) or a stunning blast (reason 12); true when the
    // actor was stunned.
    bool ApplyStun(std::int32_t reason, bool heavy, float strength);
    void ApplyPushImpulse(float strength, float duration, fw::Vec2f direction);
    void ApplyStatuses();
    float ScalePushDamage(float damage) noexcept;
    // Attack mode 5 fires back along the direction of a hit.
    void FireBack(fw::Vec2f direction);
    bool WeaponASummons() const noexcept;
    // The clean-up, screen shake and rumble of a large actor's death or revival.
    void ShakeForLargeDeath();
    // Plays sound number 1..21 of the record.
    FmodEventInstanceHandle PlayRecordSound(std::int32_t number) const;
    // An effect of the world layer; none for a number the effect table does not hold.
    Effect* SpawnWorldEffect(std::int32_t type, fw::Vec2f position, float angle) const;
    void StartWindUpPresentation();
    void Die(std::int32_t source, float amount, fw::Vec2f direction);
};

}  // namespace game
