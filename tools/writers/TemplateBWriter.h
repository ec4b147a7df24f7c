#pragma once

#include <cstdint>
#include <vector>

#include "framework/base/BinaryWriter.h"
#include "game/data/TemplateB.h"

namespace testsupport {

// Writes regular actor records field by field in the layout TemplateB::Read reads, from a record's
// definition fields (the run-time state is not stored). Box half sides are derived on reading and not
// written.
class TemplateBWriter {
public:
    TemplateBWriter() = delete;

    static void Write(fw::BinaryWriter& writer, const game::TemplateB& record);

    // The inflated data file of the three groups: per group its count, then each record.
    static std::vector<std::uint8_t> Table(const std::vector<std::vector<const game::TemplateB*>>& groups);
};

}  // namespace testsupport
