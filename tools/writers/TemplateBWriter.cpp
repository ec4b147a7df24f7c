/*
 * Turns a TemplateB record into a flat run of typed values with no names or tags between them, so
 * a value is identified only by its position and width. Write emits one record, passing vectors,
 * boxes and frame slots to the local helpers, which append to the same writer. Table wraps records
 * into a complete data file: for each of three groups it puts a count and then the records into
 * one DataFileWriter, and returns that object's payload. Order is the one thing to protect here,
 * since a moved, added or dropped call shifts everything after it.
 */
#include "tools/writers/TemplateBWriter.h"

#include "tools/writers/DataFileWriter.h"

namespace testsupport {
namespace {

// X goes before Y, as two separate singles, with no count or marker around the pair.
void WriteVec2(fw::BinaryWriter& writer, fw::Vec2f v) {
    writer.WriteSingle(v.X);
    writer.WriteSingle(v.Y);
}

void WriteBox(fw::BinaryWriter& writer, const game::CollisionBox& box) {
    writer.WriteSingle(box.x);
    writer.WriteSingle(box.y);
    writer.WriteSingle(box.width);
    writer.WriteSingle(box.height);
}

// Slots carry no index in the output, so all SlotCount of them are visited in order and an empty
// one still writes its zero count. Example: a slot with 2 frames gives the count, the frame time
// and 8 integers, while an empty slot gives the count alone.
void WriteSlots(fw::BinaryWriter& writer, const game::TemplateB& r) {
    for (std::int32_t slot = 0; slot < game::TemplateB::SlotCount; ++slot) {
        const std::vector<fw::IntRect>& frames = r.FramesOf(slot);
        writer.WriteInt32(static_cast<std::int32_t>(frames.size()));
        // The frame time follows only a non-zero count. Writing it for an empty slot would put a
        // stray value in front of the next slot's count.
        if (frames.empty()) {
            continue;
        }
        writer.WriteSingle(r.FrameTimeOf(slot));
        for (const fw::IntRect& frame : frames) {
            writer.WriteInt32(frame.X);
            writer.WriteInt32(frame.Y);
            writer.WriteInt32(frame.Width);
            writer.WriteInt32(frame.Height);
        }
    }
}

}  // namespace

// The method reads the record and changes nothing in it. It writes no length or end mark, so a
// reader has to consume exactly these fields to arrive at the next record.
void TemplateBWriter::Write(fw::BinaryWriter& writer, const game::TemplateB& r) {
    writer.WriteBoolean(r.InterfaceFlag);
    writer.WriteInt32(r.SpriteSheet);
    writer.WriteInt32(r.CategoryValue);
    writer.WriteInt32(r.WeaponIdA);
    writer.WriteInt32(r.WeaponIdB);
    writer.WriteSingle(r.WindUpA);
    writer.WriteSingle(r.WindUpB);
    writer.WriteBoolean(r.InterruptibleA);
    writer.WriteBoolean(r.InterruptibleB);
    writer.WriteSingle(r.FiringTimeA);
    writer.WriteSingle(r.FiringTimeB);
    writer.WriteInt32(r.PhasePattern);
    writer.WriteSingle(r.PhaseSwitchChance);
    writer.WriteInt32(r.FirstPhase);
    writer.WriteBoolean(r.SecondLife);
    writer.WriteSingle(r.ReviveHoldTime);
    writer.WriteBoolean(r.BumpFlag);
    writer.WriteSingle(r.MaxHealth);
    writer.WriteSingle(r.StunDamageFactor);
    writer.WriteInt32(r.SmallDeathEffect);
    writer.WriteInt32(r.AreaEffect);
    writer.WriteSingle(r.TriggerRadius);
    writer.WriteSingle(r.DamageRadius);
    writer.WriteSingle(r.InterfaceValue);
    writer.WriteInt32(r.BehaviourType);
    writer.WriteInt32(r.AttackMode);
    writer.WriteInt32(r.SpawnAnimation);
    writer.WriteInt32(r.IntroAnimation);
    writer.WriteInt32(r.LoopSoundAnimation);
    writer.WriteInt32(r.DisplayAnimation);
    writer.WriteSingle(r.FirstTimerMin);
    writer.WriteSingle(r.FirstTimerMax);
    // These two distances are the record's only 16-bit fields. Widening them to 32 bits would push
    // every later field back by four bytes in total.
    writer.WriteInt16(r.NearDistance);
    writer.WriteInt16(r.FarDistance);
    writer.WriteSingle(r.MoveSpeed);
    writer.WriteSingle(r.WanderSpeed);
    writer.WriteSingle(r.AttackSpeedFactorA);
    writer.WriteSingle(r.AttackSpeedFactorB);
    writer.WriteSingle(r.StateTimer);
    writer.WriteSingle(r.StateTimeMin);
    writer.WriteSingle(r.StateTimeMax);
    writer.WriteSingle(r.IdleChance);
    writer.WriteBoolean(r.MovesInAttackA);
    writer.WriteBoolean(r.MovesInAttackB);
    writer.WriteBoolean(r.Immovable);
    writer.WriteBoolean(r.ChargesPlayer);
    writer.WriteSingle(r.WanderChance);
    writer.WriteInt32(r.WanderMargin);
    writer.WriteInt32(r.AttackMargin);
    writer.WriteBoolean(r.WrapAware);
    writer.WriteBoolean(r.ArmouredInPhaseA);
    writer.WriteBoolean(r.ArmouredInPhaseB);
    writer.WriteBoolean(r.AlwaysArmoured);
    writer.WriteBoolean(r.BouncesAtEdges);
    writer.WriteInt32(r.Material);
    writer.WriteBoolean(r.FleesAtHalfHealth);
    writer.WriteSingle(r.HideTimeFactor);
    writer.WriteSingle(r.AttackIntervalMin);
    writer.WriteSingle(r.AttackIntervalMax);
    WriteVec2(writer, r.MuzzleOffset);
    writer.WriteSingle(r.KnockbackDuration);
    writer.WriteSingle(r.StrongKnockbackSpeed);
    writer.WriteInt32(r.KnockbackEasingFamily);
    writer.WriteInt32(r.KnockbackEasingDirection);
    writer.WriteSingle(r.BounceFactor);
    writer.WriteSingle(r.ImpulseFactor);
    writer.WriteInt32(r.AmbientEffect);
    writer.WriteSingle(r.AmbientInterval);
    WriteVec2(writer, r.DrawOffset);
    WriteVec2(writer, r.VulnerableMarkOffset);
    WriteVec2(writer, r.StunMarkOffset);
    writer.WriteSingle(r.SlowRadius);
    writer.WriteSingle(r.StunTime);
    writer.WriteSingle(r.GaugeReward);
    writer.WriteInt32(r.Reward);
    writer.WriteInt32(r.TelegraphEffectA);
    writer.WriteInt32(r.TelegraphEffectB);
    writer.WriteSingle(r.AimLockTime);
    writer.WriteBoolean(r.FixedBurstAim);
    writer.WriteInt32(r.MaxUsesB);
    writer.WriteInt32(r.MaxUsesA);
    writer.WriteSingle(r.SeparationRadius);
    writer.WriteSingle(r.CohesionRadius);
    writer.WriteInt32(r.FacingMode);
    writer.WriteBoolean(r.NeedsSight);
    writer.WriteInt32(r.HurrySource);
    writer.WriteSingle(r.SummonIntervalMin);
    writer.WriteSingle(r.SummonIntervalMax);
    writer.WriteSingle(r.SummonInterval);
    writer.WriteInt32(r.SummonKindMin);
    writer.WriteInt32(r.SummonKindMax);
    writer.WriteBoolean(r.SummonsWhileAttacking);
    writer.WriteSingle(r.DamageSummonFraction);
    writer.WriteInt32(r.DamageSummonKindMin);
    writer.WriteInt32(r.DamageSummonKindMax);
    WriteBox(writer, r.BodyBox);
    WriteBox(writer, r.HurtBox);
    WriteSlots(writer, r);
    // Sounds are numbered from 1, not 0. The numbers are not written in plain ascending order: 1
    // to 12 come first, then 14, then 13, then the loop sound interval, and last 15 up to
    // SoundCount. Folding this into one loop would swap 13 with 14 and misplace the interval.
    for (std::int32_t number = 1; number <= 12; ++number) {
        writer.WriteInt32(r.Sound(number));
    }
    writer.WriteInt32(r.Sound(14));
    writer.WriteInt32(r.Sound(13));
    writer.WriteSingle(r.LoopSoundInterval);
    // The bound is inclusive because numbering starts at 1, so the sound numbered SoundCount is
    // written too.
    for (std::int32_t number = 15; number <= game::TemplateB::SoundCount; ++number) {
        writer.WriteInt32(r.Sound(number));
    }
    writer.WriteInt32(r.DisplayOffsetX);
    writer.WriteInt32(r.DisplayOffsetY);
}

// Exactly three groups are written, whatever the size of the argument. With two groups passed, the
// third becomes a count of 0; a fourth would be ignored. The record pointers are dereferenced
// without a test, so none may be null.
std::vector<std::uint8_t> TemplateBWriter::Table(const std::vector<std::vector<const game::TemplateB*>>& groups) {
    DataFileWriter file;
    for (std::size_t g = 0; g < 3; ++g) {
        // An empty list with static lifetime stands in for an absent group. Both branches of the
        // conditional below are const lvalues of the same type, so the reference binds directly
        // and no vector is copied. The size test comes first, so groups is not indexed past its
        // end.
        static const std::vector<const game::TemplateB*> none;
        const std::vector<const game::TemplateB*>& group = g < groups.size() ? groups[g] : none;
        // The count has to be written before the group's records, as nothing else marks where one
        // group stops and the next begins.
        file.List(static_cast<std::int32_t>(group.size()));
        for (const game::TemplateB* record : group) {
            Write(file.Fields(), *record);
        }
    }
    return file.Payload();
}

}  // namespace testsupport
