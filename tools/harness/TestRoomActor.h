#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "game/data/RoomActor.h"

namespace game {

// A room actor for tests and fuzz harnesses: answers every query from the public fields below and does nothing else.
// Tests derive from it to override what they need.
class TestRoomActor : public RoomActor {
public:
    TestRoomActor() = default;
    // Explicit, so a bool never converts silently into an actor.
    explicit TestRoomActor(bool isAlive) : alive(isAlive) {}

    // Keeps the arguments of the latest call only, while the count covers all of them. It leaves
    // alive untouched: after Reset(true, room, 0) on an actor built with false, resetLive is true
    // but IsAlive() still returns false.
    void Reset(bool live, Room* room, std::int32_t keep) override {
        resetLive = live;
        resetRoom = room;
        resetKeep = keep;
        ++resetCount;
    }
    void EnsureSprites() override {}
    bool IsAlive() const override { return alive; }
    // Defeated, finished and dead are all the negation of alive, so clearing that one field flips
    // the three together, with no dying phase in between.
    bool IsDefeated() const override { return !alive; }
    bool IsFinished() const override { return !alive; }
    bool IsDying() const override { return false; }
    bool IsDead() const override { return !alive; }
    void Update(Player&, Room&, float) override {}
    bool IsLastStandingCandidate() const override { return false; }
    void BecomeLastStanding() override {}
    void StopSounds() override {}
    void ValidateSounds() override {}

    std::int32_t GetCategory() const override { return category; }
    std::int32_t GetRecordId() const override { return recordId; }
    std::int32_t GetCategoryValue() const override { return 0; }
    std::int32_t GetKind() const override { return 0; }
    bool IsFeatured() const override { return featured; }
    float GetFeaturedGauge() const override { return 0.0f; }
    float GetComboValueA() const override { return 0.0f; }
    float GetComboValueB() const override { return 0.0f; }
    std::string GetName() const override { return {}; }
    std::int32_t GetFeaturedNumber() const override { return 0; }
    std::int32_t GetInterfaceFlag() const override { return 0; }
    std::int32_t GetTextIndex() const override { return 0; }
    bool HasAlternateName() const override { return false; }
    bool IsVariant() const override { return false; }
    bool IsSecondForm() const override { return false; }
    std::int32_t GetReward() const override { return 0; }
    std::int32_t GetDropAmount() const override { return 0; }
    std::int32_t GetDeathDropFrames() const override { return 0; }
    // Health has just two values: 1 while alive and 0 otherwise, so a partly hurt actor needs an
    // override.
    float GetHealthFraction() const override { return alive ? 1.0f : 0.0f; }

    fw::Vec2f GetPosition() const override { return position; }
    void SetPosition(fw::Vec2f p) override { position = p; }
    // Returns the current position, so the movement between previous and current is zero even
    // right after SetPosition.
    fw::Vec2f GetPreviousPosition() const override { return position; }
    float GetAngle() const override { return 0.0f; }
    float GetExtentX() const override { return 0.0f; }
    float GetExtentY() const override { return 0.0f; }
    bool IsSightActive() const override { return false; }
    // Independent of position: moving the actor does not move this box, so a test that needs both
    // must set both.
    CollisionBox GetHurtBox() const override { return hurtBox; }

    // The hit methods from here on report no effect and leave alive as it is, although CanBeStruck
    // is true for a live actor. A test that needs a kill clears alive itself or overrides the
    // method.
    bool TakeDamage(float, std::int32_t, fw::Vec2f) override { return false; }
    bool StrikeHit(std::int32_t, fw::Vec2f) override { return false; }
    bool LightHit(std::int32_t, fw::Vec2f) override { return false; }
    bool LungeHit(std::int32_t, fw::Vec2f, fw::Vec2f, float, float) override { return false; }
    std::int32_t HeavyHit(std::int32_t, fw::Vec2f, fw::Vec2f, float) override { return 0; }
    void BlastHit(bool, bool, std::int32_t, float, float, float, fw::Vec2f, float) override {}
    bool PushHit(float, float, float, fw::Vec2f) override { return false; }
    bool CanBeStruck() const override { return alive; }
    std::int32_t GetMaterial() const override { return 0; }
    float GetImpactWeight() const override { return 0.0f; }
    float GetSizeFactor() const override { return 0.0f; }
    bool IsShotImmune() const override { return false; }
    bool IgnoresProjectiles() const override { return false; }
    float DeflectChance() const override { return 0.0f; }
    void NotifySmashStart(std::int32_t, float) override {}
    bool IsAutoTargetExempt() const override { return false; }
    void OnSuperStart() override {}
    void TakeSuperHit() override {}
    void QueueSuperFinish(float) override {}
    bool HurtsOnTouch() const override { return false; }
    bool IsStunned() const override { return false; }
    void CancelAttack() override {}
    void Freeze(float) override {}
    void FreezeHit() override {}
    void MakeVulnerable() override {}
    void Shake() override {}
    void DelayAttack(std::int32_t) override {}
    void LimitIntroWait(float) override {}
    void MarkHitAnotherActor() override {}
    bool HasHitAnotherActor() const override { return false; }
    void ExtendStunOnImpact() override {}
    void StartHitFlash() override {}

    void OnPlayerHit() override {}
    void OnPlayerNotice() override {}

    void Draw(fw::QuadBatch&, fw::Vec2f) override {}
    void DrawOverlay(fw::QuadBatch&, fw::Vec2f) override {}
    void DrawExtra(fw::QuadBatch&, float, float, float, float, float, float) override {}
    void DrawIcon(fw::QuadBatch&, fw::Vec2f) override {}

    float GetEffortCount() const override { return effortCount; }
    std::int32_t GetEffortValue() const override { return effortValue; }
    float GetEffortTime() const override { return effortTime; }

    OwnerRef GetOwnerRef() const override { return {}; }
    OwnerRef GetHitSource() const override { return {}; }
    // An empty span, so a loop over the sight points runs zero times.
    std::span<SightPoint* const> GetSightPoints() const override { return {}; }

    bool alive = true;
    bool featured = false;
    std::int32_t category = 0;
    std::int32_t recordId = 0;
    fw::Vec2f position;
    CollisionBox hurtBox;
    // The three effort values are returned as set; none is derived from another.
    float effortCount = 0.0f;
    std::int32_t effortValue = 0;
    float effortTime = 0.0f;
    bool resetLive = false;
    // Not owned and never dereferenced here; it only lets a test compare which room was passed.
    Room* resetRoom = nullptr;
    std::int32_t resetKeep = 0;
    std::int32_t resetCount = 0;
};

}  // namespace game
