#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "framework/math/Vec2f.h"
#include "game/world/CollisionBox.h"
#include "game/world/OwnerRef.h"

namespace fw {
class QuadBatch;
}

namespace game {

class Player;
class Room;
class SightPoint;

// The one interface of every room actor (both template kinds). Rooms keep actors in their actor arrays,
// the actor manager lists the live ones, and the player, projectiles, weapons and rooms reach them only
// through these operations.
class RoomActor : public std::enable_shared_from_this<RoomActor> {
public:
    virtual ~RoomActor() = default;

    // Life in a room.
    // Starts (live) or ends (not live, no room) the actor's part in a room's fight.
    virtual void Reset(bool live, Room* room, std::int32_t keep) = 0;
    // Loads the sprites the actor draws with, once.
    virtual void EnsureSprites() = 0;
    // The actor still takes part in the fight.
    virtual bool IsAlive() const = 0;
    virtual bool IsDefeated() const = 0;
    // The actor may leave the manager's list.
    virtual bool IsFinished() const = 0;
    virtual bool IsDying() const = 0;
    virtual bool IsDead() const = 0;
    virtual void Update(Player& player, Room& room, float dt) = 0;
    virtual bool IsLastStandingCandidate() const = 0;
    virtual void BecomeLastStanding() = 0;
    virtual void StopSounds() = 0;
    // Replaces invalid sound instance handles by the empty handle.
    virtual void ValidateSounds() = 0;

    // Identity and what the interface shows.
    // The kind group: selects the discovery array and the draw pass (0, 1, 2 and 4 in use).
    virtual std::int32_t GetCategory() const = 0;
    // The index of the actor's record in its list or group.
    virtual std::int32_t GetRecordId() const = 0;
    virtual std::int32_t GetCategoryValue() const = 0;
    // Kind 2 is a small object.
    virtual std::int32_t GetKind() const = 0;
    // A featured actor does not count for clearing a room and feeds the interface's values.
    virtual bool IsFeatured() const = 0;
    virtual float GetFeaturedGauge() const = 0;
    virtual float GetComboValueA() const = 0;
    virtual float GetComboValueB() const = 0;
    virtual std::string GetName() const = 0;
    virtual std::int32_t GetFeaturedNumber() const = 0;
    virtual std::int32_t GetInterfaceFlag() const = 0;
    virtual std::int32_t GetTextIndex() const = 0;
    virtual bool HasAlternateName() const = 0;
    virtual bool IsVariant() const = 0;
    virtual bool IsSecondForm() const = 0;
    // Currency the actor carries.
    virtual std::int32_t GetReward() const = 0;
    virtual std::int32_t GetDropAmount() const = 0;
    virtual std::int32_t GetDeathDropFrames() const = 0;
    virtual float GetHealthFraction() const = 0;

    // Place and shape.
    virtual fw::Vec2f GetPosition() const = 0;
    virtual void SetPosition(fw::Vec2f position) = 0;
    virtual fw::Vec2f GetPreviousPosition() const = 0;
    virtual float GetAngle() const = 0;
    virtual float GetExtentX() const = 0;
    virtual float GetExtentY() const = 0;
    virtual bool IsSightActive() const = 0;
    // The box player strikes and touches test, relative to the actor's position.
    virtual CollisionBox GetHurtBox() const = 0;

    // Being hit. The hit operations keep the id of the last attack of their kind, so one attack hits once.
    // True when this call ended the actor's health (death or the change to its second form).
    virtual bool TakeDamage(float amount, std::int32_t kind, fw::Vec2f source) = 0;
    // False for a repeated attack id.
    virtual bool StrikeHit(std::int32_t attackId, fw::Vec2f origin) = 0;
    virtual bool LightHit(std::int32_t attackId, fw::Vec2f origin) = 0;
    virtual bool LungeHit(std::int32_t attackId, fw::Vec2f origin, fw::Vec2f direction, float distance, float time) = 0;
    // 0 repeated id, 1 hit, 2 hit on a bumping actor that is not stunned, 3 hit that stunned.
    virtual std::int32_t HeavyHit(std::int32_t attackId, fw::Vec2f direction, fw::Vec2f point, float strength) = 0;
    virtual void BlastHit(bool dedupe, bool knocks, std::int32_t attackId, float damage, float strength, float duration,
                          fw::Vec2f direction, float speedFactor) = 0;
    // False while the push cooldown runs.
    virtual bool PushHit(float damage, float strength, float duration, fw::Vec2f direction) = 0;
    virtual bool CanBeStruck() const = 0;
    // 0 soft, any other value hard.
    virtual std::int32_t GetMaterial() const = 0;
    virtual float GetImpactWeight() const = 0;
    // 0..1.
    virtual float GetSizeFactor() const = 0;
    virtual bool IsShotImmune() const = 0;
    virtual bool IgnoresProjectiles() const = 0;
    virtual float DeflectChance() const = 0;
    virtual void NotifySmashStart(std::int32_t attackId, float windUp) = 0;
    // Not picked by automatic targeting.
    virtual bool IsAutoTargetExempt() const = 0;
    virtual void OnSuperStart() = 0;
    virtual void TakeSuperHit() = 0;
    virtual void QueueSuperFinish(float delay) = 0;
    // Without hit circles: harms the player when its hurt box touches the player's hitbox.
    virtual bool HurtsOnTouch() const = 0;
    virtual bool IsStunned() const = 0;
    virtual void CancelAttack() = 0;
    virtual void Freeze(float duration) = 0;
    virtual void FreezeHit() = 0;
    virtual void MakeVulnerable() = 0;
    virtual void Shake() = 0;
    virtual void DelayAttack(std::int32_t attackId) = 0;
    virtual void LimitIntroWait(float seconds) = 0;
    virtual void MarkHitAnotherActor() = 0;
    virtual bool HasHitAnotherActor() const = 0;
    // The stun extension a wall or actor impact gives, and the short white flash of a hit.
    virtual void ExtendStunOnImpact() = 0;
    virtual void StartHitFlash() = 0;

    // Notifications from the player.
    virtual void OnPlayerHit() = 0;
    virtual void OnPlayerNotice() = 0;

    // Drawing.
    virtual void Draw(fw::QuadBatch& batch, fw::Vec2f offset) = 0;
    virtual void DrawOverlay(fw::QuadBatch& batch, fw::Vec2f offset) = 0;
    virtual void DrawExtra(fw::QuadBatch& batch, float a, float b, float c, float d, float e, float f) = 0;
    virtual void DrawIcon(fw::QuadBatch& batch, fw::Vec2f position) = 0;

    // The three measures of how long a room takes to clear: hits to land (divided into groups of 3.75),
    // a value added as it stands, and seconds of fight.
    virtual float GetEffortCount() const = 0;
    virtual std::int32_t GetEffortValue() const = 0;
    virtual float GetEffortTime() const = 0;

    // Owners and hit circles.
    // The owner value the actor gives its weapons and shots.
    virtual OwnerRef GetOwnerRef() const = 0;
    // The owner value handed to the player's hit when the actor harms the player.
    virtual OwnerRef GetHitSource() const = 0;
    // The circles through which the actor is struck and harms; empty for an actor struck through its
    // hurt box.
    virtual std::span<SightPoint* const> GetSightPoints() const = 0;

    // Actor-to-actor bumps.
    // A knockback of the actor runs; a knocked-back actor is not bumped by another one.
    virtual bool IsBeingKnockedBack() const { return false; }
};

}  // namespace game
