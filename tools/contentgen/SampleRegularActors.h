#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/data/TemplateB.h"

namespace contentgen {

// The sample bundle's regular actors, in their three groups: what the sample rooms' spawn entries
// name. Each record has a frame in animation slot 0 (its size), a walk and a death slot, and category
// values 0 up to its group's count; the first record of group 0 fires sample weapon 0, the others carry
// no weapon, and none names an effect (the sample effect table is empty). Group 2 holds a record for
// every target room's marker.
class SampleRegularActors {
public:
    SampleRegularActors() = delete;

    static constexpr std::array<std::int32_t, 3> GroupCounts = {3, 2, 10};

    using Groups = std::array<std::vector<std::unique_ptr<game::TemplateB>>, 3>;
    static Groups Build();
    // The regular actor file's table: per group its count, then its records.
    static std::vector<std::uint8_t> Payload(const Groups& groups);
};

}  // namespace contentgen
