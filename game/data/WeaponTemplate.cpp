#include "game/data/WeaponTemplate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/base/FloatConvert.h"

#include "game/data/DataFileError.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/MathUtil.h"
#include "game/services/PlayerProfile.h"

namespace game {

void WeaponTemplate::Read(fw::BinaryReader& reader) {
    Read(reader, ProjectileTemplateDatabase::Instance(), EffectDatabase::Instance());
}

void WeaponTemplate::Read(fw::BinaryReader& reader, const ProjectileTemplateDatabase& projectiles,
                          const EffectDatabase& effects) {
    Name = reader.ReadString();
    CyclePause = reader.ReadSingle();
    RepeatCount = reader.ReadInt32();
    Count = reader.ReadInt32();
    Amount = reader.ReadInt32();
    Interval = reader.ReadSingle();
    ActorFlag = reader.ReadBoolean();
    EquipSound = reader.ReadInt32();
    reader.ReadString();
    SweepSpeed = reader.ReadSingle();
    SweepAcceleration = reader.ReadSingle();
    Oscillate = reader.ReadBoolean();
    OscillationArc = reader.ReadSingle();
    SweepMirrorMode = reader.ReadInt32();
    SingleTrigger = reader.ReadBoolean();

    // Lists grow item by item, so a count the bytes do not back ends in the reader's error.
    const std::int32_t pointCount = reader.ReadInt32();
    if (pointCount < 0) {
        throw DataFileError("weapon template \"" + Name + "\" gives a negative muzzle point count (" +
                            std::to_string(pointCount) + ")");
    }
    MuzzlePoints.clear();
    for (std::int32_t i = 0; i < pointCount; ++i) {
        const float x = reader.ReadSingle();
        const float y = reader.ReadSingle();
        MuzzlePoints.emplace_back(x, y);
    }

    const std::int32_t groupCount = reader.ReadInt32();
    if (groupCount < 0) {
        throw DataFileError("weapon template \"" + Name + "\" gives a negative shot group count (" +
                            std::to_string(groupCount) + ")");
    }
    Groups.clear();
    if (groupCount == 0) {
        WeaponShotGroup group;
        group.Entries.push_back(WeaponShotEntry{});
        Groups.push_back(std::move(group));
    }
    for (std::int32_t i = 0; i < groupCount; ++i) {
        WeaponShotGroup group;
        group.Read(reader);
        Groups.push_back(std::move(group));
    }

    CheckReferences(projectiles, effects);
    FirstProjectileFlag = projectiles.Get(Groups.front().Entries.front().ProjectileId).stats.mode != 0;
    ShotsPerSecond = ComputeShotsPerSecond();
}

// The rules that fire, release and show these ids index their databases without a check of their own.
void WeaponTemplate::CheckReferences(const ProjectileTemplateDatabase& projectiles, const EffectDatabase& effects) const {
    for (std::size_t g = 0; g < Groups.size(); ++g) {
        const WeaponShotGroup& group = Groups[g];
        const std::string where = "weapon template \"" + Name + "\" group " + std::to_string(g);
        if (group.EffectType != -1 && (group.EffectType < 0 || group.EffectType >= effects.Count())) {
            throw DataFileError(where + " names effect " + std::to_string(group.EffectType) + ", not -1 or one of the " +
                                std::to_string(effects.Count()) + " effects");
        }
        for (const WeaponShotEntry& entry : group.Entries) {
            if (entry.ProjectileId < 0 || entry.ProjectileId >= projectiles.Count()) {
                throw DataFileError(where + " names projectile template " + std::to_string(entry.ProjectileId) +
                                    ", not one of the " + std::to_string(projectiles.Count()));
            }
        }
    }
}

float WeaponTemplate::ComputeShotsPerSecond() const {
    const std::size_t n = Groups.size();
    float length = 0.0f;
    if (CyclePause > 0.0f) {
        length = CycleDelaySum(Groups, RepeatCount) + CyclePause;
    } else if (n == 0 || Groups[0].Delay == 0.0f) {
        length = 0.25f;
    } else {
        for (const WeaponShotGroup& group : Groups) {
            length += group.Delay;
        }
    }
    std::size_t entries = 0;
    for (const WeaponShotGroup& group : Groups) {
        entries += group.Entries.size();
    }
    const float shots = static_cast<float>(entries);
    const float rate = length > 0.0f ? shots / length : shots;
    return rate > 0.0f ? rate : 0.25f;
}

namespace {

// The upgrade products are taken in double from the single-precision operands and rounded to single
// once; the constants are the single-precision 0.1 and -0.05.
constexpr double Tenth = static_cast<double>(0.1f);
constexpr double MinusTwentieth = static_cast<double>(-0.05f);

// base + round(level x 0.1 x base), the addition wrapping as 32-bit two's complement.
std::int32_t RaisedByLevel(std::int32_t base, std::int32_t level) noexcept {
    const float product = static_cast<float>(static_cast<double>(level) * Tenth * static_cast<double>(base));
    const std::int32_t raise = fw::RoundTo<std::int32_t>(product);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(raise));
}

}  // namespace

std::int32_t WeaponTemplate::GetScaledCount() const {
    return std::min(RaisedByLevel(Count, PlayerProfile::Instance().StatLevel1), ScaledCountLimit);
}

std::int32_t WeaponTemplate::GetScaledAmount() const { return RaisedByLevel(Amount, PlayerProfile::Instance().StatLevel1); }

float WeaponTemplate::GetScaledInterval() const {
    const std::int32_t level = PlayerProfile::Instance().StatLevel2;
    if (level <= 0) {
        return Interval;
    }
    const double interval = Interval;
    return static_cast<float>(interval + static_cast<double>(level) * MinusTwentieth * interval);
}

fw::Vec2f WeaponTemplate::GetAimDirection(std::int32_t pointIndex, fw::Vec2f facing, fw::Vec2f target,
                                          fw::Vec2f origin) const {
    if (Groups.empty() || pointIndex < 0 || static_cast<std::size_t>(pointIndex) >= MuzzlePoints.size()) {
        return fw::Vec2f::Zero;
    }
    const WeaponShotGroup& group = Groups.front();
    const fw::Vec2f point = MuzzlePoints[static_cast<std::size_t>(pointIndex)];
    const float facingAngle = MathUtil::Atan2(facing.Y, facing.X);
    fw::Vec2f direction;
    switch (group.AimMode) {
        case 0:
            direction = facing;
            break;
        case 1:
            direction = GeometryHelpers::RotateVector(point, facingAngle);
            break;
        case 2:
            direction = target - (origin + GeometryHelpers::RotateVector(point, facingAngle));
            break;
        case 3:
            direction = point;
            break;
        case 5:
            direction = GeometryHelpers::RotateVector(fw::Vec2f::UnitX, group.FixedAngle);
            break;
        default:
            // Mode 4 aims nowhere, as does an unknown mode.
            return fw::Vec2f::Zero;
    }
    if (direction != fw::Vec2f::Zero) {
        direction.Normalize();
    }
    return direction;
}

}  // namespace game
