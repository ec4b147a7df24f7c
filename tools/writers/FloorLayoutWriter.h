#pragma once

#include <cstdint>
#include <vector>

#include "game/floors/FloorLayoutParameters.h"

namespace testsupport {

// Writes the floor-layout parameter file: eight level records of nine float32 and one bool byte,
// level 0 first, the whole compressed as one gzip member.
class FloorLayoutWriter {
public:
    FloorLayoutWriter() = delete;

    // The inflated records.
    static std::vector<std::uint8_t> Payload(const game::FloorLayoutParameters& parameters);
    // The file.
    static std::vector<std::uint8_t> Build(const game::FloorLayoutParameters& parameters);
};

}  // namespace testsupport
