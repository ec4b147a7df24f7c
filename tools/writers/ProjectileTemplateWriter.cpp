/*
 * Puts a projectile template's fields on the caller's writer one after another. Write calls
 * WriteStats for the template's own stats and, through WriteVariant, for those of each variant, so
 * one field list fixes the order of both blocks.
 */
#include "tools/writers/ProjectileTemplateWriter.h"

#include <cstdint>

namespace testsupport {

namespace {

void WriteField(fw::BinaryWriter& writer, float value) { writer.WriteSingle(value); }
void WriteField(fw::BinaryWriter& writer, std::int32_t value) { writer.WriteInt32(value); }
void WriteField(fw::BinaryWriter& writer, bool value) { writer.WriteBoolean(value); }
void WriteField(fw::BinaryWriter& writer, const fw::IntRect& value) {
    writer.WriteInt32(value.X);
    writer.WriteInt32(value.Y);
    writer.WriteInt32(value.Width);
    writer.WriteInt32(value.Height);
}
void WriteField(fw::BinaryWriter& writer, const fw::Vec2f& value) {
    writer.WriteSingle(value.X);
    writer.WriteSingle(value.Y);
}

}  // namespace

void ProjectileTemplateWriter::WriteStats(fw::BinaryWriter& writer, const game::ProjectileStats& stats) {
// The list expands this once per stat and ignores kind; the member's C++ type alone picks the
// WriteField overload. Changing a stat's type, say from bool to int32, therefore changes the
// stored layout.
#define STONEWAKE_WRITE_STAT(kind, name) WriteField(writer, stats.name);
    STONEWAKE_PROJECTILE_STATS_FIELDS(STONEWAKE_WRITE_STAT)
#undef STONEWAKE_WRITE_STAT
}

void ProjectileTemplateWriter::WriteVariant(fw::BinaryWriter& writer, const game::ProjectileVariant& variant) {
    writer.WriteBoolean(variant.absolute);
    writer.WriteBoolean(variant.keepDirection);
    writer.WriteSingle(variant.delay);
    WriteStats(writer, variant.stats);
    writer.WriteInt32(variant.nextIndex);
    writer.WriteBoolean(variant.aimAtPlayer);
}

void ProjectileTemplateWriter::Write(fw::BinaryWriter& writer, const game::ProjectileTemplate& record) {
    writer.WriteString(record.name);
    writer.WriteSingle(record.lifetime);
    WriteStats(writer, record.stats);
    // A null list and an empty one both store 0, so they give the same bytes.
    const auto count = record.variants ? static_cast<std::int32_t>(record.variants->size()) : 0;
    writer.WriteInt32(count);
    if (record.variants) {
        for (const game::ProjectileVariant& variant : *record.variants) {
            WriteVariant(writer, variant);
        }
    }
}

}  // namespace testsupport
