#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/ResourceAssetWriters.h"

namespace texpack {

// Packs a sound effect from a RIFF wave file: the first 16 bytes of its fmt chunk become the
// asset's format header and its data chunk the samples; the duration follows from the byte rate.
class SoundPacker {
public:
    // sound [--lz4] input.wav output.asset (the arguments after "sound"); answers the exit code.
    static int Run(const std::vector<std::string>& arguments);

    // The sound of a wave file's bytes; false with a message when it is not one.
    static bool ParseWave(const std::vector<std::uint8_t>& file, testsupport::ResourceAssetWriters::SoundSource& sound,
                          std::string& error);
};

}  // namespace texpack
