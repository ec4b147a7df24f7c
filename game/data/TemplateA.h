#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"
#include "framework/math/Vec2f.h"
#include "game/data/EventTrack.h"
#include "game/data/RoomActor.h"
#include "game/data/SightPoint.h"
#include "game/data/SoundCue.h"
#include "game/data/SubRecordA.h"
#include "game/data/TemplateElements.h"
#include "game/data/TemplateTreeNode.h"
#include "game/data/TemplateValueTable.h"
#include "game/world/CollisionBox.h"
#include "game/world/OwnerRef.h"

namespace game {

// The featured actor (a room's large foe): a body with a tree of parts, weapons, effect emitters,
// sight points and sound cues, all driven by clips and per-clip event tracks. Its database holds the
// prototypes read from the data file; rooms keep clones, which are the live actors. Elements point
// at their actor and parts by address, so an actor is never copied or moved.
class TemplateA final : public RoomActor {
public:
    // Owner kind of the actor's weapons and shots.
    static constexpr std::int32_t OwnerKind = 4;
    // The atlas set of the actor's sheets; its icon lies on sheet IconSheet of set IconSet.
    static constexpr std::int32_t SpriteSet = TemplateTreeNode::SpriteSet;
    static constexpr std::int32_t IconSheet = 14;
    static constexpr std::int32_t IconSet = 3;

    // Definition: read from the file and copied by Clone.
    std::string Name;
    std::vector<std::unique_ptr<TemplateTreeNode>> Parts;
    std::vector<SubRecordA> Clips;
    std::vector<WeaponMount> Weapons;
    // Per clip, one track per entry of AllWeapons: when that weapon fires during the clip. The other
    // tables and the telegraph tracks are per clip in the same way.
    std::vector<std::vector<EventTrack>> WeaponTracks;
    std::vector<BurstMount> Bursts;
    std::vector<std::vector<EventTrack>> BurstTracks;
    std::vector<SightPoint> SightPointsA;
    std::vector<SightPoint> SightPointsB;
    std::vector<std::vector<EventTrack>> SightTracks;
    // A clip whose telegraph track has keys is telegraphed.
    std::vector<EventTrack> TelegraphTracks;
    // Per clip, rectangles in room units from which its movement target is chosen; an entry the
    // file marks absent is the zero rectangle.
    std::vector<std::vector<fw::IntRect>> TargetAreas;
    std::vector<SoundCue> Cues;
    std::vector<std::vector<EventTrack>> CueTracks;
    std::vector<TemplateValueTable> ThresholdTable1;
    std::vector<TemplateValueTable> ThresholdTable2;
    std::int32_t RecordId = -1;
    fw::IntRect IconRect;
    std::int32_t SpriteSheet = 0;
    // Picks the actor manager's discovery array and draw pass; orders the profile's discovery array.
    std::int32_t CategoryValue = 0;
    fw::Vec2f Extent1;
    // While the dying clip's frame is below this, the dying actor keeps dropping pickups.
    std::int32_t DeathDropFrames = 0;
    fw::Vec2f Extent2;
    CollisionBox BodyBox;
    std::int32_t HitSound = 0;
    // Kept with the record; the behaviour does not use it.
    std::int32_t SpareValue = 0;
    std::int32_t StartClip = -1;
    std::int32_t StunClip1 = -1;
    std::int32_t StunClip2 = -1;
    std::int32_t DyingClip = -1;
    // -1: the actor has no second form.
    std::int32_t TransformClip = -1;
    std::int32_t MaxHealth1 = 9;
    std::int32_t MaxHealth2 = 9;
    std::int32_t Material = 0;
    std::int32_t DropAmount = 0;
    bool KnockbackProof1 = false;
    bool KnockbackProof2 = false;
    float KnockbackDuration = 0.8f;
    float KnockbackSpeed = 700.0f;
    std::int32_t KnockbackEaseFamily = 9;
    std::int32_t KnockbackEaseDirection = 1;
    float BounceFactor = 0.5f;
    fw::Vec2f StunMarkOffset;
    float StunTime1 = 3.0f;
    float StunTime2 = 3.0f;
    fw::Vec2f GlowOffset;
    fw::IntPoint2 IconOffset;

