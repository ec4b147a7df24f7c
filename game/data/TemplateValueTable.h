#pragma once

#include <cstdint>
#include <vector>

#include "framework/base/BinaryReader.h"

namespace game {

// One health threshold of a featured actor and the weighted clip choices it offers when the actor's
// health falls to it: clip numbers with their weights, chain lengths and repeat counts.
struct TemplateValueTable {
    // A percentage of the owner's health.
    float HealthThreshold = 0.0f;
    std::vector<std::int32_t> ClipNumbers;
    std::vector<float> Weights;
    std::vector<std::int32_t> ChainLengths;
    std::vector<std::int32_t> RepeatValues;

    // Fills the value in place; a negative count is a DataFileError.
    void Read(fw::BinaryReader& reader);

    bool operator==(const TemplateValueTable&) const = default;
};

}  // namespace game
