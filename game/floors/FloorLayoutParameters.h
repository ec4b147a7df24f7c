#pragma once

#include <array>
#include <cstdint>

#include "framework/base/BinaryReader.h"

namespace game {

// How the floor-layout generator grows a floor, tuned per level: nine probabilities and one switch,
// each an array with one entry per level (0-7). Branch weights of a group are used as a cumulative
// distribution over one uniform draw; nothing normalises them.
struct FloorLayoutParameters {
    static constexpr std::int32_t LevelCount = 8;
    // One record per level: nine float32 then one bool byte.
    static constexpr std::int32_t RecordSize = 37;
    static constexpr std::int32_t FileSize = LevelCount * RecordSize;

    using Chances = std::array<float, LevelCount>;
    static constexpr float OneThird = 1.0f / 3.0f;

    static constexpr Chances Filled(float value) noexcept {
        Chances chances{};
        chances.fill(value);
        return chances;
    }

    Chances oneBranchChance = Filled(OneThird);
    Chances twoBranchChance = Filled(OneThird);
    Chances threeBranchChance = Filled(OneThird);
    Chances startTwoBranchChance = Filled(OneThird);
    Chances startThreeBranchChance = Filled(OneThird);
    Chances startFourBranchChance = Filled(OneThird);
    Chances crowdRejectChance = Filled(0.5f);
    Chances straightenChance = Filled(0.5f);
    Chances randomPickChance = Filled(0.5f);
    // true: the next frontier cell is taken at random; false: the newest (depth first).
    std::array<bool, LevelCount> randomFrontier = {true, true, true, true, true, true, true, true};

    // The nine float arrays in record order.
    std::array<Chances*, 9> FloatFields() noexcept;
    std::array<const Chances*, 9> FloatFields() const noexcept;

    // Eight level records, level 0 first; bytes after the last record are not read. A short input
    // throws the reader's end-of-data error.
    static FloorLayoutParameters Read(fw::BinaryReader& reader);

    bool operator==(const FloorLayoutParameters&) const = default;
};

}  // namespace game
