/*
 * Flattens a weapon template into a writer as consecutive values: fixed fields first, then the
 * muzzle points, then the shot groups with their entries nested inside. Write calls WriteGroup for
 * each group on the same writer, and every list is preceded by its count because nothing marks its
 * end.
 */
#include "tools/writers/WeaponTemplateWriter.h"

#include <cstdint>

namespace testsupport {

void WeaponTemplateWriter::Write(fw::BinaryWriter& writer, const game::WeaponTemplate& record, const std::string& label) {
    writer.WriteString(record.Name);
    writer.WriteSingle(record.CyclePause);
    writer.WriteInt32(record.RepeatCount);
    writer.WriteInt32(record.Count);
    writer.WriteInt32(record.Amount);
    writer.WriteSingle(record.Interval);
    writer.WriteBoolean(record.ActorFlag);
    writer.WriteInt32(record.EquipSound);
    // The label takes a fixed place here and another in each group, so a record with 2 groups
    // carries it 3 times. Even an empty label has to be written to hold that place.
    writer.WriteString(label);
    writer.WriteSingle(record.SweepSpeed);
    writer.WriteSingle(record.SweepAcceleration);
    writer.WriteBoolean(record.Oscillate);
    writer.WriteSingle(record.OscillationArc);
    writer.WriteInt32(record.SweepMirrorMode);
    writer.WriteBoolean(record.SingleTrigger);
    // With no muzzle points, the count of 0 is followed directly by the group count.
    writer.WriteInt32(static_cast<std::int32_t>(record.MuzzlePoints.size()));
    for (const fw::Vec2f& point : record.MuzzlePoints) {
        writer.WriteSingle(point.X);
        writer.WriteSingle(point.Y);
    }
    writer.WriteInt32(static_cast<std::int32_t>(record.Groups.size()));
    for (const game::WeaponShotGroup& group : record.Groups) {
        WriteGroup(writer, group, label);
    }
}

void WeaponTemplateWriter::WriteGroup(fw::BinaryWriter& writer, const game::WeaponShotGroup& group,
                                      const std::string& label) {
    writer.WriteInt32(group.AimMode);
    writer.WriteSingle(group.Delay);
    writer.WriteSingle(group.Spread);
    writer.WriteSingle(group.OwnerMoveSpeed);
    writer.WriteSingle(group.OwnerMoveDuration);
    writer.WriteSingle(group.OwnerMoveParameter);
    writer.WriteInt32(group.ShakeDurationLevel);
    writer.WriteInt32(group.ShakeStrengthLevel);
    writer.WriteInt32(group.SoundNumber);
    writer.WriteString(label);
    writer.WriteInt32(group.EffectType);
    writer.WriteSingle(group.FixedAngle);
    // The entries close the group, so the next group's AimMode comes right after the last
    // PointIndex.
    writer.WriteInt32(static_cast<std::int32_t>(group.Entries.size()));
    for (const game::WeaponShotEntry& entry : group.Entries) {
        writer.WriteInt32(entry.ProjectileId);
        writer.WriteInt32(entry.PointIndex);
    }
}

}  // namespace testsupport
