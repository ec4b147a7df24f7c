/*
 * Loads a wave-bank file, registers it with the engine under its stored name and lends out
 * playable instances of its tracks. The constructors check their arguments and end in Load, where
 * ReadLayout parses the file and checks every entry against its size before wave data is touched.
 * An in-memory bank builds a SoundClip for each entry, while a streaming bank keeps only the entry
 * records. The engine is given a bare pointer, so both Dispose and the destructor take the
 * registration back.
 */
#include "framework/audio/CueWaveBank.h"

#include <limits>

#include "framework/audio/CueAudioEngine.h"
#include "framework/audio/CueErrors.h"
#include "framework/audio/CueFileReader.h"
#include "framework/audio/SoundClip.h"
#include "framework/audio/SoundInstance.h"

namespace fw {
namespace {

constexpr std::uint32_t WaveBankSignature = 0x444E4257;  // W, B, N, D
constexpr std::int32_t CompactEntries = 0x00020000;
constexpr std::int32_t FirstVersionWithSecondVersion = 42;

struct Region {
    std::int32_t offset = 0;
    std::int32_t length = 0;
};

// Narrows the result of 64-bit arithmetic, with the field's name for the message. Negative values
// are refused too, which catches compact entries whose offsets run backwards.
std::int32_t CheckedInt32(std::int64_t value, const char* what) {
    if (value < 0 || value > std::numeric_limits<std::int32_t>::max()) {
        throw CueFormatError(std::string("wave bank: ") + what + " out of range");
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

CueWaveBank::CueWaveBank(std::shared_ptr<CueAudioEngine> engine, const std::string& path) : engine_(std::move(engine)) {
    if (!engine_) {
        throw ArgumentNullError("audioEngine: an engine is required");
    }
    if (path.empty()) {
        throw ArgumentNullError("nonStreamingWaveBankFilename: a path is required");
    }
    path_ = path;
    Load(CueAudioEngine::OpenBankStream(path, false));
}

CueWaveBank::CueWaveBank(std::shared_ptr<CueAudioEngine> engine, const std::string& path, std::int32_t offset,
                         std::int32_t packetSize)
    : engine_(std::move(engine)) {
    if (!engine_) {
        throw ArgumentNullError("audioEngine: an engine is required");
    }
    if (path.empty()) {
        throw ArgumentNullError("streamingWaveBankFilename: a path is required");
    }
    if (offset != 0) {
        throw ArgumentError("offset: a streaming wave bank starts at offset 0");
    }
    // The packet size is a 16-bit quantity in the format; larger values wrap as it would.
    const auto packet = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(packetSize)));
    // The wrapped value is what counts: 65540 becomes 4 and passes, while 40000 becomes -25536 and
    // is refused.
    if (packet < 2) {
        throw ArgumentError("packetsize: must be 2 or more");
    }
    // Has to be set before Load, which decides by it whether to build clips or keep the entry
    // records.
    streaming_ = true;
    streamOffset_ = 0;
    packetSize_ = packet;
    path_ = path;
    Load(CueAudioEngine::OpenBankStream(path, false));
}

CueWaveBank::CueWaveBank(std::shared_ptr<CueAudioEngine> engine, std::span<const std::uint8_t> file, std::string path)
    : engine_(std::move(engine)), path_(std::move(path)) {
    if (!engine_) {
        throw ArgumentNullError("audioEngine: an engine is required");
    }
    Load(file);
}

CueWaveBank::~CueWaveBank() {
    if (engine_) {
        engine_->UnregisterWaveBank(this);
    }
}

// Unpacks the format word. Version 1 has one codec bit and the channels from bit 1, other versions
// two codec bits and the channels from bit 2; the sample rate (18 bits from bit 5) and block align
// (8 bits from bit 23) are the same in both. Outside version 1, 1411208 is 44100 * 32 + 2 * 4, so
// codec 0, 2 channels and 44100 Hz.
WaveFormat CueWaveBank::DecodeFormat(std::int32_t format, std::int32_t version) noexcept {
    const auto f = static_cast<std::uint32_t>(format);
    WaveFormat result;
    if (version == 1) {
        result.Codec = static_cast<std::int32_t>(f & 1u);
        result.Channels = static_cast<std::int32_t>((f >> 1) & 7u);
    } else {
        result.Codec = static_cast<std::int32_t>(f & 3u);
        result.Channels = static_cast<std::int32_t>((f >> 2) & 7u);
    }
    result.SampleRate = static_cast<std::int32_t>((f >> 5) & 0x3FFFFu);
    result.BlockAlign = static_cast<std::int32_t>((f >> 23) & 0xFFu);
    return result;
}

WaveBankLayout CueWaveBank::ReadLayout(std::span<const std::uint8_t> file) {
    CueFileReader reader(file);
    if (reader.ReadUInt32() != WaveBankSignature) {
        throw CueFormatError("this is not a wave-bank file");
    }
    WaveBankLayout layout;
    layout.Version = reader.ReadInt32();
    if (layout.Version >= FirstVersionWithSecondVersion) {
        // Later versions store four more bytes here; without this step the region table would be
        // read from the wrong place.
        reader.Skip(4);
    }
    // This is an index, not a count: up to version 3 the file lists four regions, after that five.
    // Region 0 holds the bank's own data, region 1 the entry table and the last one the wave data.
    const std::size_t lastRegion = layout.Version <= 3 ? 3 : 4;
    std::vector<Region> regions(lastRegion + 1);
    for (Region& region : regions) {
        region.offset = reader.ReadInt32();
        region.length = reader.ReadInt32();
    }
    const Region& play = regions[lastRegion];

    reader.Seek(regions[0].offset);
    const std::int32_t flags = reader.ReadInt32();
    const std::int32_t entryCount = reader.ReadInt32();
    if (entryCount < 0) {
        throw CueFormatError("wave bank: negative entry count");
    }
    const bool shortName = layout.Version == 2 || layout.Version == 3;
    layout.Name = CueFileReader::FixedText(reader.ReadBytes(shortName ? 16 : 64));
    // Version 1 stores no element size, so the 20 bytes of its five 4-byte fields are assumed.
    std::int64_t elementSize = 20;
    std::int64_t alignment = 0;
    if (layout.Version != 1) {
        elementSize = reader.ReadInt32();
        reader.Skip(4);
        alignment = reader.ReadInt32();
    }
    // In a compact bank all entries share one format, stored once after the bank data, and each
    // entry shrinks to a single 32-bit word.
    const bool compact = (flags & CompactEntries) != 0;
    const std::int32_t compactFormat = compact ? reader.ReadInt32() : 0;

    const std::int64_t entryTable = regions[1].offset;
    // A play offset of zero means that the wave data follows the entry table: a table at 100 with
    // ten entries of 20 bytes puts it at 300. The 64-bit types keep the product from overflowing.
    layout.PlayRegionOffset =
        play.offset != 0 ? static_cast<std::int64_t>(play.offset) : entryTable + elementSize * entryCount;

    reader.Seek(entryTable);
    if (compact) {
        if (alignment < 0) {
            throw CueFormatError("wave bank: negative alignment");
        }
        // Tested before the loop so that a huge entry count is refused before the vectors grow
        // with it.
        if (static_cast<std::uint64_t>(entryCount) * 4 > file.size() - reader.Position()) {
            throw CueFormatError("wave bank: the entry table runs past the end of the file");
        }
        std::vector<std::int64_t> offsets;
        for (std::int32_t i = 0; i < entryCount; ++i) {
            // The low 21 bits count in units of the alignment: 3 with an alignment of 2048 is byte
            // 6144.
            offsets.push_back(static_cast<std::int64_t>(reader.ReadUInt32() & 0x1FFFFFu) * alignment);
        }
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            // The length is taken as the distance to the next entry, or to the end of the play
            // region for the last one, which is why all offsets are collected first. Offsets 0 and
            // 6144 in a region of 10000 bytes give lengths 6144 and 3856.
            const std::int64_t end = i + 1 < offsets.size() ? offsets[i + 1] : static_cast<std::int64_t>(play.length);
            WaveEntryInfo entry;
            entry.Format = compactFormat;
            entry.FileOffset = CheckedInt32(offsets[i], "entry offset");
            entry.FileLength = CheckedInt32(end - offsets[i], "entry length");
            layout.Entries.push_back(entry);
        }
    } else {
        // The stored element size says how far apart the entries lie, whatever part of them is read.
        if (elementSize < 4) {
            throw CueFormatError("wave bank: entry element size " + std::to_string(elementSize) + " is too small");
        }
        if (static_cast<std::uint64_t>(entryCount) * static_cast<std::uint64_t>(elementSize) >
            file.size() - reader.Position()) {
            throw CueFormatError("wave bank: the entry table runs past the end of the file");
        }
        for (std::int32_t i = 0; i < entryCount; ++i) {
            // Seeks to every entry instead of reading on, so elements larger than the fields used
            // here still line up.
            reader.Seek(entryTable + elementSize * i);
            WaveEntryInfo entry;
            if (layout.Version == 1) {
                entry.Format = reader.ReadInt32();
                entry.FileOffset = reader.ReadInt32();
                entry.FileLength = reader.ReadInt32();
                entry.LoopStart = reader.ReadInt32();
                entry.LoopLength = reader.ReadInt32();
            } else {
                reader.Skip(4);
                // The argument is where the field ends within the element; a field beyond the
                // element's size is taken as 0 and nothing is read. The calls must stay in file
                // order, as each reads at the current position. An element of 16 bytes yields
                // format, offset and length, with no loop.
                const auto field = [&](std::int64_t end) { return elementSize >= end ? reader.ReadInt32() : 0; };
                entry.Format = field(8);
                entry.FileOffset = field(12);
                entry.FileLength = field(16);
                entry.LoopStart = field(20);
                entry.LoopLength = field(24);
                if (elementSize < 24 && entry.FileLength != 0) {
                    entry.FileLength = play.length;
                }
            }
            layout.Entries.push_back(entry);
        }
    }
    for (std::size_t i = 0; i < layout.Entries.size(); ++i) {
        const WaveEntryInfo& entry = layout.Entries[i];
        // Checks entries of both layouts, in 64 bits so that the sums cannot wrap. Load relies on
        // this, because span::subspan does no range check itself. A play region at 1000 with an
        // entry at 500 of 600 bytes needs a file of at least 2100.
        const std::int64_t start = layout.PlayRegionOffset + entry.FileOffset;
        if (entry.FileOffset < 0 || entry.FileLength < 0 || layout.PlayRegionOffset < 0 ||
            start + entry.FileLength > static_cast<std::int64_t>(file.size())) {
            throw CueFormatError("wave bank: entry " + std::to_string(i) + " lies outside the file");
        }
    }
    return layout;
}

// The layout is parsed completely before any member changes, so a malformed file throws with the
// bank's fields still as they were.
void CueWaveBank::Load(std::span<const std::uint8_t> file) {
    WaveBankLayout layout = ReadLayout(file);
    version_ = layout.Version;
    name_ = layout.Name;
    playRegionOffset_ = layout.PlayRegionOffset;
    // Sized for streaming banks as well, where the slots stay null, so that the track range check
    // in GetWaveInstance works for both sorts.
    clips_.assign(layout.Entries.size(), nullptr);
    if (streaming_) {
        entryInfos_ = std::move(layout.Entries);
    } else {
        for (std::size_t i = 0; i < layout.Entries.size(); ++i) {
            const WaveEntryInfo& entry = layout.Entries[i];
            const WaveFormat format = DecodeFormat(entry.Format, version_);
            const auto data = file.subspan(static_cast<std::size_t>(playRegionOffset_ + entry.FileOffset),
                                           static_cast<std::size_t>(entry.FileLength));
            clips_[i] = std::make_shared<SoundClip>(format.Codec, data, format.Channels, format.SampleRate,
                                                    format.BlockAlign, entry.LoopStart, entry.LoopLength);
        }
    }
    // Registered only after every clip has been built. The destructor does not run when a
    // constructor throws, so an earlier registration could leave the engine with a pointer to a
    // bank that no longer exists.
    engine_->RegisterWaveBank(name_, this);
    prepared_ = true;
}

std::pair<std::shared_ptr<SoundInstance>, bool> CueWaveBank::GetWaveInstance(std::int32_t trackIndex) {
    if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= clips_.size()) {
        throw IndexOutOfRangeError("wave bank " + name_ + " has no track " + std::to_string(trackIndex));
    }
    if (streaming_) {
        throw NotImplementedError("playing from a streaming wave bank is not implemented");
    }
    if (disposed_) {
        throw ObjectDisposedError("CueWaveBank");
    }
    return {clips_[static_cast<std::size_t>(trackIndex)]->GetPooledInstance(true), false};
}

// Works only once: the flag is set first, so a call from a handler returns straight away. The
// event comes last, when the bank is already unregistered, its clips are disposed and prepared_ is
// false.
void CueWaveBank::Dispose() {
    if (disposed_) {
        return;
    }
    disposed_ = true;
    // A disposed bank must not be found again by sound banks that look its name up.
    engine_->UnregisterWaveBank(this);
    for (const auto& clip : clips_) {
        // Slots of a streaming bank are null.
        if (clip) {
            clip->Dispose();
        }
    }
    inUse_ = false;
    prepared_ = false;
    disposing_.Raise(this);
}

}  // namespace fw
