#include "game/data/WeaponShotGroup.h"

#include <string>

#include "game/data/DataFileError.h"

namespace game {

void WeaponShotEntry::Read(fw::BinaryReader& reader) {
    ProjectileId = reader.ReadInt32();
    PointIndex = reader.ReadInt32();
}

void WeaponShotGroup::Read(fw::BinaryReader& reader) {
    AimMode = reader.ReadInt32();
    Delay = reader.ReadSingle();
    Spread = reader.ReadSingle();
    OwnerMoveSpeed = reader.ReadSingle();
    OwnerMoveDuration = reader.ReadSingle();
    OwnerMoveParameter = reader.ReadSingle();
    ShakeDurationLevel = reader.ReadInt32();
    ShakeStrengthLevel = reader.ReadInt32();
    SoundNumber = reader.ReadInt32();
    reader.ReadString();
    EffectType = reader.ReadInt32();
    FixedAngle = reader.ReadSingle();
    const std::int32_t count = reader.ReadInt32();
    if (count < 0) {
        throw DataFileError("a weapon shot group gives a negative entry count (" + std::to_string(count) + ")");
    }
    Entries.clear();
    if (count == 0) {
        Entries.push_back(WeaponShotEntry{});
        return;
    }
    // Grown entry by entry, so a count the bytes do not back ends in the reader's error.
    for (std::int32_t i = 0; i < count; ++i) {
        WeaponShotEntry entry;
        entry.Read(reader);
        Entries.push_back(entry);
    }
}

}  // namespace game
