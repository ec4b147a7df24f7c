#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/math/IntRect.h"
#include "game/data/TemplateB.h"

namespace contentgen {

// The sample bundle's regular actors: four records in groups 0 and 1 and ten in group 2, whose slot 0 frames are
// 32, 48 and 64 wide. Record i of every group is drawn from set-3 sheet Sheets[i % 4]: four poses (idle,
// walk, attack, hurt), each a row of frames with its two flash rows below, from which all 28 slots take
// their frames. Between them the records move by behaviour types 0, 3, 4, 5, 6 and 7 and attack in
// modes 1 to 4, firing weapon 0 when the weapon table has one. Effects are named only when the effect
// table has them, otherwise none. Category values run 0 up to the group's count.
class SampleRegularActors {
public:
    SampleRegularActors() = delete;

    static constexpr std::int32_t GroupCount = 3;
    // Group 2 holds a record for every target room's marker.
    static constexpr std::array<std::int32_t, GroupCount> GroupCounts{4, 4, 10};
    // Record i takes its looks (sheet, frames, display frame) from Sheets[i % 4].
    static constexpr std::array<std::int32_t, 4> Sheets{7, 8, 9, 12};
    // The interface's entry list draws the display frames from this sheet.
    static constexpr std::int32_t EntrySheet = 14;

    using Groups = std::vector<std::vector<std::unique_ptr<game::TemplateB>>>;

    static Groups Build(std::int32_t weaponCount, std::int32_t effectCount);
    // The regular actor file's table: per group its count, then its records.
    static std::vector<std::uint8_t> Payload(const Groups& groups);
    // The frames the records cut from sheet (3, index), flash rows included, and on the entry sheet the
    // display frames where the entry list draws them; for the sheet painter.
    static std::vector<fw::IntRect> SheetRects(std::int32_t index);
};

}  // namespace contentgen
