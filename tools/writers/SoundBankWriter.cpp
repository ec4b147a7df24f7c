/*
 * Builds the bank in one growing byte vector, in two stages. Write first splits the cues into
 * simple and complex and computes where the fixed-size tables start from their counts, so the
 * header can name them before they exist. The records behind the cue rows vary in length, so each
 * row holds a zero placeholder whose position is kept; it is overwritten with the current end of
 * the file just before Heap appends the record there. Both writers share the vector, so the tables
 * must be complete before the first record is added.
 */
#include "tools/writers/SoundBankWriter.h"

#include "framework/base/BinaryWriter.h"
#include "tools/writers/CueSettingsWriter.h"

namespace testsupport {
namespace {

// Writes records at the end of the file; offsets are file positions.
class Heap {
public:
    // Both members refer to the caller's vector, which must outlive this object: w_ appends to it,
    // while file_ gives its size and is patched in place.
    explicit Heap(std::vector<std::uint8_t>& file) : file_(file), w_(file) {}

    // This is the start of the next record only until something is written, so callers patch the
    // offset first and write the record after.
    std::uint32_t Here() const { return static_cast<std::uint32_t>(file_.size()); }
    fw::BinaryWriter& W() { return w_; }

    void WriteSound(const SoundBankWriter::Sound& s) {
        // Starting from extraFlags lets a caller set bits that no other field controls, such as
        // 0x04; the lines below add bits and clear none.
        std::uint8_t flags = s.extraFlags;
        if (s.complex) flags |= 0x01;
        // A block length that is given, even as 0, asks for the block although there are no
        // curves.
        if (!s.curveOffsets.empty() || s.curveBlockLength) flags |= 0x02;
        if (s.reverb) flags |= 0x10;
        w_.WriteByte(flags);
        w_.WriteUInt16(s.category);
        w_.WriteByte(s.volumeCode);
        w_.WriteInt16(s.pitch);
        w_.WriteByte(0);
        w_.WriteUInt16(0);
        if (s.complex) {
            w_.WriteByte(static_cast<std::uint8_t>(s.clips.size()));
        } else {
            w_.WriteUInt16(s.track);
            w_.WriteByte(s.waveBank);
        }
        // Testing the flags instead of the curve list means that 0x04 or 0x08 from extraFlags also
        // brings the block, with a count of 0 when there are no curves.
        if ((flags & 0x0E) != 0) {
            // The length covers its own two bytes, the count byte and four bytes per curve: two
            // curves give 3 + 4 * 2 = 11.
            const auto exact = static_cast<std::uint16_t>(3 + 4 * s.curveOffsets.size());
            const std::uint16_t length = s.curveBlockLength.value_or(exact);
            w_.WriteUInt16(length);
            w_.WriteByte(static_cast<std::uint8_t>(s.curveOffsets.size()));
            for (const std::int32_t offset : s.curveOffsets) w_.WriteInt32(offset);
            // A longer stated length is filled up with zeros, so 20 with two curves adds 9. A
            // shorter one adds nothing and drops no curve, so it then states less than was
            // written.
            for (std::uint16_t i = exact; i < length; ++i) w_.WriteByte(0);
        }
        if (s.reverb) {
            for (int i = 0; i < 7; ++i) w_.WriteByte(0);
        }
        // Event tables vary in length, so they come after the last nine-byte clip row. That keeps
        // the rows adjacent, and each placeholder is filled once its table's start is known.
        std::vector<std::size_t> patches;
        for (const SoundBankWriter::Clip& c : s.clips) {
            w_.WriteByte(c.volumeCode);
            patches.push_back(file_.size());
            w_.WriteUInt32(0);
            w_.WriteUInt16(c.filterWord);
            w_.WriteUInt16(c.frequency);
        }
        for (std::size_t i = 0; i < s.clips.size(); ++i) {
            PutUInt32At(file_, patches[i], Here());
            WriteEvents(s.clips[i].events);
        }
    }

