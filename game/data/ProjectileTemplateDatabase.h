#pragma once

#include "game/data/OneListDatabase.h"
#include "game/data/RecordReader.h"
#include "game/world/ProjectileTemplate.h"

namespace game {

// The projectile templates, one list in the order of their file.
class ProjectileTemplateDatabase : public OneListDatabase<ProjectileTemplate> {
public:
    // Reads records with ProjectileTemplate::Read unless given another reader.
    explicit ProjectileTemplateDatabase(RecordReader<ProjectileTemplate> readRecord = nullptr);

    static ProjectileTemplateDatabase& Instance();
};

}  // namespace game
