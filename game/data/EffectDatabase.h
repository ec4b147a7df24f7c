#pragma once

#include <cstdint>

#include "framework/base/BinaryReader.h"
#include "game/data/RecordList.h"
#include "game/data/RecordReader.h"
#include "game/world/Effect.h"

namespace game {

// The effect definitions, one list indexed by the effect numbers that other records carry.
class EffectDatabase {
public:
    // Reads records with Effect::Read unless given another reader (a null one means the same).
    explicit EffectDatabase(RecordReader<Effect> readRecord = nullptr);

    static EffectDatabase& Instance();

    // Reads the database's data file from the bundle (see DataFileLoader). Nothing changes unless the
    // whole file, trailer included, was read.
    void Load();
    // Replaces the records with those of the inflated table: an int32 count, then the records. A
    // count of 0 leaves an empty list; a failure leaves the records as they were.
    void Read(fw::BinaryReader& reader);

    // An index outside 0..Count()-1 raises IndexOutOfRangeError.
    const Effect& Get(std::int32_t index) const;
    std::int32_t Count() const noexcept;

    // Replaces the record reader (null restores Effect::Read).
    void SetRecordReader(RecordReader<Effect> readRecord);

private:
    RecordReader<Effect> readRecord_;
    RecordList<Effect> records_;
};

}  // namespace game
