#include "game/data/WeaponTemplateDatabase.h"

#include <cmath>
#include <limits>
#include <utility>

#include "framework/base/FloatConvert.h"
#include "game/core/ContentNames.h"
#include "game/data/DataFileLoader.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ProjectileTemplateDatabase.h"

namespace game {

namespace {

constexpr const char* What = "weapon template";

// The bound keeps itself when it is NaN, so one NaN interval makes it NaN for the rest of the read.
float Lower(float bound, float value) noexcept { return bound < value || std::isnan(bound) ? bound : value; }
float Higher(float bound, float value) noexcept { return bound > value || std::isnan(bound) ? bound : value; }

}  // namespace

WeaponTemplateDatabase::WeaponTemplateDatabase(RecordReader<WeaponTemplate> readRecord)
    : projectiles_(&ProjectileTemplateDatabase::Instance()),
      effects_(&EffectDatabase::Instance()),
      readRecord_(ReaderOrRecordRead(std::move(readRecord))) {}

WeaponTemplateDatabase::WeaponTemplateDatabase(const ProjectileTemplateDatabase& projectiles, const EffectDatabase& effects)
    : projectiles_(&projectiles), effects_(&effects), readRecord_(ReaderOrRecordRead(nullptr)) {}

RecordReader<WeaponTemplate> WeaponTemplateDatabase::ReaderOrRecordRead(RecordReader<WeaponTemplate> readRecord) const {
    if (readRecord) {
        return readRecord;
    }
    return [projectiles = projectiles_, effects = effects_](WeaponTemplate& record, fw::BinaryReader& reader, std::int32_t) {
        record.Read(reader, *projectiles, *effects);
    };
}

WeaponTemplateDatabase& WeaponTemplateDatabase::Instance() {
    static WeaponTemplateDatabase instance;
    return instance;
}

void WeaponTemplateDatabase::Load() {
    // Published only once the trailer is checked too.
    WeaponTemplateDatabase loaded(*projectiles_, *effects_);
    loaded.readRecord_ = readRecord_;
    DataFileLoader::Load(ContentNames::WeaponDataFile, [&loaded](fw::BinaryReader& reader) { loaded.Read(reader); });
    records_ = std::move(loaded.records_);
    MinimumInterval = loaded.MinimumInterval;
    MaximumInterval = loaded.MaximumInterval;
}

void WeaponTemplateDatabase::Read(fw::BinaryReader& reader) {
    const std::int32_t count = RecordList<WeaponTemplate>::ReadCount(reader, What);
    float minimum = std::numeric_limits<float>::max();
    float maximum = -std::numeric_limits<float>::max();
    auto records = RecordList<WeaponTemplate>::ReadRecords(reader, count, readRecord_, [&](const WeaponTemplate& t) {
        minimum = Lower(minimum, t.Interval);
        maximum = Higher(maximum, t.Interval);
    });
    records_.Publish(std::move(records));
    MinimumInterval = minimum;
    MaximumInterval = maximum;
}

const WeaponTemplate& WeaponTemplateDatabase::Get(std::int32_t index) const { return records_.Get(index, What); }

std::int32_t WeaponTemplateDatabase::Count() const noexcept { return records_.Count(); }

std::int32_t WeaponTemplateDatabase::ValueBand(float interval) const noexcept {
    const float range = MaximumInterval - MinimumInterval;
    // Also false for NaN bounds and for the inverted bounds of an empty table.
    if (!(range > 0.0f)) {
        return 0;
    }
    const float fraction = (interval - MinimumInterval) / range;
    const std::int32_t band = fw::TruncateToInt32(fraction / 0.2f);
    return band < 0 ? 0 : (band > 4 ? 4 : band);
}

void WeaponTemplateDatabase::SetRecordReader(RecordReader<WeaponTemplate> readRecord) {
    readRecord_ = ReaderOrRecordRead(std::move(readRecord));
}

}  // namespace game