    // Derived after reading and after cloning.
    // Every part in pre-order, each with its depth (roots 0).
    std::vector<TemplateTreeNode*> AllParts;
    // AllParts sorted by draw order; equal values keep their pre-order.
    std::vector<TemplateTreeNode*> PartsInDrawOrder;
    // The body's, then each root part's subtree's.
    std::vector<Weapon*> AllWeapons;
    std::vector<EffectEmitter*> AllBursts;
    // Sight points A, then B, then the parts'.
    std::vector<SightPoint*> AllSightPoints;
    // Ascending clip numbers that are none of the five special clips and whose link value is 0 or more.
    std::vector<std::int32_t> RegularClips;

    // Run-time state.
    float Health = 0.0f;
    bool Dead = false;

    TemplateA() = default;
    TemplateA(const TemplateA&) = delete;
    TemplateA& operator=(const TemplateA&) = delete;

    // Reads the record at position index of its file; index becomes the record id. Bad data is a
    // DataFileError naming the record (or the reader's end-of-data error).
    void Read(fw::BinaryReader& reader, std::int32_t index);
    // A live actor that shares nothing mutable with this one, at full first-form health.
    std::shared_ptr<TemplateA> Clone() const;
    // Loads the actor's sheet and its parts' sheets.
    void EnsureSprites() override;
    // {OwnerKind, record id, this}; a negative id gives no owner kind and id -1, and a prototype (not
    // held by a shared pointer) names no actor.
    OwnerRef GetOwnerRef() const override;

    std::string GetName() const override { return Name; }
    std::span<SightPoint* const> GetSightPoints() const override { return AllSightPoints; }

    // Room actor operations.
    void Reset(bool live, Room* room, std::int32_t keep) override;
    bool IsAlive() const override;
    bool IsDefeated() const override;
    bool IsFinished() const override;
    bool IsDying() const override;
    bool IsDead() const override;
    void Update(Player& player, Room& room, float dt) override;
    bool IsLastStandingCandidate() const override;
    void BecomeLastStanding() override;
    void StopSounds() override;
    void ValidateSounds() override;
    std::int32_t GetCategory() const override;
    std::int32_t GetRecordId() const override;
    std::int32_t GetCategoryValue() const override;
    std::int32_t GetKind() const override;
    bool IsFeatured() const override;
    float GetFeaturedGauge() const override;
    float GetComboValueA() const override;
    float GetComboValueB() const override;
    std::int32_t GetFeaturedNumber() const override;
    std::int32_t GetInterfaceFlag() const override;
    std::int32_t GetTextIndex() const override;
    bool HasAlternateName() const override;
    bool IsVariant() const override;
    bool IsSecondForm() const override;
    std::int32_t GetReward() const override;
    std::int32_t GetDropAmount() const override;
    std::int32_t GetDeathDropFrames() const override;
    float GetHealthFraction() const override;
    fw::Vec2f GetPosition() const override;
    void SetPosition(fw::Vec2f position) override;
    fw::Vec2f GetPreviousPosition() const override;
    float GetAngle() const override;
    float GetExtentX() const override;
    float GetExtentY() const override;
    bool IsSightActive() const override;
    CollisionBox GetHurtBox() const override;
    bool TakeDamage(float amount, std::int32_t kind, fw::Vec2f source) override;
    bool StrikeHit(std::int32_t attackId, fw::Vec2f origin) override;
    bool LightHit(std::int32_t attackId, fw::Vec2f origin) override;
    bool LungeHit(std::int32_t attackId, fw::Vec2f origin, fw::Vec2f direction, float distance, float time) override;
    std::int32_t HeavyHit(std::int32_t attackId, fw::Vec2f direction, fw::Vec2f point, float strength) override;
    void BlastHit(bool dedupe, bool knocks, std::int32_t attackId, float damage, float strength, float duration, fw::Vec2f direction, float speedFactor) override;
    bool PushHit(float damage, float strength, float duration, fw::Vec2f direction) override;
    bool CanBeStruck() const override;
    std::int32_t GetMaterial() const override;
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
    void MarkHitAnotherActor() override;
    bool HasHitAnotherActor() const override;
    void ExtendStunOnImpact() override;
    void StartHitFlash() override;
    void OnPlayerHit() override;
    void OnPlayerNotice() override;
    void Draw(fw::QuadBatch& batch, fw::Vec2f offset) override;
    void DrawOverlay(fw::QuadBatch& batch, fw::Vec2f offset) override;
    void DrawExtra(fw::QuadBatch& batch, float a, float b, float c, float d, float e, float f) override;
    void DrawIcon(fw::QuadBatch& batch, fw::Vec2f position) override;
    float GetEffortCount() const override;
    std::int32_t GetEffortValue() const override;
    float GetEffortTime() const override;
    OwnerRef GetHitSource() const override;

