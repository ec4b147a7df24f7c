#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Writes the audio kit's banks, mirroring its readers: the manifest text (version line, bus lines,
// event lines with their fields in order) and the 16-bit PCM WAV files it names.
class AudioBankWriter {
public:
    struct Event {
        std::string path;
        std::string wav;
        bool loop = false;
        std::string bus;
        std::vector<std::string> parameters;
    };

    static constexpr const char* VersionLine = "audio-bank 1";

    static std::string Manifest(const std::vector<std::string>& buses, const std::vector<Event>& events);
    // RIFF WAVE bytes: a 16-byte fmt chunk of format 1, 16 bits, then the data chunk.
    static std::vector<std::uint8_t> Wave(std::int32_t channels, std::int32_t sampleRate,
                                          const std::vector<std::int16_t>& samples);
    // A mono sine tone; a short fade at both ends keeps it from clicking.
    static std::vector<std::int16_t> Tone(double hertz, double seconds, std::int32_t sampleRate, double amplitude);
    // Frames of one constant value (channels interleaved), for level measurements.
    static std::vector<std::int16_t> Constant(std::int16_t value, std::int32_t frames, std::int32_t channels = 1);
};

}  // namespace testsupport
