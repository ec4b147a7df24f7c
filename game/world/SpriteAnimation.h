#pragma once

#include <cstdint>
#include <memory>

#include "framework/base/BinaryReader.h"
#include "game/services/FmodEventInstanceHandle.h"
#include "game/world/OwnerRef.h"
#include "game/world/Weapon.h"

namespace game {

// What a room object's definition record holds, in record order. Read from the room template data
// and copied into every room built from the template.
struct SpriteAnimationDefinition {
    std::int32_t id = 0;
    std::int32_t frameCount = 0;
    std::int32_t altFrameCount = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t startTile = 0;
    float frameTime = 0.0f;
    float cycleDelayMin = 0.0f;
    float cycleDelayMax = 0.0f;
    bool reactsToTouch = false;
    float altFrameTime = 0.0f;
    float maxHitPoints = 0.0f;
    bool solidUntilDestroyed = false;
    bool altUsesOwnFrames = false;
    bool spareFlag = false;
    std::int32_t destroyEffect = -1;
    std::int32_t variantStride = 0;
    std::int32_t cueFirstFrame = -1;
    std::int32_t cueLastFrame = -1;
    bool isTrigger = false;
    float triggerDuration = 0.0f;
    std::int32_t ambientEffect = -1;
    float ambientInterval = 0.0f;
    float ambientAngle = 0.0f;
    std::int32_t workEffect = -1;
    float workInterval = 0.0f;
    float workAngle = 0.0f;
    std::int32_t reactEffect = -1;
    float reactAngle = 0.0f;
    std::int32_t startSound = 0;
    std::int32_t cueSound = 0;
    std::int32_t frameSound = 0;
    std::int32_t frameSoundFrame = 0;
    std::int32_t destroySound = 0;
    std::int32_t loopSound = 0;
    bool loopHasIntensity = false;
    // Negative: no weapon, and the record ends here.
    std::int32_t weaponTemplateId = -1;
    float fireAngle = 0.0f;
    float warningTime = 0.0f;
    float reloadTime = 0.0f;
    float firstDelay = 0.0f;
    float burstTime = 0.0f;
    std::int32_t idleFrames = 0;
    std::int32_t windupFrames = 0;
    std::int32_t chargeFrames = 0;
    std::int32_t fireFrames = 0;
    std::int32_t recoverFrames = 0;

    bool operator==(const SpriteAnimationDefinition&) const = default;
};

// One fixed room object (decoration, trap, switch, turret, breakable block): a frame animation over a
// strip of 16x16 tiles plus its behaviour. Every cell the object covers holds a SpriteInstance that
// shares this one animation, so an update through any of its cells moves the whole object once per
// frame (the room's frame parity tells). Game thread only.
class SpriteAnimation {
public:
    // How a contact reaches SpriteAnimation::React.
    static constexpr std::int32_t ReactArmTrigger = 1;
    static constexpr std::int32_t ReactSoftContact = 2;
    static constexpr std::int32_t ReactContinuousHit = 4;
    static constexpr std::int32_t ReactCue = 5;
    static constexpr std::int32_t ReactAirborne = 6;

    SpriteAnimation() = default;
    SpriteAnimation(const SpriteAnimation&) = delete;
    SpriteAnimation& operator=(const SpriteAnimation&) = delete;

    // A fresh object of the source's definition with its run-time state reset (a new random cycle
    // delay) and its own weapon.
    static std::shared_ptr<SpriteAnimation> Clone(const SpriteAnimation& source);
    // Reads one definition record (37 fields, 47 with a weapon). Raises DataFileError for a definition
    // whose frame step would divide by zero (a width below 1, or a cycle the object runs below 1
    // frame). A failed read leaves the object as it was.
    void Read(fw::BinaryReader& reader);

