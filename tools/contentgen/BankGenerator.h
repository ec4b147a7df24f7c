#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// Writes the audio kit's two sample banks from the event path table of the names header: every
// playable sound (1-757) in one of the two manifests, numbers up to SplitNumber in the first, each
// event with all ten parameter names, music (1-21) looping on the music bus and the rest on the
// sound bus, and one short generated tone per event as a 16-bit PCM WAV beside the manifests. The
// first bank declares both buses, the second only the sound bus it uses.
class BankGenerator {
public:
    static constexpr std::int32_t SampleRate = 22050;
    static constexpr std::int32_t SplitNumber = 378;
    static constexpr double MusicSeconds = 1.0;
    static constexpr double SoundSeconds = 0.1;

    // 0 or 1.
    static std::int32_t BankOf(std::int32_t soundNumber);
    // "Track01.wav" for music, "Sound022.wav" for the rest.
    static std::string WavName(std::int32_t soundNumber);
    static std::string Manifest(std::int32_t bank);
    static std::vector<std::uint8_t> Wav(std::int32_t soundNumber);
    static void WriteBanks(const std::string& bundleDir);
};

}  // namespace contentgen
