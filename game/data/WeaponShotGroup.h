#pragma once

#include <cstdint>
#include <vector>

#include "framework/base/BinaryReader.h"

namespace game {

// One projectile of a shot group: its projectile template and the muzzle point it leaves from (a
// negative index, or one not below the number of points, means a point drawn at random per shot).
struct WeaponShotEntry {
    std::int32_t ProjectileId = 0;
    std::int32_t PointIndex = 0;

    // ProjectileId, then PointIndex.
    void Read(fw::BinaryReader& reader);
};

// The projectiles a weapon releases at once, with how they are aimed, when they fire after the
// previous group and what the firing shows, sounds and shakes.
class WeaponShotGroup {
public:
    // Never empty once read.
    std::vector<WeaponShotEntry> Entries;
    // 0-5, see WeaponTemplate::GetAimDirection.
    std::int32_t AimMode = 0;
    float Delay = 0.0f;
    // Each shot turns by an angle drawn from [-Spread/2, Spread/2) when Spread > 0.
    float Spread = 0.0f;
    // Handed back to the owner when the group fires: it moves along (positive) or against the shot.
    float OwnerMoveSpeed = 0.0f;
    float OwnerMoveDuration = 0.0f;
    float OwnerMoveParameter = 0.0f;
    // No shake unless both are non-zero.
    std::int32_t ShakeStrengthLevel = 0;
    std::int32_t ShakeDurationLevel = 0;
    std::int32_t SoundNumber = 0;
    // The muzzle effect; -1 for none.
    std::int32_t EffectType = -1;
    // The aim angle of aim mode 5, radians.
    float FixedAngle = 0.0f;

    // The group layout: aim mode, delay, spread, the three owner values, the shake's duration level
    // before its strength level, sound, a label that is dropped, effect type, fixed angle, then the
    // int32-counted entries. No entries read as one entry (0, 0); a negative count is a DataFileError.
    void Read(fw::BinaryReader& reader);
};

}  // namespace game