    // Clip playing and the fixed-step update: the run-time state and the clip machinery.
    // The position is the offset (the clip's origin in room units) plus the clip's position.
    fw::Vec2f Offset;
    fw::Vec2f ClipPosition;
    fw::Vec2f Position;
    fw::Vec2f PreviousPosition;
    float ClipAngle = 0.0f;
    float Angle = 0.0f;
    // The clip playing, -1 when none; the clip chosen to play next, -1 when none.
    std::int32_t CurrentClip = -1;
    std::int32_t QueuedClip = -1;
    // A chained or weighted choice is in force.
    bool ChainActive = false;
    // The player's blast and push hits mark (double damage) and chill the actor.
    float MarkTime = 0.0f;
    float ChillTime = 0.0f;
    std::int32_t MarkFrame = 0;
    float MarkClock = 0.0f;
    bool MarkFlip = false;
    float SmokeClock = 0.0f;
    float ChillClock = 0.0f;
    std::int32_t ChillFrame = 0;
    float FlashTime = 0.0f;
    std::int32_t FlashFrame = 0;
    float FlashClock = 0.0f;
    float FlashCooldown = 0.0f;
    // The last attack id taken by the strike, light, lunge, heavy and blast hits.
    std::array<std::int32_t, 5> LastHitIds{-1, -1, -1, -1, -1};
    float HitLockTime = 0.0f;
    float KnockbackTime = 0.0f;
    fw::Vec2f KnockbackDirection;
    // The knockback's initial speed (the record's KnockbackSpeed scaled by the hit).
    float KnockbackStartSpeed = 0.0f;
    // The first step of a knockback moves nothing.
    bool KnockbackStarting = false;
    float StunClock = 0.0f;
    std::int32_t StunFrame = 0;
    float StunTime = 0.0f;
    bool TelegraphOn = false;
    bool WallStunGiven = false;
    bool StunExtended = false;
    bool HitAnotherActor = false;
    float VulnerableTime = 0.0f;
    std::int32_t VulnerableFrame = 0;
    float VulnerableClock = 0.0f;
    // -1 while the telegraph track is off.
    std::int32_t TelegraphFrame = -1;
    float TelegraphClock = 0.0f;
    float FrozenIdleClock = 0.0f;
    std::int32_t FrozenIdleFrame = 0;
    float FreezeDamage = 0.0f;
    float FreezeTime = 0.0f;
    float DeathDropClock = 0.0f;
    float ComboValue = 0.0f;
    float ComboPitch = 1.0f;
    float ComboPrevious = 0.0f;
    // Scales push and blast damage; each such hit takes an eighth off, the update restores it.
    float Recovery = 1.0f;
    float ShakeTime = 0.0f;
    fw::Vec2f ShakeOffset;
    bool SecondForm = false;
    // The target-area choice of approach mode 6.
    std::int32_t LastAreaRow = -1;
    std::int32_t LastAreaIndex = -1;
    // Weighted choice bookkeeping: the previous choice, choices in a row without a telegraph, the
    // clip a running chain repeats and how often, and the repeats of the current clip.
    std::int32_t LastChosenClip = -1;
    std::int32_t ChoicesWithoutTelegraph = 0;
    std::int32_t ChainClip = -1;
    std::int32_t ChainRemaining = 0;
    std::int32_t RepeatRemaining = 0;
    std::int32_t RepeatValue = 0;
    // The approach to the queued clip's start.
    fw::Vec2f MoveTarget;
    fw::Vec2f MoveStart;
    float MoveDuration = 0.0f;
    float MoveClock = 0.0f;
    float FollowClock = 0.0f;
    float SparkClock = 0.0f;
    // Seconds to the next summon in the hardest health mode.
    float SummonTime = 0.0f;

