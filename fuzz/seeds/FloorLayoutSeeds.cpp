// Seeds of the floor-layout parameter harness: the built-in values, one file of distinct values with
// bool bytes other than 1 and bytes after the records, and a file one byte short.
#include <cstdint>
#include <vector>

#include "fuzz/seeds/SeedSet.h"
#include "game/floors/FloorLayoutParameters.h"
#include "tools/writers/FloorLayoutWriter.h"

FUZZ_SEEDS(FloorLayoutParametersFuzz) {
    using testsupport::FloorLayoutWriter;
    const std::vector<std::uint8_t> defaults = FloorLayoutWriter::Payload({});
    seeds.Add("defaults", defaults);

    game::FloorLayoutParameters tuned;
    tuned.oneBranchChance = {0.0f, 0.25f, 0.5f, 1.0f, 2.0f, -1.0f, 0.1f, 0.9f};
    tuned.randomFrontier = {false, true, false, true, false, true, false, true};
    std::vector<std::uint8_t> tunedBytes = FloorLayoutWriter::Payload(tuned);
    tunedBytes[game::FloorLayoutParameters::RecordSize * 2 - 1] = 2;
    tunedBytes.insert(tunedBytes.end(), {1, 2, 3});
    seeds.Add("tuned", tunedBytes);

    seeds.Add("short", std::vector<std::uint8_t>(defaults.begin(), defaults.end() - 1));
}
