#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fw {

class CueAudioEngine;
class CueClip;
class CueFileReader;
class CueSound;
class CueSoundBank;

// Reads a sound-bank file into its bank: wave-bank names, cue names, and for every cue its sounds
// with their clips and events. Every count, index and offset is checked against the file and the
// engine before it is used; a bad file raises CueFormatError and leaves no bank.
class CueSoundBankReader {
public:
    static void Read(CueSoundBank& bank, CueAudioEngine& engine, std::span<const std::uint8_t> file);

private:
    CueSoundBankReader(CueSoundBank& bank, CueAudioEngine& engine, CueFileReader& reader, std::size_t fileSize);

    std::vector<std::shared_ptr<CueSound>> ReadSimpleCue();
    std::vector<std::shared_ptr<CueSound>> ReadComplexCue();
    std::vector<std::shared_ptr<CueSound>> ReadVariationTable(std::uint32_t offset);
    std::shared_ptr<CueSound> ReadSoundAt(std::uint32_t offset);
    std::shared_ptr<CueSound> ReadSound();
    std::shared_ptr<CueSound> WaveSound(std::int32_t track, std::int32_t waveBank);
    void ReadClip(CueSound& sound);
    void ReadEvent(CueClip& clip, float clipDecibels);
    std::int32_t CheckedWaveBank(std::int32_t index) const;
    void Spend(std::uint64_t bytes);

    CueSoundBank& bank_;
    CueAudioEngine& engine_;
    CueFileReader& reader_;
    std::size_t waveBankCount_ = 0;
    // Records may be shared by offset; this bounds the work a file can ask for by pointing many
    // entries at the same large record.
    std::uint64_t budget_;
};

}  // namespace fw
