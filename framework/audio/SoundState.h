#pragma once

#include <cstdint>

namespace fw {

enum class SoundState : std::int32_t { Playing = 0, Paused = 1, Stopped = 2 };

// Direct-path filter kinds of SoundInstance::SetFilter.
enum class FilterMode : std::int32_t { LowPass = 0, BandPass = 1, HighPass = 2 };

}  // namespace fw
