#pragma once

#include <cstdint>

#include "framework/base/BinaryReader.h"
#include "game/data/RecordList.h"
#include "game/data/RecordReader.h"
#include "game/data/TemplateA.h"

namespace game {

// The featured actors' templates, one list in the order of their file; each record is read with its
// position in the list.
class TemplateADatabase {
public:
    // Reads records with TemplateA::Read unless given another reader (a null one means the same).
    explicit TemplateADatabase(RecordReader<TemplateA> readRecord = nullptr);

    static TemplateADatabase& Instance();

    // Reads the database's data file from the bundle (see DataFileLoader). Nothing changes unless the
    // whole file, trailer included, was read.
    void Load();
    // Replaces the records with those of the inflated table: an int32 count, then the records. A
    // count of 0 leaves an empty list; a failure leaves the records as they were.
    void Read(fw::BinaryReader& reader);

    // An index outside 0..Count()-1 raises IndexOutOfRangeError.
    const TemplateA& Get(std::int32_t index) const;
    std::int32_t Count() const noexcept;

    // Replaces the record reader (null restores TemplateA::Read).
    void SetRecordReader(RecordReader<TemplateA> readRecord);

private:
    RecordReader<TemplateA> readRecord_;
    RecordList<TemplateA> records_;
};

}  // namespace game