    void WriteEvents(const std::vector<SoundBankWriter::Event>& events) {
        w_.WriteByte(static_cast<std::uint8_t>(events.size()));
        for (const SoundBankWriter::Event& e : events) {
            // The kind takes the low five bits and the time starts at bit 5: kind 1 at 100 ms
            // gives 1 | 100 << 5 = 3201.
            w_.WriteUInt32(static_cast<std::uint32_t>(e.kind & 0x1F) | static_cast<std::uint32_t>(e.timeMs) << 5);
            w_.WriteUInt16(e.randomMs);
            // Calling front() on an empty vector is undefined, so an event without tracks falls
            // back to track 0 of wave bank 0.
            const SoundBankWriter::Track first = e.tracks.empty() ? SoundBankWriter::Track{} : e.tracks.front();
            switch (e.kind) {
                case 1:
                case 4:
                    w_.WriteByte(0);
                    w_.WriteByte(0);
                    w_.WriteUInt16(first.track);
                    w_.WriteByte(first.waveBank);
                    w_.WriteByte(e.loopCount);
                    w_.WriteUInt16(0);
                    w_.WriteUInt16(0);
                    if (e.kind == 4) WriteEffect(e.effect);
                    break;
                case 3:
                case 6:
                    w_.WriteByte(0);
                    w_.WriteByte(0);
                    w_.WriteByte(e.loopCount);
                    w_.WriteUInt16(0);
                    w_.WriteUInt16(0);
                    // The effect sits before the track count here, whereas a kind 4 event ends
                    // with it.
                    if (e.kind == 6) WriteEffect(e.effect);
                    w_.WriteUInt16(static_cast<std::uint16_t>(e.tracks.size()));
                    // The type keeps the low four bits and newWaveOnLoop adds 0x40, so type 2 with
                    // it set gives 0x42.
                    w_.WriteByte(static_cast<std::uint8_t>((e.variationType & 0x0F) | (e.newWaveOnLoop ? 0x40 : 0)));
                    for (int i = 0; i < 5; ++i) w_.WriteByte(0);
                    for (const SoundBankWriter::Track& t : e.tracks) {
                        w_.WriteUInt16(t.track);
                        w_.WriteByte(t.waveBank);
                        w_.WriteByte(t.weightMin);
                        w_.WriteByte(t.weightMax);
                    }
                    break;
                case 8:
                    w_.WriteByte(0);
                    w_.WriteByte(0);
                    w_.WriteByte(e.volumeRelative ? 1 : 0);
                    w_.WriteSingle(e.volumeHundredthsDb);
                    for (int i = 0; i < 9; ++i) w_.WriteByte(0);
                    break;
                default: break;  // other kinds: header only, the reader refuses them
            }
        }
    }

