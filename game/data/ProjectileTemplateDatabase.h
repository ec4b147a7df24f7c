#pragma once

#include <cstdint>

#include "framework/base/BinaryReader.h"
#include "game/data/RecordList.h"
#include "game/data/RecordReader.h"
#include "game/world/ProjectileTemplate.h"

namespace game {

// The projectile templates, one list in the order of their file.
class ProjectileTemplateDatabase {
public:
    // Reads records with ProjectileTemplate::Read unless given another reader (a null one means the same).
    explicit ProjectileTemplateDatabase(RecordReader<ProjectileTemplate> readRecord = nullptr);

    static ProjectileTemplateDatabase& Instance();

    // Reads the database's data file from the bundle (see DataFileLoader). Nothing changes unless the
    // whole file, trailer included, was read.
    void Load();
    // Replaces the records with those of the inflated table: an int32 count, then the records. A
    // count of 0 leaves an empty list; a failure leaves the records as they were.
    void Read(fw::BinaryReader& reader);

    // An index outside 0..Count()-1 raises IndexOutOfRangeError.
    const ProjectileTemplate& Get(std::int32_t index) const;
    std::int32_t Count() const noexcept;

    // Replaces the record reader (null restores ProjectileTemplate::Read).
    void SetRecordReader(RecordReader<ProjectileTemplate> readRecord);

private:
    RecordReader<ProjectileTemplate> readRecord_;
    RecordList<ProjectileTemplate> records_;
};

}  // namespace game
