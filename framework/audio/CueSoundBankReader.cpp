/*
 * Parses a sound-bank file and fills a CueSoundBank with its names and sounds. Read takes counts
 * and table offsets from the header, loads both sets of names, then walks the simple cues and
 * after them the complex ones, matching names to cues by position. Each cue leads by file offset
 * to sounds, which lead to clips and then to events. All these steps share one reader, so a method
 * that jumps to an offset has to put the position back before its caller reads on. They also share
 * one budget, which limits the total work when offsets are reused.
 */
#include "framework/audio/CueSoundBankReader.h"

#include "framework/audio/CueAudioEngine.h"
#include "framework/audio/CueClip.h"
#include "framework/audio/CueErrors.h"
#include "framework/audio/CueFileReader.h"
#include "framework/audio/CueSound.h"
#include "framework/audio/CueSoundBank.h"
#include "framework/audio/CueVolumeMath.h"
#include "framework/audio/PlayWaveEvent.h"
#include "framework/audio/VolumeEvent.h"
#include "framework/base/Utf8.h"

namespace fw {
namespace {

constexpr std::uint32_t SoundBankSignature = 0x4B424453;  // S, D, B, K
// Each record spends its own size: a file whose records are read once spends about its size, and
// records shared by several cues may be read up to 16 times over on average.
constexpr std::uint64_t BudgetPerFileByte = 16;

// An empty member means that the event gets no variation of that sort. Each range is held as a
// start and a width, not as two ends.
struct EffectVariation {
    std::optional<PlayWaveEvent::Range> pitch;
    std::optional<PlayWaveEvent::Range> volume;
    std::optional<PlayWaveEvent::FilterRange> filter;
};

// Reads every field whether or not it is used, because the flags that select them come last and
// the reader must end just past the 24-byte block.
EffectVariation ReadEffectVariation(CueFileReader& reader) {
    const std::int16_t pitchMin = reader.ReadInt16();
    const std::int16_t pitchMax = reader.ReadInt16();
    const std::uint8_t volumeMin = reader.ReadByte();
    const std::uint8_t volumeMax = reader.ReadByte();
    const float frequencyMin = reader.ReadSingle();
    const float frequencyMax = reader.ReadSingle();
    const float qMin = reader.ReadSingle();
    const float qMax = reader.ReadSingle();
    reader.Skip(1);
    const std::uint8_t flags = reader.ReadByte();
    EffectVariation variation;
    if ((flags & 0x10) != 0) {
        // Thousandths become units: -200 and 300 give a start of -0.2 and a width of 0.5.
        const float low = static_cast<float>(pitchMin) / 1000.0f;
        variation.pitch = PlayWaveEvent::Range{low, static_cast<float>(pitchMax) / 1000.0f - low};
    }
    if ((flags & 0x20) != 0) {
        // Both codes are turned into linear gain before the subtraction, so the width is a
        // difference of gains and not of decibels.
        const float low = CueVolumeMath::ParseVolume(volumeMin);
        variation.volume = PlayWaveEvent::Range{low, CueVolumeMath::ParseVolume(volumeMax) - low};
    }
    if ((flags & 0x40) != 0) {
        variation.filter = PlayWaveEvent::FilterRange{{frequencyMin, frequencyMax - frequencyMin}, {qMin, qMax - qMin}};
    }
    return variation;
}

}  // namespace

// The fixed 4096 leaves room for small files, where a few shared records would soon use up the
// proportional part: 200 bytes give 16 * 200 + 4096 = 7296.
CueSoundBankReader::CueSoundBankReader(CueSoundBank& bank, CueAudioEngine& engine, CueFileReader& reader,
                                       std::size_t fileSize)
    : bank_(bank), engine_(engine), reader_(reader), budget_(BudgetPerFileByte * fileSize + 4096) {}

void CueSoundBankReader::Spend(std::uint64_t bytes) {
    // Compared before subtracting, since the unsigned budget would otherwise wrap round to a huge
    // value and stop limiting anything. A charge equal to the remainder is still accepted.
    if (bytes > budget_) {
        throw CueFormatError("sound bank: its records are referred to too many times");
    }
    budget_ -= bytes;
}

void CueSoundBankReader::Read(CueSoundBank& bank, CueAudioEngine& engine, std::span<const std::uint8_t> file) {
    CueFileReader reader(file);
    if (reader.ReadUInt32() != SoundBankSignature) {
        throw CueFormatError("this is not a sound-bank file");
    }
    // Steps over 6 + 8 + 1 = 15 bytes that are not used, which puts simpleCount at offset 19. The
    // reads and skips that follow depend on this exact order, as no field is located by name or
    // tag.
    reader.Skip(2 * 3 + 4 * 2 + 1);
    const std::uint16_t simpleCount = reader.ReadUInt16();
    const std::uint16_t complexCount = reader.ReadUInt16();
    reader.Skip(2 * 2);
    const std::uint8_t waveBankCount = reader.ReadByte();
    reader.Skip(2);
    const std::uint16_t cueNameLength = reader.ReadUInt16();
    reader.Skip(2);
    const std::uint32_t simpleTable = reader.ReadUInt32();
    const std::uint32_t complexTable = reader.ReadUInt32();
    const std::uint32_t cueNameTable = reader.ReadUInt32();
    reader.Skip(4 * 3);
    const std::uint32_t waveBankNameTable = reader.ReadUInt32();
    reader.Skip(4 * 3);

    reader.Seek(waveBankNameTable);
    std::vector<std::string> waveBankNames;
    for (std::int32_t i = 0; i < waveBankCount; ++i) {
        // Each name fills a fixed slot of 64 bytes, so the slots can be read one after another
        // without offsets of their own.
        waveBankNames.push_back(CueFileReader::FixedText(reader.ReadBytes(64)));
    }
    bank.SetWaveBankNames(waveBankNames);

    reader.Seek(cueNameTable);
    const auto nameBlock = reader.ReadBytes(cueNameLength);
    std::vector<std::string> cueNames;
    std::string current;
    // Names are separated by zero bytes. Two zeros in a row yield an empty name instead of being
    // merged, which keeps later names at the right position, and a last name without its zero is
    // still taken after the loop.
    for (const std::uint8_t b : nameBlock) {
        if (b == 0) {
            cueNames.push_back(utf8::Encode(utf8::Decode(current)));
            current.clear();
        } else {
            current.push_back(static_cast<char>(b));
        }
    }
    if (!current.empty()) {
        cueNames.push_back(utf8::Encode(utf8::Decode(current)));
    }
    // Surplus names are tolerated, but too few are refused so that the indexing below stays in
    // range: 3 simple and 2 complex cues need at least 5 names.
    if (cueNames.size() < static_cast<std::size_t>(simpleCount) + complexCount) {
        throw CueFormatError("sound bank: " + std::to_string(cueNames.size()) + " names for " +
                             std::to_string(simpleCount + complexCount) + " cues");
    }

    CueSoundBankReader state(bank, engine, reader, file.size());
    state.waveBankCount_ = waveBankCount;
    // The table offset is followed only when there are cues, so the offset stored for an empty
    // table does not matter.
    if (simpleCount != 0) {
        reader.Seek(simpleTable);
        for (std::size_t i = 0; i < simpleCount; ++i) {
            bank.AddCue(cueNames[i], state.ReadSimpleCue());
        }
    }
    if (complexCount != 0) {
        reader.Seek(complexTable);
        for (std::size_t i = 0; i < complexCount; ++i) {
            // Complex cues take the names after those of the simple ones: with 3 simple cues the
            // first complex cue gets cueNames[3].
            bank.AddCue(cueNames[simpleCount + i], state.ReadComplexCue());
        }
    }
}

// Reads a five-byte record, one skipped byte and an offset. ReadSoundAt returns the reader to the
// end of the record, so the next call starts at the next cue.
std::vector<std::shared_ptr<CueSound>> CueSoundBankReader::ReadSimpleCue() {
    reader_.Skip(1);
    return {ReadSoundAt(reader_.ReadUInt32())};
}

std::vector<std::shared_ptr<CueSound>> CueSoundBankReader::ReadComplexCue() {
    const std::uint8_t flags = reader_.ReadByte();
    std::vector<std::shared_ptr<CueSound>> sounds;
    const std::uint32_t offset = reader_.ReadUInt32();
    reader_.Skip(4);
    // The end of the 15-byte record is fixed before the offset is followed, because
    // ReadVariationTable leaves the reader at the end of its own table. Without the later Seek the
    // next cue would be read from there.
    const std::size_t next = reader_.Position() + 1 + 2 + 2 + 1;
    // This bit says that the offset leads straight to one sound; otherwise it leads to a table of
    // alternatives.
    if ((flags & 0x04) != 0) {
        sounds.push_back(ReadSoundAt(offset));
    } else {
        sounds = ReadVariationTable(offset);
    }
    reader_.Seek(static_cast<std::int64_t>(next));
    return sounds;
}

std::vector<std::shared_ptr<CueSound>> CueSoundBankReader::ReadVariationTable(std::uint32_t offset) {
    reader_.Seek(offset);
    const std::uint16_t count = reader_.ReadUInt16();
    // The type sits in bits 3 to 5 of the word, so 0x0018 gives type 3.
    const std::int32_t type = (reader_.ReadUInt16() >> 3) & 7;
    reader_.Skip(1 + 2 + 1);
    // An empty table would give a cue without sounds, which GetCue would report as a missing name,
    // so it is refused at load.
    if (count == 0) {
        throw CueFormatError("sound bank: a variation table without entries");
    }
    if (type != 0 && type != 1 && type != 3 && type != 4) {
        throw NotSupportedError("variation table type " + std::to_string(type) + " is not supported");
    }
    // Three bytes is the smallest entry size, that of type 4. The charge is made before the loop,
    // so a long table that many cues point at runs out of budget before its entries are built
    // again.
    Spend(static_cast<std::uint64_t>(count) * 3);
    std::vector<std::shared_ptr<CueSound>> sounds;
    for (std::int32_t i = 0; i < count; ++i) {
        // Types 0 and 4 name a track and wave bank directly, while 1 and 3 point at a full sound
        // record. The entry sizes are 5 bytes for type 0, 3 for type 4, 6 for type 1 and 16 for
        // type 3, and the skips must make up the difference or the following entries are misread.
        if (type == 0 || type == 4) {
            const std::uint16_t track = reader_.ReadUInt16();
            const std::uint8_t waveBank = reader_.ReadByte();
            if (type == 0) {
                reader_.Skip(2);
            }
            sounds.push_back(WaveSound(track, waveBank));
        } else {
            const std::uint32_t soundOffset = reader_.ReadUInt32();
            reader_.Skip(type == 1 ? 2 : 4 + 4 + 4);
            const std::size_t next = reader_.Position();
            sounds.push_back(ReadSoundAt(soundOffset));
            reader_.Seek(static_cast<std::int64_t>(next));
        }
    }
    return sounds;
}

// Hands the index back so that it can wrap a read in place. Checking here makes a bad reference
// fail while loading instead of at the first play, in CueSoundBank::GetWaveInstance.
std::int32_t CueSoundBankReader::CheckedWaveBank(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= waveBankCount_) {
        throw CueFormatError("sound bank: wave bank " + std::to_string(index) + " of " +
                             std::to_string(waveBankCount_));
    }
    return index;
}

