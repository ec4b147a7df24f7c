/*
 * Gives the playback states fixed 32-bit values, with Stopped as zero.
 */
#pragma once

#include <cstdint>

namespace fw {

enum class MediaPlaybackState : std::int32_t { Stopped = 0, Playing = 1, Paused = 2 };

}  // namespace fw
