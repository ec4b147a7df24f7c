#pragma once

#include <cstdint>
#include <limits>

#include "framework/base/BinaryReader.h"
#include "game/data/RecordList.h"
#include "game/data/RecordReader.h"
#include "game/data/WeaponTemplate.h"

namespace game {

class EffectDatabase;
class ProjectileTemplateDatabase;

// The weapon templates, one list in the order of their file, with the smallest and largest shot
// interval over all of them (the object detail panel shows an interval as a band between the two).
class WeaponTemplateDatabase {
public:
    // Reads records with WeaponTemplate::Read unless given another reader (a null one means the same),
    // checking the ids they name against the game's projectile and effect databases.
    explicit WeaponTemplateDatabase(RecordReader<WeaponTemplate> readRecord = nullptr);
    // Reads records with WeaponTemplate::Read, checking their ids against these databases (which must
    // outlive this one).
    WeaponTemplateDatabase(const ProjectileTemplateDatabase& projectiles, const EffectDatabase& effects);

    static WeaponTemplateDatabase& Instance();

    // Reads the database's data file from the bundle (see DataFileLoader). Nothing changes unless the
    // whole file, trailer included, was read.
    void Load();
    // Replaces the records with those of the inflated table: an int32 count, then the records, and
    // sets the interval bounds: the largest finite float and its negative before any record, then the
    // minimum and maximum of the records' intervals (a NaN interval makes a bound NaN for good). A
    // count of 0 leaves an empty list; a failure leaves records and bounds as they were.
    void Read(fw::BinaryReader& reader);

    // An index outside 0..Count()-1 raises IndexOutOfRangeError.
    const WeaponTemplate& Get(std::int32_t index) const;
    std::int32_t Count() const noexcept;

    // The interval as a level 0..4 between the bounds (fifths of the range, truncated and clamped).
    // Bounds that span no range (all intervals equal, no records) or are NaN give 0.
    std::int32_t ValueBand(float interval) const noexcept;

    // Replaces the record reader (null restores WeaponTemplate::Read against this database's
    // projectiles and effects).
    void SetRecordReader(RecordReader<WeaponTemplate> readRecord);

    float MinimumInterval = 0.0f;
    float MaximumInterval = 0.0f;

private:
    RecordReader<WeaponTemplate> ReaderOrRecordRead(RecordReader<WeaponTemplate> readRecord) const;

    const ProjectileTemplateDatabase* projectiles_;
    const EffectDatabase* effects_;
    RecordReader<WeaponTemplate> readRecord_;
    RecordList<WeaponTemplate> records_;
};

}  // namespace game