// Builds a sound for a table entry that has no sound record, so it uses default settings. It is
// still handed to KeepSound, because the bank's destructor detaches only the sounds in that list.
std::shared_ptr<CueSound> CueSoundBankReader::WaveSound(std::int32_t track, std::int32_t waveBank) {
    auto sound = std::make_shared<CueSound>(&bank_, CueSound::Settings{}, CheckedWaveBank(waveBank), track);
    bank_.KeepSound(sound);
    return sound;
}

// Reads a record elsewhere in the file and returns to where the caller was. Nothing is cached by
// offset: two references to one record give two separate CueSound objects, and each reading is
// charged to the budget.
std::shared_ptr<CueSound> CueSoundBankReader::ReadSoundAt(std::uint32_t offset) {
    const std::size_t back = reader_.Position();
    reader_.Seek(offset);
    std::shared_ptr<CueSound> sound = ReadSound();
    reader_.Seek(static_cast<std::int64_t>(back));
    return sound;
}

std::shared_ptr<CueSound> CueSoundBankReader::ReadSound() {
    // Covers the nine bytes that every sound record begins with: flags 1, category 2, volume 1,
    // pitch 2 and 3 skipped.
    Spend(9);
    const std::uint8_t flags = reader_.ReadByte();
    CueSound::Settings settings;
    settings.CategoryIndex = reader_.ReadUInt16();
    // Checked here because the index is used without a further test when the sound joins its
    // category at the end.
    if (static_cast<std::size_t>(settings.CategoryIndex) >= engine_.Categories().size()) {
        throw CueFormatError("sound bank: category " + std::to_string(settings.CategoryIndex) + " of " +
                             std::to_string(engine_.Categories().size()));
    }
    settings.Volume = CueVolumeMath::ParseVolume(reader_.ReadByte());
    settings.Pitch = static_cast<float>(reader_.ReadInt16()) / 1000.0f;
    reader_.Skip(1 + 2);
    // A complex sound stores a number of clips; a simple one stores a single track and wave bank
    // in the same place.
    const bool complex = (flags & 0x01) != 0;
    std::int32_t clipCount = 0;
    std::int32_t track = 0;
    std::int32_t waveBank = 0;
    if (complex) {
        clipCount = reader_.ReadByte();
    } else {
        track = reader_.ReadUInt16();
        waveBank = CheckedWaveBank(reader_.ReadByte());
    }
    // Any of these three bits announces the one curve block. Its length counts from its own first
    // byte, so it covers 2 bytes of length, 1 of count and 4 for each curve: two curves need at
    // least 11.
    if ((flags & 0x0E) != 0) {
        const std::size_t blockStart = reader_.Position();
        const std::uint16_t blockLength = reader_.ReadUInt16();
        const std::uint8_t curveCount = reader_.ReadByte();
        if (blockLength < 3 + 4 * static_cast<std::int32_t>(curveCount)) {
            throw CueFormatError("sound bank: a curve block shorter than its curves");
        }
        for (std::int32_t i = 0; i < curveCount; ++i) {
            const std::uint32_t curveOffset = reader_.ReadUInt32();
            // The file refers to a curve by its offset, which the engine turns into an index; a
            // negative result means no curve starts there.
            const std::int32_t index = engine_.GetCurveIndex(static_cast<std::int32_t>(curveOffset));
            if (index < 0) {
                throw CueFormatError("sound bank: no curve starts at offset " + std::to_string(curveOffset));
            }
            settings.CurveIndexes.push_back(index);
        }
        // Goes to the stated end of the block rather than the end of the curves, so a block may
        // carry extra bytes after them.
        reader_.Seek(static_cast<std::int64_t>(blockStart) + blockLength);
    }
    if ((flags & 0x10) != 0) {
        settings.UseReverb = true;
        reader_.Skip(7);
    }
    // Copied out now because settings is moved from in the next statement, while the category is
    // needed at the end.
    const std::int32_t categoryIndex = settings.CategoryIndex;
    std::shared_ptr<CueSound> sound = complex ? std::make_shared<CueSound>(&bank_, std::move(settings))
                                              : std::make_shared<CueSound>(&bank_, std::move(settings), waveBank, track);
    bank_.KeepSound(sound);
    // The clip records follow directly on the sound's own fields, and ReadClip comes back to the
    // end of its record so that the next one lines up.
    for (std::int32_t i = 0; i < clipCount; ++i) {
        ReadClip(*sound);
    }
    // Joins the category last, so a sound whose clips fail to read is not added to it.
    engine_.Categories()[static_cast<std::size_t>(categoryIndex)].AddSound(sound);
    return sound;
}

