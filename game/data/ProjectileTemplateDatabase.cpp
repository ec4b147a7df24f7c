#include "game/data/ProjectileTemplateDatabase.h"

#include <utility>

#include "game/core/ContentNames.h"
#include "game/data/DataFileLoader.h"

namespace game {

namespace {

constexpr const char* What = "projectile template";

}  // namespace

ProjectileTemplateDatabase::ProjectileTemplateDatabase(RecordReader<ProjectileTemplate> readRecord) : readRecord_(ReaderOrOwnRead(std::move(readRecord))) {}

ProjectileTemplateDatabase& ProjectileTemplateDatabase::Instance() {
    static ProjectileTemplateDatabase instance;
    return instance;
}

void ProjectileTemplateDatabase::Load() {
    // Published only once the trailer is checked too.
    ProjectileTemplateDatabase loaded(readRecord_);
    DataFileLoader::Load(ContentNames::ProjectileDataFile, [&loaded](fw::BinaryReader& reader) { loaded.Read(reader); });
    records_ = std::move(loaded.records_);
}

void ProjectileTemplateDatabase::Read(fw::BinaryReader& reader) {
    const std::int32_t count = RecordList<ProjectileTemplate>::ReadCount(reader, What);
    records_.Publish(RecordList<ProjectileTemplate>::ReadRecords(reader, count, readRecord_));
}

const ProjectileTemplate& ProjectileTemplateDatabase::Get(std::int32_t index) const { return records_.Get(index, What); }

std::int32_t ProjectileTemplateDatabase::Count() const noexcept { return records_.Count(); }

void ProjectileTemplateDatabase::SetRecordReader(RecordReader<ProjectileTemplate> readRecord) { readRecord_ = ReaderOrOwnRead(std::move(readRecord)); }

}  // namespace game
