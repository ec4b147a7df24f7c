#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Builds a sound-bank file field by field as the bank reads it: the 74-byte header, the wave-bank
// names (64 bytes each), the cue names, the simple and complex cue tables, then the records they
// point at (sounds, variation tables, event tables), each written once where it is first needed.
class SoundBankWriter {
public:
    struct Track {
        std::uint16_t track = 0;
        std::uint8_t waveBank = 0;
        std::uint8_t weightMin = 0;
        std::uint8_t weightMax = 0;
    };
    struct EffectVariation {
        std::int16_t pitchMin = 0, pitchMax = 0;
        std::uint8_t volumeMin = 0, volumeMax = 0;
        float frequencyMin = 0, frequencyMax = 0, qMin = 0, qMax = 0;
        std::uint8_t flags = 0;  // 0x10 pitch, 0x20 volume, 0x40 filter
    };
    struct Event {
        std::uint8_t kind = 1;  // 1 play one track, 3 track list, 4 one track + variation, 6 list + variation, 8 volume
        std::uint16_t timeMs = 0;
        std::uint16_t randomMs = 0;
        std::vector<Track> tracks;  // kinds 1 and 4 use the first
        std::uint8_t loopCount = 0;
        std::uint8_t variationType = 0;
        bool newWaveOnLoop = false;
        EffectVariation effect;
        float volumeHundredthsDb = 0.0f;  // kind 8
        bool volumeRelative = false;      // kind 8: add the clip's dB
    };
    struct Clip {
        std::uint8_t volumeCode = 180;
        std::uint16_t filterWord = 0;
        std::uint16_t frequency = 0;
        std::vector<Event> events;
    };
    struct Sound {
        bool complex = false;
        std::uint16_t category = 0;
        std::uint8_t volumeCode = 180;
        std::int16_t pitch = 0;
        std::uint16_t track = 0;     // simple
        std::uint8_t waveBank = 0;   // simple
        std::vector<std::int32_t> curveOffsets;
        std::optional<std::uint16_t> curveBlockLength;  // default: exactly its curves
        bool reverb = false;
        std::vector<Clip> clips;     // complex
        std::uint8_t extraFlags = 0;
    };
    struct Variation {
        Track wave;     // types 0 and 4
        Sound sound;    // types 1 and 3
    };
    struct Cue {
        std::string name;
        bool complex = false;
        // Simple cues and complex cues with flag bit 2 play this sound; other complex cues their table.
        std::optional<Sound> sound;
        std::uint16_t variationType = 0;  // table type: 0, 1, 3, 4
        std::vector<Variation> variations;
    };

    std::vector<std::string> waveBanks{"Waves"};
    std::vector<Cue> cues;  // simple cues are written first, in their order, then complex ones
    std::uint32_t signature = 0x4B424453;

    std::vector<std::uint8_t> Write() const;

    // Shorthands for the common shapes.
    static Cue SimpleCue(std::string name, std::uint16_t track, std::uint16_t category = 0);
    static Cue ComplexCue(std::string name, Sound sound);
    static Sound ComplexSound(std::vector<Clip> clips, std::uint16_t category = 0);
    static Event PlayWave(std::uint16_t track, std::uint8_t loopCount = 0, std::uint16_t timeMs = 0);

    static constexpr std::size_t HeaderSize = 74;
};

}  // namespace testsupport