    // Starts clip c on the body and every part (its tracks from frame 0); an invalid c stops playback.
    void PlayClip(std::int32_t c);
    // Advances the current clip and the parts' clips and poses the actor; true when a clip ended.
    bool AdvanceClip(float dt);
    // Position, angle, the parts' poses and the body's sight points from the offset and the clip.
    void UpdatePose();
    // Where clip c wants the actor to start (useMode: by the clip's approach mode, otherwise its
    // start position); the zero vector for an invalid c.
    fw::Vec2f ComputeClipTarget(std::int32_t c, fw::Vec2f playerPosition, bool useMode);
    // The max health of the current form scaled by the profile's difficulty selections.
    float ScaledMaxHealth() const;
    void ResetAllWeapons();
    // Operations of the hits and the death that the update calls.
    void CollideWithActors();
    // Two moving circles (this actor's and another's); on contact both bounce off each other and the
    // other actor takes a heavy hit. True when they touched.
    bool ResolveActorContact(RoomActor& other, fw::Vec2f ownPoint, fw::Vec2f ownPrevious, float ownRadius,
                             fw::Vec2f otherPoint, fw::Vec2f otherPrevious, float otherRadius);
    // Drops pickups worth up to amount (0 or less: the rest of the drop amount) at the offset, then a
    // handful of small change. values: worth by pickup kind.
    void DropPickups(std::int32_t amount, fw::Vec2f launch);
    void DropPickups(std::int32_t amount, fw::Vec2f launch, std::span<const std::int32_t> values);

private:
    void ReadTracksAndTables(fw::BinaryReader& reader, const std::string& what);
    void BuildDerivedLists();

    // Steps of the update.
    void RunEventTracks(Player& player, Room& room, float dt, bool ended);
    // Answers true when the update ends with the decision (the dying clip ended).
    bool DecideClip(fw::Vec2f playerPosition, float dt, bool ended);
    void ChooseNextClip(fw::Vec2f playerPosition);
    void QueueClip(std::int32_t clip, fw::Vec2f playerPosition);
    void QueueRandomRegularClip(fw::Vec2f playerPosition, bool bookkeeping);
    void RunApproach(fw::Vec2f playerPosition, float dt, bool ended);
    void FollowPlayer(fw::Vec2f playerPosition, float dt);
    void MoveByKnockback(Room& room, float dt);
    void WrapAroundPlayfield();
    void SpawnInBodyBox(std::int32_t effect);
    bool IsTelegraphed(std::int32_t clip) const;
    bool IsValidClip(std::int32_t clip) const noexcept;
    // Hit helpers.
    bool IsOptionActive(std::int32_t n) const;
    bool IsRunFlagSet(std::int32_t n) const;
    // The form's value of a per-form record field.
    float FormStunTime() const;
    // Doubles a hit's damage while the mark runs on materials 0-2.
    float MarkedBonus(float damage) const;
    // The strike and heavy hits' combo: sets the pitch and answers the knockback speed factor.
    float StepCombo(bool heavy);
    // Mark and chill from the player's slot items.
    void ApplyStatuses();
    // The push and blast hits' damage: stun bonus, statuses, recovery.
    float PushDamage(float damage);
    void StartStun(bool grantAchievement);
    void LaunchPickup(std::int32_t kind, fw::Vec2f launch, float length);
    // The unit vector along v; zero stays zero.
    static fw::Vec2f NormalizedOrZero(fw::Vec2f v);
};

}  // namespace game
