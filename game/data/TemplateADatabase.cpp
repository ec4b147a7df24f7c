/*
 * Reads the template records into a temporary database and moves them into the live one at the
 * end, so an exception on the way leaves the visible list alone. Load and Read share the record
 * reader chosen by the constructor or SetRecordReader.
 */
#include "game/data/TemplateADatabase.h"

#include <utility>

#include "game/core/ContentNames.h"
#include "game/data/DataFileLoader.h"

namespace game {

namespace {

constexpr const char* What = "featured actor template";

}  // namespace

TemplateADatabase::TemplateADatabase(RecordReader<TemplateA> readRecord) : readRecord_(ReaderOrOwnRead(std::move(readRecord))) {}

TemplateADatabase& TemplateADatabase::Instance() {
    static TemplateADatabase instance;
    return instance;
}

void TemplateADatabase::Load() {
    // Published only once the trailer is checked too.
    TemplateADatabase loaded(readRecord_);
    DataFileLoader::Load(ContentNames::TemplateADataFile, [&loaded](fw::BinaryReader& reader) { loaded.Read(reader); });
    // Just the records move across; the reader stays as it was for the next Load.
    records_ = std::move(loaded.records_);
}

void TemplateADatabase::Read(fw::BinaryReader& reader) {
    const std::int32_t count = RecordList<TemplateA>::ReadCount(reader, What);
    // ReadRecords finishes before Publish is entered.
    records_.Publish(RecordList<TemplateA>::ReadRecords(reader, count, readRecord_));
}

const TemplateA& TemplateADatabase::Get(std::int32_t index) const { return records_.Get(index, What); }

std::int32_t TemplateADatabase::Count() const noexcept { return records_.Count(); }

void TemplateADatabase::SetRecordReader(RecordReader<TemplateA> readRecord) { readRecord_ = ReaderOrOwnRead(std::move(readRecord)); }

}  // namespace game
