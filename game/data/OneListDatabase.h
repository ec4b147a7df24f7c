#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "framework/base/BinaryReader.h"
#include "game/data/DataFileLoader.h"
#include "game/data/RecordList.h"
#include "game/data/RecordReader.h"

namespace game {

// A database of one list of records read from its own data file: an int32 count, then the records,
// each read with its position in the list.
template <typename Record>
class OneListDatabase {
public:
    // fileName is the bundle path of the data file; what names a record in errors. Records are read
    // with Record::Read unless another reader is given (a null one means the same).
    OneListDatabase(const char* fileName, const char* what, RecordReader<Record> readRecord)
        : fileName_(fileName), what_(what), readRecord_(ReaderOrOwnRead(std::move(readRecord))) {}

    // Reads the database's data file from the bundle (see DataFileLoader). Nothing changes unless the
    // whole file, trailer included, was read.
    void Load() {
        OneListDatabase loaded(fileName_, what_, readRecord_);
        DataFileLoader::Load(fileName_, [&loaded](fw::BinaryReader& reader) { loaded.Read(reader); });
        records_ = std::move(loaded.records_);
    }

    // Replaces the records with those of the inflated table. A count of 0 leaves an empty list; a
    // failure leaves the records as they were.
    void Read(fw::BinaryReader& reader) {
        const std::int32_t count = RecordList<Record>::ReadCount(reader, what_);
        records_.Publish(RecordList<Record>::ReadRecords(reader, count, readRecord_));
    }

    // An index outside 0..Count()-1 raises IndexOutOfRangeError.
    const Record& Get(std::int32_t index) const { return records_.Get(index, what_); }
    Record& Get(std::int32_t index) { return records_.Get(index, what_); }
    std::int32_t Count() const noexcept { return records_.Count(); }

    // Replaces the record reader (null restores Record::Read).
    void SetRecordReader(RecordReader<Record> readRecord) { readRecord_ = ReaderOrOwnRead(std::move(readRecord)); }

private:
    const char* fileName_;
    const char* what_;
    RecordReader<Record> readRecord_;
    RecordList<Record> records_;
};

}  // namespace game
