#pragma once

#include "game/data/OneListDatabase.h"
#include "game/data/RecordReader.h"
#include "game/world/ProjectileTemplate.h"

namespace game {

class EffectDatabase;
class TemplateBDatabase;

// The projectile templates, one list in the order of their file.
class ProjectileTemplateDatabase : public OneListDatabase<ProjectileTemplate> {
public:
    // Removed-at-once templates (negative lifetime) that emit one another may chain this deep.
    static constexpr std::int32_t MaxRemovalChain = 4;

    // Reads records with ProjectileTemplate::Read unless given another reader.
    explicit ProjectileTemplateDatabase(RecordReader<ProjectileTemplate> readRecord = nullptr);

    static ProjectileTemplateDatabase& Instance();

    // Checks what the records name once the tables they name are loaded: effect types, sounds, hit
    // pause entries, sub-projectile templates, variant steps, released regular actors; refuses rays
    // and beams of zero size (their probes divide by it), explosions whose effects have no width or
    // no length, and chains of removed-at-once templates deeper than MaxRemovalChain (a template
    // that emits itself among them). Raises DataFileError naming the first broken record.
    void CheckReferences(const EffectDatabase& effects, const TemplateBDatabase& actors) const;
};

}  // namespace game
