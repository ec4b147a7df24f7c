/*
 * Loads a template and its timed variants from one stream, each variant carrying a complete stats
 * block of its own.
 */
#include "game/world/ProjectileTemplate.h"

#include <string>

#include "game/data/DataFileError.h"

namespace game {

void ProjectileVariant::Read(fw::BinaryReader& reader) {
    absolute = reader.ReadBoolean();
    keepDirection = reader.ReadBoolean();
    delay = reader.ReadSingle();
    stats.Read(reader);
    nextIndex = reader.ReadInt32();
    aimAtPlayer = reader.ReadBoolean();
}

void ProjectileTemplate::Read(fw::BinaryReader& reader) {
    name = reader.ReadString();
    lifetime = reader.ReadSingle();
    stats.Read(reader);
    const std::int32_t count = reader.ReadInt32();
    if (count < 0) {
        throw DataFileError("projectile template \"" + name + "\" gives a negative variant count (" +
                            std::to_string(count) + ")");
    }
    // Cleared before the count is used, so reading into a filled template leaves no old variants
    // behind.
    variants.reset();
    if (count == 0) {
        return;
    }
    // Grows entry by entry, so a count the bytes do not back ends in the reader's error.
    std::vector<ProjectileVariant> read;
    for (std::int32_t i = 0; i < count; ++i) {
        read.emplace_back().Read(reader);
    }
    // Stored only once complete: an error midway leaves the variants absent, although name,
    // lifetime and stats are already the new ones.
    variants = std::move(read);
}

}  // namespace game
