#pragma once

#include <cstdint>

#include "framework/audio/CueRandom.h"

namespace fw {

// The volume codes of the cue-engine files and the engine's shared random source. All arithmetic
// is in double precision with the results rounded once to float.
class CueVolumeMath {
public:
    // A byte code on the authoring tool's decibel scale: 0 is -96 dB, 180 about 0 dB, 255 about +6 dB.
    static float ParseDecibels(std::uint8_t code) noexcept;
    static float DecibelsToLinear(float decibels) noexcept;
    static float ParseVolume(std::uint8_t code) noexcept;

    // Seeded from the clock on first use; tests reseed it.
    static CueRandom& SharedRandom() noexcept;
};

}  // namespace fw
