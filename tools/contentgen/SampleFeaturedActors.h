#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/math/IntRect.h"
#include "game/data/TemplateA.h"

namespace contentgen {

// The sample bundle's featured actors: one record per sheet of atlas set 4, each a body with a sight
// point and a root part holding a child, a start, a dying and a stun clip and one regular clip, one
// track row per clip for every list, threshold tables and a sound cue. The sample tables hold no
// weapons or effects, so the records mount none. Category values run 0 up to the count.
class SampleFeaturedActors {
public:
    SampleFeaturedActors() = delete;

    static constexpr std::int32_t Count = 7;

    static std::vector<std::unique_ptr<game::TemplateA>> Build();
    // The featured actor file's table: the records' count, then the records.
    static std::vector<std::uint8_t> Payload(const std::vector<std::unique_ptr<game::TemplateA>>& records);
    // The body and arm rectangles that the records cut from sheet (4, index), for the sheet painter.
    static std::vector<fw::IntRect> PartRects(std::int32_t index);
};

}  // namespace contentgen
