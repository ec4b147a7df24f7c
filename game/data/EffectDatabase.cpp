/*
 * Keeps the effect records in one list, which Load fills from the bundle by way of a temporary
 * database and Read fills from a stream that is already open.
 */
#include "game/data/EffectDatabase.h"

#include <utility>

#include "game/core/ContentNames.h"
#include "game/data/DataFileLoader.h"

namespace game {

namespace {

constexpr const char* What = "effect";

}  // namespace

EffectDatabase::EffectDatabase(RecordReader<Effect> readRecord) : readRecord_(ReaderOrOwnRead(std::move(readRecord))) {}

EffectDatabase& EffectDatabase::Instance() {
    static EffectDatabase instance;
    return instance;
}

void EffectDatabase::Load() {
    // Published only once the trailer is checked too.
    EffectDatabase loaded(readRecord_);
    DataFileLoader::Load(ContentNames::EffectDataFile, [&loaded](fw::BinaryReader& reader) { loaded.Read(reader); });
    // An exception while loading skips this move, so the old records stay. Only the list is taken
    // over; readRecord_ is already the same.
    records_ = std::move(loaded.records_);
}

void EffectDatabase::Read(fw::BinaryReader& reader) {
    const std::int32_t count = RecordList<Effect>::ReadCount(reader, What);
    // ReadRecords finishes before Publish is called, so a record that fails leaves the present
    // list in place.
    records_.Publish(RecordList<Effect>::ReadRecords(reader, count, readRecord_));
}

const Effect& EffectDatabase::Get(std::int32_t index) const { return records_.Get(index, What); }

std::int32_t EffectDatabase::Count() const noexcept { return records_.Count(); }

void EffectDatabase::SetRecordReader(RecordReader<Effect> readRecord) { readRecord_ = ReaderOrOwnRead(std::move(readRecord)); }

}  // namespace game
