#pragma once

#include <array>
#include <cstdint>

#include "framework/base/BinaryReader.h"
#include "game/data/RecordList.h"
#include "game/data/RecordReader.h"
#include "game/data/TemplateB.h"

namespace game {

// The regular actors' templates in three groups, each a list in the order of its section of the
// file; each record is read with its position in its group.
class TemplateBDatabase {
public:
    static constexpr std::int32_t GroupCount = 3;

    // Reads records with TemplateB::Read unless given another reader (a null one means the same).
    explicit TemplateBDatabase(RecordReader<TemplateB> readRecord = nullptr);

    static TemplateBDatabase& Instance();

    // Reads the database's data file from the bundle (see DataFileLoader). Nothing changes unless the
    // whole file, trailer included, was read.
    void Load();
    // Replaces all three groups with those of the inflated table: for groups 0, 1 and 2 in turn an
    // int32 count, then the records. A failure leaves every group as it was.
    void Read(fw::BinaryReader& reader);

    // A group outside 0..2 or an index outside the group raises IndexOutOfRangeError.
    const TemplateB& Get(std::int32_t group, std::int32_t index) const;
    // The same record, for the interface that steps and draws a prototype's display animation.
    TemplateB& Get(std::int32_t group, std::int32_t index);
    // 0 for a group that holds no records; a group outside 0..2 raises IndexOutOfRangeError.
    std::int32_t Count(std::int32_t group) const;

    // Replaces the record reader (null restores TemplateB::Read).
    void SetRecordReader(RecordReader<TemplateB> readRecord);

private:
    const RecordList<TemplateB>& Group(std::int32_t group) const;

    RecordReader<TemplateB> readRecord_;
    std::array<RecordList<TemplateB>, GroupCount> groups_;
};

}  // namespace game