    // Adds a fixed 24 bytes whatever v.flags holds, so ranges whose bit is clear are still
    // written.
    void WriteEffect(const SoundBankWriter::EffectVariation& v) {
        w_.WriteInt16(v.pitchMin);
        w_.WriteInt16(v.pitchMax);
        w_.WriteByte(v.volumeMin);
        w_.WriteByte(v.volumeMax);
        w_.WriteSingle(v.frequencyMin);
        w_.WriteSingle(v.frequencyMax);
        w_.WriteSingle(v.qMin);
        w_.WriteSingle(v.qMax);
        w_.WriteByte(0);
        w_.WriteByte(v.flags);
    }

private:
    std::vector<std::uint8_t>& file_;
    fw::BinaryWriter w_;
};

}  // namespace

SoundBankWriter::Cue SoundBankWriter::SimpleCue(std::string name, std::uint16_t track, std::uint16_t category) {
    Cue cue;
    cue.name = std::move(name);
    Sound sound;
    sound.track = track;
    sound.category = category;
    cue.sound = sound;
    return cue;
}

// Setting the sound makes Write use the 0x04 form. A cue with a variation table leaves sound unset
// and fills variations instead.
SoundBankWriter::Cue SoundBankWriter::ComplexCue(std::string name, Sound sound) {
    Cue cue;
    cue.name = std::move(name);
    cue.complex = true;
    cue.sound = std::move(sound);
    return cue;
}

SoundBankWriter::Sound SoundBankWriter::ComplexSound(std::vector<Clip> clips, std::uint16_t category) {
    Sound sound;
    sound.complex = true;
    sound.category = category;
    sound.clips = std::move(clips);
    return sound;
}

SoundBankWriter::Event SoundBankWriter::PlayWave(std::uint16_t track, std::uint8_t loopCount, std::uint16_t timeMs) {
    Event event;
    event.kind = 1;
    event.tracks = {Track{track, 0, 0, 0}};
    event.loopCount = loopCount;
    event.timeMs = timeMs;
    return event;
}

std::vector<std::uint8_t> SoundBankWriter::Write() const {
    std::vector<const Cue*> simple;
    std::vector<const Cue*> complex;
    for (const Cue& cue : cues) (cue.complex ? complex : simple).push_back(&cue);
    std::vector<std::uint8_t> names;
    // Names follow the order of the cue rows, simple before complex, so the nth name belongs to
    // the nth row. Each ends in a zero: A and Bc take 2 + 3 = 5 bytes.
    for (const auto* list : {&simple, &complex}) {
        for (const Cue* cue : *list) {
            names.insert(names.end(), cue->name.begin(), cue->name.end());
            names.push_back(0);
        }
    }
    // Each table starts where the one before it ends. With one wave bank, five bytes of names and
    // one simple cue the starts are 74, 138, 143 and 148. A change to a row's size below must be
    // made here too.
    const auto waveBankTable = static_cast<std::uint32_t>(HeaderSize);
    const auto cueNameTable = static_cast<std::uint32_t>(waveBankTable + 64 * waveBanks.size());
    const auto simpleTable = static_cast<std::uint32_t>(cueNameTable + names.size());
    const auto complexTable = static_cast<std::uint32_t>(simpleTable + 5 * simple.size());

    std::vector<std::uint8_t> file;
    fw::BinaryWriter w(file);
    w.WriteUInt32(signature);
    for (int i = 0; i < 3; ++i) w.WriteUInt16(0);
    for (int i = 0; i < 2; ++i) w.WriteUInt32(0);
    w.WriteByte(0);
    w.WriteUInt16(static_cast<std::uint16_t>(simple.size()));
    w.WriteUInt16(static_cast<std::uint16_t>(complex.size()));
    for (int i = 0; i < 2; ++i) w.WriteUInt16(0);
    w.WriteByte(static_cast<std::uint8_t>(waveBanks.size()));
    w.WriteUInt16(0);
    w.WriteUInt16(static_cast<std::uint16_t>(names.size()));
    w.WriteUInt16(0);
    w.WriteUInt32(simpleTable);
    w.WriteUInt32(complexTable);
    w.WriteUInt32(cueNameTable);
    for (int i = 0; i < 3; ++i) w.WriteUInt32(0);
    w.WriteUInt32(waveBankTable);
    for (int i = 0; i < 3; ++i) w.WriteUInt32(0);

    for (const std::string& bank : waveBanks) {
        // The field is 64 bytes whatever the name's length, as the offsets above assume. Waves is
        // followed by 59 zeros; a name of 64 or more characters fills the field and leaves no
        // ending zero.
        std::vector<std::uint8_t> field(64, 0);
        for (std::size_t i = 0; i < bank.size() && i < 64; ++i) field[i] = static_cast<std::uint8_t>(bank[i]);
        w.WriteBytes(field);
    }
    w.WriteBytes(names);

    std::vector<std::size_t> simplePatches;
    for (std::size_t i = 0; i < simple.size(); ++i) {
        w.WriteByte(0);
        // Positions are kept as indexes, since appending can move the vector's storage and would
        // leave pointers dangling.
        simplePatches.push_back(file.size());
        w.WriteUInt32(0);
    }
    std::vector<std::size_t> complexPatches;
    for (const Cue* cue : complex) {
        // The flag must agree with the test on cue.sound further down: it tells whether the row's
        // offset leads to a sound or to a variation table.
        w.WriteByte(cue->sound ? 0x04 : 0x00);
        complexPatches.push_back(file.size());
        w.WriteUInt32(0);
        w.WriteUInt32(0);
        w.WriteByte(0);
        w.WriteUInt16(0);
        w.WriteUInt16(0);
        w.WriteByte(0);
    }

    Heap heap(file);
    for (std::size_t i = 0; i < simple.size(); ++i) {
        PutUInt32At(file, simplePatches[i], heap.Here());
        // A simple cue without a sound still gets a record, the default one with track 0, so its
        // offset leads to something readable.
        heap.WriteSound(simple[i]->sound.value_or(Sound{}));
    }
    for (std::size_t i = 0; i < complex.size(); ++i) {
        const Cue& cue = *complex[i];
        PutUInt32At(file, complexPatches[i], heap.Here());
        if (cue.sound) {
            heap.WriteSound(*cue.sound);
            continue;
        }
        fw::BinaryWriter& hw = heap.W();
        hw.WriteUInt16(static_cast<std::uint16_t>(cue.variations.size()));
        // The type goes into bits 3 to 5, so type 3 is written as 24 and type 4 as 32.
        hw.WriteUInt16(static_cast<std::uint16_t>((cue.variationType & 7) << 3));
        hw.WriteByte(0);
        hw.WriteUInt16(0);
        hw.WriteByte(0);
        std::vector<std::size_t> soundPatches;
        for (const Variation& v : cue.variations) {
            switch (cue.variationType) {
                case 0:
                    hw.WriteUInt16(v.wave.track);
                    hw.WriteByte(v.wave.waveBank);
                    hw.WriteByte(v.wave.weightMin);
                    hw.WriteByte(v.wave.weightMax);
                    break;
                case 4:
                    hw.WriteUInt16(v.wave.track);
                    hw.WriteByte(v.wave.waveBank);
                    break;
                case 1:
                    soundPatches.push_back(file.size());
                    hw.WriteUInt32(0);
                    hw.WriteByte(0);
                    hw.WriteByte(0);
                    break;
                default:  // 3, and the refused types written like it
                    soundPatches.push_back(file.size());
                    hw.WriteUInt32(0);
                    hw.WriteSingle(0.0f);
                    hw.WriteSingle(0.0f);
                    hw.WriteUInt32(0);
                    break;
            }
        }
        // One type holds for the whole cue, so there is either a patch for each variation or none.
        // The sounds wait until the table is complete to keep its rows adjacent: with two type 1
        // rows the first sound starts 8 + 2 * 6 = 20 bytes after the table.
        if (!soundPatches.empty()) {
            for (std::size_t j = 0; j < cue.variations.size(); ++j) {
                PutUInt32At(file, soundPatches[j], heap.Here());
                heap.WriteSound(cue.variations[j].sound);
            }
        }
    }
    return file;
}

}  // namespace testsupport
