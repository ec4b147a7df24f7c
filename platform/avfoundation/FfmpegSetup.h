#pragma once

#include <cstddef>

namespace platform {

// The largest single block FFmpeg may allocate for us. Files name their own chunk and tag sizes and
// some demuxers allocate what a header claims before reading it (a 150-byte sound file can ask for
// most of a gigabyte); nothing we play needs a block this large (a decoded 8K picture plane is
// about 33 MB), so such a file fails to open instead.
inline constexpr std::size_t FfmpegAllocationLimit = std::size_t{64} << 20;

// Once per process, before FFmpeg reads anything: quiets the library's own log (the stand-ins
// report what fails themselves) and bounds its allocations by FfmpegAllocationLimit.
void ConfigureFfmpeg();

}  // namespace platform
