#include "game/data/ProjectileTemplateDatabase.h"

#include <utility>

#include "game/core/ContentNames.h"

namespace game {

ProjectileTemplateDatabase::ProjectileTemplateDatabase(RecordReader<ProjectileTemplate> readRecord)
    : OneListDatabase(ContentNames::ProjectileDataFile, "projectile template", std::move(readRecord)) {}

ProjectileTemplateDatabase& ProjectileTemplateDatabase::Instance() {
    static ProjectileTemplateDatabase instance;
    return instance;
}

}  // namespace game
