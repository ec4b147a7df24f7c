/*
 * Serializes template records into the table payload of a data file. Table writes the record count
 * and then has Write put down each record in full, going down through parts, clips, tracks and
 * value tables. Lists carry their own count in front and nothing else marks where a field begins,
 * so the order of calls is the format. Parts form a tree, which WritePart follows by calling
 * itself.
 */
#include "tools/writers/TemplateAWriter.h"

#include <cstdint>

#include "tools/writers/DataFileWriter.h"

namespace testsupport {
namespace {

// Every list length here passes through this 32-bit signed form, so a list must hold no more than
// 2147483647 items for its count to be true.
void WriteCount(fw::BinaryWriter& writer, std::size_t count) {
    writer.WriteInt32(static_cast<std::int32_t>(count));
}

void WriteVec2(fw::BinaryWriter& writer, fw::Vec2f v) {
    writer.WriteSingle(v.X);
    writer.WriteSingle(v.Y);
}

void WriteRect(fw::BinaryWriter& writer, const fw::IntRect& r) {
    writer.WriteInt32(r.X);
    writer.WriteInt32(r.Y);
    writer.WriteInt32(r.Width);
    writer.WriteInt32(r.Height);
}

void WriteWeapons(fw::BinaryWriter& writer, const std::vector<game::WeaponMount>& weapons) {
    WriteCount(writer, weapons.size());
    for (const game::WeaponMount& mount : weapons) {
        writer.WriteInt32(mount.TemplateId);
        writer.WriteString(mount.Name);
        WriteVec2(writer, mount.Offset);
        writer.WriteSingle(mount.Angle);
    }
}

// The name belongs to the mount but lies between the emitter's count and offset, so the emitter
// can't be written as one block.
void WriteBursts(fw::BinaryWriter& writer, const std::vector<game::BurstMount>& bursts) {
    WriteCount(writer, bursts.size());
    for (const game::BurstMount& burst : bursts) {
        const game::EffectEmitter& e = burst.Emitter;
        writer.WriteInt32(e.type);
        writer.WriteSingle(e.interval);
        writer.WriteInt32(e.count);
        writer.WriteString(burst.Name);
        WriteVec2(writer, e.offset);
        writer.WriteSingle(e.radius);
        writer.WriteSingle(e.angle);
        WriteVec2(writer, e.shakePosition);
        writer.WriteInt32(e.shakeStrengthA);
        writer.WriteInt32(e.shakeStrengthB);
    }
}

// Nothing in the output says whether the flags are there. The reader has to know it from the
// list's place: the A lists carry them and the B lists don't.
void WriteSightPoints(fw::BinaryWriter& writer, const std::vector<game::SightPoint>& points, bool withFlag) {
    WriteCount(writer, points.size());
    for (const game::SightPoint& point : points) {
        writer.WriteString(point.Name);
        WriteVec2(writer, point.LocalPosition);
        writer.WriteSingle(point.Radius);
        if (withFlag) {
            writer.WriteBoolean(point.Flag);
        }
    }
}

// Rows may differ in length, so each has its own count. An empty row is still written, as a single
// 0, which keeps the later rows at their index.
void WriteTrackTable(fw::BinaryWriter& writer, const std::vector<std::vector<game::EventTrack>>& table) {
    WriteCount(writer, table.size());
    for (const std::vector<game::EventTrack>& row : table) {
        WriteCount(writer, row.size());
        for (const game::EventTrack& track : row) {
            TemplateAWriter::WriteTrack(writer, track);
        }
    }
}

// Writes the count and hands each item to writeItem, which must write the whole item and no extra
// count. Lists inside lists come from calling this again within writeItem.
template <typename T, typename WriteItem>
void WriteList(fw::BinaryWriter& writer, const std::vector<T>& items, WriteItem&& writeItem) {
    WriteCount(writer, items.size());
    for (const T& item : items) {
        writeItem(item);
    }
}

}  // namespace

void TemplateAWriter::Write(fw::BinaryWriter& writer, const game::TemplateA& record) {
    writer.WriteString(record.Name);
    writer.WriteInt32(record.SpriteSheet);
    writer.WriteInt32(record.CategoryValue);
    WriteRect(writer, record.IconRect);
    WriteVec2(writer, record.Extent1);
    writer.WriteInt32(record.DeathDropFrames);
    writer.WriteInt32(record.MaxHealth1);
    writer.WriteInt32(record.MaxHealth2);
    writer.WriteInt32(record.DropAmount);
    writer.WriteInt32(record.Material);
    writer.WriteBoolean(record.KnockbackProof1);
    writer.WriteBoolean(record.KnockbackProof2);
    writer.WriteSingle(record.KnockbackDuration);
    writer.WriteSingle(record.KnockbackSpeed);
    writer.WriteInt32(record.KnockbackEaseFamily);
    writer.WriteInt32(record.KnockbackEaseDirection);
    writer.WriteSingle(record.BounceFactor);
    WriteVec2(writer, record.StunMarkOffset);
    writer.WriteSingle(record.StunTime1);
    writer.WriteSingle(record.StunTime2);
    WriteVec2(writer, record.GlowOffset);
    WriteWeapons(writer, record.Weapons);
    WriteBursts(writer, record.Bursts);
    WriteSightPoints(writer, record.SightPointsA, true);
    WriteSightPoints(writer, record.SightPointsB, false);
    // The box is written by hand because its members are floats, while WriteRect writes four
    // integers.
    writer.WriteSingle(record.BodyBox.x);
    writer.WriteSingle(record.BodyBox.y);
    writer.WriteSingle(record.BodyBox.width);
    writer.WriteSingle(record.BodyBox.height);
    // Parts are held through pointers and dereferenced without a test, so no entry may be null.
    WriteList(writer, record.Parts, [&](const auto& part) { WritePart(writer, *part); });
    WriteList(writer, record.Clips, [&](const game::SubRecordA& clip) { WriteClip(writer, clip); });
    WriteTrackTable(writer, record.WeaponTracks);
    WriteTrackTable(writer, record.BurstTracks);
    WriteTrackTable(writer, record.SightTracks);
    WriteTrackTable(writer, record.CueTracks);
    // This is a plain list of tracks, one level less than the four tables before it, so it has no
    // row counts.
    WriteList(writer, record.TelegraphTracks, [&](const game::EventTrack& track) { WriteTrack(writer, track); });
    WriteList(writer, record.TargetAreas, [&](const std::vector<fw::IntRect>& row) {
        WriteList(writer, row, [&](const fw::IntRect& area) {
            // An area equal to the empty rectangle is stored as a lone false and keeps its index
            // in the row. A row with one empty and one real area gives 2, false, true and then
            // four integers.
            const bool present = area != fw::IntRect::Empty;
            writer.WriteBoolean(present);
            if (present) {
                WriteRect(writer, area);
            }
        });
    });
    WriteList(writer, record.ThresholdTable1, [&](const auto& table) { WriteValueTable(writer, table); });
    WriteList(writer, record.ThresholdTable2, [&](const auto& table) { WriteValueTable(writer, table); });
    writer.WriteInt32(record.StartClip);
    writer.WriteInt32(record.DyingClip);
    writer.WriteInt32(record.StunClip1);
    writer.WriteInt32(record.StunClip2);
    writer.WriteInt32(record.TransformClip);
    // Y goes before X here, the reverse of WriteVec2, so that helper can't replace these two
    // lines.
    writer.WriteSingle(record.Extent2.Y);
    writer.WriteSingle(record.Extent2.X);
    WriteList(writer, record.Cues, [&](const game::SoundCue& cue) {
        writer.WriteString(cue.Name);
        writer.WriteInt32(cue.SoundNumber);
    });
    writer.WriteInt32(record.HitSound);
    writer.WriteInt32(record.SpareValue);
    writer.WriteInt32(record.IconOffset.X);
    writer.WriteInt32(record.IconOffset.Y);
}

// Children are written whole before this part's own clips. For a part P with one child Q the order
// is P's fields, the count 1, all of Q with its clips, then P's clips. The tree must be free of
// cycles, or the recursion would not end.
void TemplateAWriter::WritePart(fw::BinaryWriter& writer, const game::TemplateTreeNode& part) {
    writer.WriteString(part.Name);
    writer.WriteInt32(part.SheetIndex);
    WriteRect(writer, part.SourceRect);
    WriteVec2(writer, part.Origin);
    WriteVec2(writer, part.LocalOffset);
    writer.WriteSingle(part.BaseRotation);
    writer.WriteInt32(part.DrawOrder);
    writer.WriteBoolean(part.Fixed);
    WriteWeapons(writer, part.Weapons);
    WriteBursts(writer, part.Bursts);
    WriteSightPoints(writer, part.SightPointsA, true);
    WriteSightPoints(writer, part.SightPointsB, false);
    WriteList(writer, part.Children, [&](const auto& child) { WritePart(writer, *child); });
    WriteList(writer, part.Clips, [&](const game::SubRecordA& clip) { WriteClip(writer, clip); });
}

void TemplateAWriter::WriteClip(fw::BinaryWriter& writer, const game::SubRecordA& clip) {
    writer.WriteString(clip.Name);
    writer.WriteInt32(clip.LengthFrames);
    writer.WriteInt32(clip.ApproachMode);
    writer.WriteInt32(clip.AreaIndex);
    writer.WriteInt32(clip.LinkValue);
    writer.WriteInt32(clip.ApproachSpeed);
    writer.WriteInt32(clip.FollowAxes);
    writer.WriteSingle(clip.FollowTime);
    writer.WriteInt32(clip.FollowSpeed);
    writer.WriteBoolean(clip.ClipFlag);
    // The three key lists differ in the value between frame and easing: a position with two
    // handles, a float, or an integer. Each therefore needs its own item writer.
    WriteList(writer, clip.PositionKeys, [&](const game::SubRecordD& key) {
        writer.WriteInt32(key.Frame);
        WriteVec2(writer, key.Position);
        WriteVec2(writer, key.OutHandle);
        WriteVec2(writer, key.InHandle);
        writer.WriteInt32(key.EaseFamily);
        writer.WriteInt32(key.EaseDirection);
    });
    WriteList(writer, clip.AngleKeys, [&](const game::SubRecordB& key) {
        writer.WriteInt32(key.Frame);
        writer.WriteSingle(key.Value);
        writer.WriteInt32(key.EaseFamily);
        writer.WriteInt32(key.EaseDirection);
    });
    WriteList(writer, clip.FrameKeys, [&](const game::SubRecordC& key) {
        writer.WriteInt32(key.Frame);
        writer.WriteInt32(key.Value);
        writer.WriteInt32(key.EaseFamily);
        writer.WriteInt32(key.EaseDirection);
    });
}

// Frames and values go out as two separate lists, not as pairs: keys 5 and 9 with values 1 and 2
// give 2, 5, 9, 2, 1, 2. Their lengths are not compared, so keeping them equal is up to the
// caller.
void TemplateAWriter::WriteTrack(fw::BinaryWriter& writer, const game::EventTrack& track) {
    WriteList(writer, track.KeyFrames, [&](std::int32_t frame) { writer.WriteInt32(frame); });
    WriteList(writer, track.KeyValues, [&](std::int32_t value) { writer.WriteInt32(value); });
}

// All four lists have their own count even where their entries belong together, so a difference in
// length is written as it stands.
void TemplateAWriter::WriteValueTable(fw::BinaryWriter& writer, const game::TemplateValueTable& table) {
    writer.WriteSingle(table.HealthThreshold);
    WriteList(writer, table.ClipNumbers, [&](std::int32_t v) { writer.WriteInt32(v); });
    WriteList(writer, table.Weights, [&](float v) { writer.WriteSingle(v); });
    WriteList(writer, table.ChainLengths, [&](std::int32_t v) { writer.WriteInt32(v); });
    WriteList(writer, table.RepeatValues, [&](std::int32_t v) { writer.WriteInt32(v); });
}

// The count must come before the records, and it includes every pointer given, so none may be
// null. The same record may appear twice and is then written twice.
std::vector<std::uint8_t> TemplateAWriter::Table(const std::vector<const game::TemplateA*>& records) {
    DataFileWriter file;
    file.List(static_cast<std::int32_t>(records.size()));
    for (const game::TemplateA* record : records) {
        Write(file.Fields(), *record);
    }
    return file.Payload();
}

}  // namespace testsupport
