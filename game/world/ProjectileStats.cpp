/*
 * Fills a stats block from a binary stream: the field list macro expands to one ReadField call per
 * entry, and the field's type picks the overload.
 */
#include "game/world/ProjectileStats.h"

namespace game {

namespace {

void ReadField(fw::BinaryReader& reader, float& value) { value = reader.ReadSingle(); }
void ReadField(fw::BinaryReader& reader, std::int32_t& value) { value = reader.ReadInt32(); }
void ReadField(fw::BinaryReader& reader, bool& value) { value = reader.ReadBoolean(); }
void ReadField(fw::BinaryReader& reader, fw::IntRect& value) {
    value.X = reader.ReadInt32();
    value.Y = reader.ReadInt32();
    value.Width = reader.ReadInt32();
    value.Height = reader.ReadInt32();
}
void ReadField(fw::BinaryReader& reader, fw::Vec2f& value) {
    value.X = reader.ReadSingle();
    value.Y = reader.ReadSingle();
}

}  // namespace

void ProjectileStats::Read(fw::BinaryReader& reader) {
#define STONEWAKE_READ_STAT(kind, name) ReadField(reader, name);
    // The order of the list is the stored order, so moving, adding or removing an entry shifts
    // every read after it.
    STONEWAKE_PROJECTILE_STATS_FIELDS(STONEWAKE_READ_STAT)
#undef STONEWAKE_READ_STAT
}

}  // namespace game
