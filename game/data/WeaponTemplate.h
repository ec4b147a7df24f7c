#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/math/Vec2f.h"
#include "game/data/WeaponShotGroup.h"

namespace game {

class EffectDatabase;
class ProjectileTemplate;
class ProjectileTemplateDatabase;
class RoomActor;
class TemplateB;

// A weapon template record: the muzzle points, the shot groups of one pass, the cycle timing, the
// aim sweep and the base values that the player's weapon upgrades scale. Read once at start-up and
// never changed; live weapons keep a reference to it.
class WeaponTemplate {
public:
    // Makes a live actor from a regular actor's prototype, ready to be released later: a clone with
    // no reward kept at the zero position, reset as not yet live. The regular actors register it.
    using SpawnedActorFunction = std::function<std::shared_ptr<RoomActor>(const TemplateB& prototype)>;
    using ActorList = std::vector<std::shared_ptr<RoomActor>>;

    static constexpr std::int32_t ScaledCountLimit = 26;

    std::string Name;
    // Shot origins relative to the weapon's mount point, before rotation.
    std::vector<fw::Vec2f> MuzzlePoints;
    // Fired in order; never empty once read.
    std::vector<WeaponShotGroup> Groups;
    // When above 0, a firing cycle is this pause plus RepeatCount passes over the groups.
    float CyclePause = 0.0f;
    std::int32_t RepeatCount = 0;
    // Base values that the upgrades scale (GetScaledCount, GetScaledAmount, GetScaledInterval).
    std::int32_t Count = 0;
    std::int32_t Amount = 0;
    float Interval = 0.0f;
    bool ActorFlag = false;
    std::int32_t EquipSound = 0;
    // The aim sweep: initial angular speed (radians per second) and its change per second; with
    // Oscillate the sweep angle a is applied as sin(a) x OscillationArc x 0.5.
    float SweepSpeed = 0.0f;
    float SweepAcceleration = 0.0f;
    bool Oscillate = false;
    float OscillationArc = 0.0f;
    // 0-4: how a live weapon mirrors its sweep by its owner's aim.
    std::int32_t SweepMirrorMode = 0;
    // The live weapon's two one-time gates answer yes once per firing cycle.
    bool SingleTrigger = false;

    // Derived when read: the projectile of the first group's first entry has a non-zero mode.
    bool FirstProjectileFlag = false;
    // Derived when read: the shots of one cycle over its length, 0.25 when that is not positive.
    float ShotsPerSecond = 0.0f;

    // Reads the record, checking the ids it names against the game's projectile and effect
    // databases.
    void Read(fw::BinaryReader& reader);
    // Reads the record layout: name, cycle pause, repeat count, count, amount, interval, actor flag,
    // equip sound, a label that is dropped, the sweep fields, the single-trigger flag, the
    // int32-counted muzzle points and the int32-counted groups. No groups read as one default group
    // with one entry (0, 0). Every entry must name a projectile template and every group's effect
    // type an effect or -1; a bad id or a negative count is a DataFileError, an early end the
    // reader's EndOfDataError.
    void Read(fw::BinaryReader& reader, const ProjectileTemplateDatabase& projectiles, const EffectDatabase& effects);

    // Count raised by a tenth per weapon power level (the profile's StatLevel1), rounded half to
    // even, at most 26.
    std::int32_t GetScaledCount() const;
    // Amount raised the same way, without a limit.
    std::int32_t GetScaledAmount() const;
    // Interval shortened by 5 % per rate level (the profile's StatLevel2); no lower bound, so level
    // 20 and above give values at or below zero.
    float GetScaledInterval() const;

    // Some entry fires the projectile template, or one whose sub-projectile it is.
    bool UsesProjectile(const ProjectileTemplate& projectile) const;
    bool UsesProjectileId(std::int32_t projectileId) const;

    // The actors that this weapon's projectiles and their sub-projectiles release, made ahead of
    // time through the registered spawned-actor function.
    ActorList CollectSpawnedTemplates() const;
    // actors with clones of regular actor (group, index) added until count of them are held, unless
    // one of that actor's own weapons fires projectileId. A call made while the same (group, index,
    // projectileId) is already being added further up (actors whose weapons release each other)
    // adds nothing. Raises InvalidOperationError when clones are due and no function is registered.
    static ActorList AddSpawnedTemplates(ActorList actors, std::int32_t group, std::int32_t index, std::int32_t count,
                                         std::int32_t projectileId);
    // The delays of one firing cycle of repeatCount passes over the groups, the first pass starting
    // after the first group's delay, summed in single precision one addition at a time (0 for fewer
    // than one pass). Runs of passes whose sum moves evenly within one power of two are added at
    // once with the same result, so even the largest repeat count takes few steps.
    static float CycleDelaySum(std::span<const WeaponShotGroup> groups, std::int32_t repeatCount);
    // Replaces the spawned-actor function (null: none).
    static void SetSpawnedActorFunction(SpawnedActorFunction function);

    // The first group's aim for muzzle point pointIndex, as a unit vector or the zero vector: by aim
    // mode 0 the facing, 1 the point turned by the facing's angle, 2 from that turned point (from
    // origin) towards target, 3 the point itself, 5 the fixed angle's direction; mode 4, any other
    // mode and a point index outside the points give the zero vector.
    fw::Vec2f GetAimDirection(std::int32_t pointIndex, fw::Vec2f facing, fw::Vec2f target, fw::Vec2f origin) const;

private:
    void CheckReferences(const ProjectileTemplateDatabase& projectiles, const EffectDatabase& effects) const;
    float ComputeShotsPerSecond() const;
};

}  // namespace game