// Reads a nine-byte clip record and then the event list it points at. The clip's level is passed
// on in decibels as well as stored as linear gain, because a volume event may be relative to it
// and decibels can simply be added.
void CueSoundBankReader::ReadClip(CueSound& sound) {
    Spend(9);
    const float decibels = CueVolumeMath::ParseDecibels(reader_.ReadByte());
    const std::uint32_t eventTable = reader_.ReadUInt32();
    const std::uint16_t filterWord = reader_.ReadUInt16();
    CueClip::Filter filter;
    // Bit 0 switches the filter on, bits 1 and 2 give the mode and the rest is Q in hundredths.
    // The word 805 gives enabled, mode 2 and Q 1.0.
    filter.Enabled = (filterWord & 1) != 0;
    filter.Mode = (filterWord >> 1) & 3;
    filter.Q = static_cast<float>((filterWord >> 3) * 0.01);
    filter.Frequency = reader_.ReadUInt16();
    CueClip& clip = sound.AddClip(CueVolumeMath::DecibelsToLinear(decibels), filter);
    const std::size_t back = reader_.Position();
    reader_.Seek(eventTable);
    const std::uint8_t eventCount = reader_.ReadByte();
    for (std::int32_t i = 0; i < eventCount; ++i) {
        ReadEvent(clip, decibels);
    }
    reader_.Seek(static_cast<std::int64_t>(back));
}

