#pragma once

#include <vector>

#include "framework/base/BinaryWriter.h"
#include "game/data/EventTrack.h"
#include "game/data/SubRecordA.h"
#include "game/data/TemplateA.h"
#include "game/data/TemplateTreeNode.h"
#include "game/data/TemplateValueTable.h"

namespace testsupport {

// Writes featured actor records field by field in the layout TemplateA::Read reads, from a record's
// definition fields (the derived lists and the run-time state are not stored), with the pieces the
// record is made of: parts, clips, event tracks and threshold tables. A target area that is the zero
// rectangle is written as absent.
class TemplateAWriter {
public:
    TemplateAWriter() = delete;

    static void Write(fw::BinaryWriter& writer, const game::TemplateA& record);
    static void WritePart(fw::BinaryWriter& writer, const game::TemplateTreeNode& part);
    static void WriteClip(fw::BinaryWriter& writer, const game::SubRecordA& clip);
    static void WriteTrack(fw::BinaryWriter& writer, const game::EventTrack& track);
    static void WriteValueTable(fw::BinaryWriter& writer, const game::TemplateValueTable& table);

    // The inflated data file of the records: their count, then each record.
    static std::vector<std::uint8_t> Table(const std::vector<const game::TemplateA*>& records);
};

}  // namespace testsupport