    const SpriteAnimationDefinition& Definition() const noexcept { return def_; }
    std::int32_t Id() const noexcept { return def_.id; }
    std::int32_t Width() const noexcept { return def_.width; }
    std::int32_t Height() const noexcept { return def_.height; }
    std::int32_t FrameCount() const noexcept { return def_.frameCount; }
    void SetFrameCount(std::int32_t count) noexcept { def_.frameCount = count; }
    bool ReactsToTouch() const noexcept { return def_.reactsToTouch; }
    bool SpareFlag() const noexcept { return def_.spareFlag; }
    bool SolidUntilDestroyed() const noexcept { return def_.solidUntilDestroyed; }
    void SetEnabled(bool value) noexcept { enabled_ = value; }
    bool IsEnabled() const noexcept { return enabled_; }
    Weapon* GetWeapon() const noexcept { return weapon_.get(); }
    std::int32_t TileCounter() const noexcept { return tileCounter_; }
    // The frame shown now (tile counter over width; 0 for a width below 1).
    std::int32_t CurrentFrame() const noexcept { return def_.width > 0 ? tileCounter_ / def_.width : 0; }
    bool IsActive() const noexcept { return active_; }
    float HitPoints() const noexcept { return hitPoints_; }

    // Kind 5 with the id, or the empty reference for a negative id.
    OwnerRef AsOwnerRef() const noexcept;
    bool IsAlive() const noexcept { return hitPoints_ > 0.0f; }
    // A live trap: active and showing a frame of its cue range.
    bool IsInCueRange() const noexcept;
    // Fires or has a cue range; actors are kept off its cells.
    bool IsHazard() const noexcept {
        return def_.weaponTemplateId >= 0 || def_.cueFirstFrame >= 0 || def_.cueLastFrame >= 0;
    }

    // The object's reaction to a contact of the given kind at (x, y).
    void React(std::int32_t kind, float x, float y);
    // True when this hit destroyed the object.
    bool ApplyDamage(float amount, std::int32_t hitterId, bool continuous, float x, float y);
    void Flash() noexcept;
    // (Re)starts the object on room entry.
    void Start();
    void StopSound();
    // Once per frame through each covered cell: calm is the room's cleared-and-quiet test, (x, y) the
    // object's centre, parity the room's frame parity.
    void Update(float dt, bool calm, float x, float y, bool parity);
    // The tile offset to show now, or -1 when hidden.
    std::int32_t TileOffset() const noexcept;

private:
    static void CheckDefinition(const SpriteAnimationDefinition& d);
    static std::shared_ptr<Weapon> CreateWeapon(const SpriteAnimationDefinition& d);
    static OwnerRef OwnerRefOf(std::int32_t id) noexcept;
    float DrawCycleDelay() const;
    void RunFrameCycle(float dt, float frameTime, std::int32_t cycleFrames);
    void RunWeaponCycle(float dt, float frameTime, float x, float y);
    void JumpToFrame(std::int32_t frame) noexcept;
    void RunEffects(float dt, float x, float y);
    static void PlaySound(std::int32_t number);
    // Spawns an effect of this object on the world effect layer.
    static void SpawnEffect(std::int32_t type, float x, float y, float angle);

    std::shared_ptr<Weapon> weapon_;
    SpriteAnimationDefinition def_;
    std::int32_t tileCounter_ = 0;
    float hitPoints_ = 0.0f;
    float flashTimer_ = 0.0f;
    float flashGuard_ = 0.0f;
    float blinkInterval_ = 0.0f;
    float blinkClock_ = 0.0f;
    float frameClock_ = 0.0f;
    float altTimer_ = 0.0f;
    float cycleDelay_ = 0.0f;
    float cycleDelayLeft_ = 0.0f;
    float triggerTimer_ = 0.0f;
    float hitCooldown_ = 0.0f;
    std::int32_t lastHitterId_ = -1;
    bool active_ = false;
    float ambientClock_ = 0.0f;
    float workClock_ = 0.0f;
    float waitTimer_ = 0.0f;
    float burstTimer_ = 0.0f;
    bool enabled_ = true;
    FmodEventInstanceHandle loopInstance_;
    float loopIntensityTarget_ = 0.0f;
    float loopIntensity_ = 0.0f;
    bool lastParity_ = false;
};

}  // namespace game