// Adds one event to the clip and leaves the reader at the start of the next, since events are
// packed without offsets. Every branch therefore has to consume exactly the bytes of its kind,
// including those it does not use.
void CueSoundBankReader::ReadEvent(CueClip& clip, float clipDecibels) {
    Spend(6);
    // The low 5 bits hold the kind and the next 16 the time in milliseconds: 48004 is 1500 * 32 +
    // 4, so kind 4 at 1.5 s.
    const std::uint32_t word = reader_.ReadUInt32();
    const std::int32_t kind = static_cast<std::int32_t>(word & 0x1F);
    // Divided, not multiplied by 0.001f: 1500 ms must be exactly 1.5f so that an update of 1.5 s fires it.
    const float timeStamp = static_cast<float>((word >> 5) & 0xFFFF) / 1000.0f;
    const float randomOffset = static_cast<float>(reader_.ReadUInt16()) / 1000.0f;

    const auto readTrackList = [&](std::int32_t& variationType, bool& newWaveOnLoop) {
        const std::uint16_t count = reader_.ReadUInt16();
        const std::uint8_t flags = reader_.ReadByte();
        reader_.Skip(5);
        if (count == 0) {
            throw CueFormatError("sound bank: a track list without tracks");
        }
        // Each track takes five bytes: index 2, wave bank 1 and the two weight bounds.
        Spend(static_cast<std::uint64_t>(count) * 5);
        variationType = flags & 0x0F;
        newWaveOnLoop = (flags & 0x40) != 0;
        std::vector<PlayWaveEvent::Track> tracks;
        for (std::int32_t i = 0; i < count; ++i) {
            PlayWaveEvent::Track track;
            track.TrackIndex = reader_.ReadUInt16();
            track.WaveBankIndex = CheckedWaveBank(reader_.ReadByte());
            const std::uint8_t low = reader_.ReadByte();
            const std::uint8_t high = reader_.ReadByte();
            // The weight is the distance between the bounds, kept to eight bits: 50 and 150 give
            // 100.
            track.Weight = static_cast<std::uint8_t>((high - low) & 0xFF);
            tracks.push_back(track);
        }
        return tracks;
    };
    // A single track has no weight bounds in the file, so Weight keeps its default.
    const auto readOneTrack = [&]() {
        PlayWaveEvent::Track track;
        track.TrackIndex = reader_.ReadUInt16();
        track.WaveBankIndex = CheckedWaveBank(reader_.ReadByte());
        return std::vector<PlayWaveEvent::Track>{track};
    };

    switch (kind) {
        case 1:
        // Kinds 1 and 4 share a layout with one track, and kind 4 adds an effect variation at the
        // end. It must be read after the loop count and the four skipped bytes.
        case 4: {
            reader_.Skip(2);
            auto tracks = readOneTrack();
            const std::uint8_t loopCount = reader_.ReadByte();
            reader_.Skip(4);
            auto event = std::make_unique<PlayWaveEvent>(&clip, timeStamp, randomOffset, std::move(tracks), false, 0,
                                                         loopCount, false);
            if (kind == 4) {
                const EffectVariation variation = ReadEffectVariation(reader_);
                if (variation.pitch) event->SetPitchVariation(*variation.pitch);
                if (variation.volume) event->SetVolumeVariation(*variation.volume);
                if (variation.filter) event->SetFilterVariation(*variation.filter);
            }
            clip.AddEvent(std::move(event));
            return;
        }
        case 3:
        // Kinds 3 and 6 carry a track list. Here the variation of kind 6 stands before the tracks,
        // unlike in kind 4, so it is held until the event exists; for kind 3 it stays empty and no
        // setter runs.
        case 6: {
            reader_.Skip(2);
            const std::uint8_t loopCount = reader_.ReadByte();
            reader_.Skip(4);
            EffectVariation variation;
            if (kind == 6) {
                variation = ReadEffectVariation(reader_);
            }
            std::int32_t variationType = 0;
            bool newWaveOnLoop = false;
            auto tracks = readTrackList(variationType, newWaveOnLoop);
            auto event = std::make_unique<PlayWaveEvent>(&clip, timeStamp, randomOffset, std::move(tracks), true,
                                                         variationType, loopCount, newWaveOnLoop);
            if (variation.pitch) event->SetPitchVariation(*variation.pitch);
            if (variation.volume) event->SetVolumeVariation(*variation.volume);
            if (variation.filter) event->SetFilterVariation(*variation.filter);
            clip.AddEvent(std::move(event));
            return;
        }
        case 8: {
            reader_.Skip(2);
            const std::uint8_t flags = reader_.ReadByte();
            const float value = reader_.ReadSingle();
            reader_.Skip(9);
            // The value is in hundredths of a decibel: -600 gives -6 dB. With the relative bit set
            // and a clip at -3 dB, the event's level becomes -9 dB.
            float decibels = value / 100.0f;
            if ((flags & 1) != 0) {
                decibels = decibels + clipDecibels;
            }
            clip.AddEvent(std::make_unique<VolumeEvent>(&clip, timeStamp, randomOffset,
                                                        CueVolumeMath::DecibelsToLinear(decibels)));
            return;
        }
        // These kinds stop the load instead of being passed over: no event length is read, so the
        // start of the next event could not be found.
        case 0: throw NotImplementedError("clip events of kind 0 (stop) are not implemented");
        case 7: throw NotImplementedError("clip events of kind 7 (pitch) are not implemented");
        case 9: throw NotImplementedError("clip events of kind 9 (marker) are not implemented");
        case 17: throw NotImplementedError("clip events of kind 17 (variable) are not implemented");
        default: throw NotSupportedError("clip event kind " + std::to_string(kind) + " is not supported");
    }
}

}  // namespace fw
