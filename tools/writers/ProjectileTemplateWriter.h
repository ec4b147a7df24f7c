#pragma once

#include "framework/base/BinaryWriter.h"
#include "game/world/ProjectileTemplate.h"

namespace testsupport {

// Writes projectile template records field by field in the layout ProjectileTemplate::Read reads:
// name, lifetime, the stats block in stored order, the variant count (0 when the record has none)
// and the variants.
class ProjectileTemplateWriter {
public:
    ProjectileTemplateWriter() = delete;

    static void Write(fw::BinaryWriter& writer, const game::ProjectileTemplate& record);
    static void WriteStats(fw::BinaryWriter& writer, const game::ProjectileStats& stats);
    static void WriteVariant(fw::BinaryWriter& writer, const game::ProjectileVariant& variant);
};

}  // namespace testsupport
