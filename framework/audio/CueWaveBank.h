#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/Event.h"

namespace fw {

class CueAudioEngine;
class SoundClip;
class SoundInstance;

// One entry of a wave bank's entry table. Offsets are relative to the play region.
struct WaveEntryInfo {
    std::int32_t Format = 0;
    std::int32_t FileOffset = 0;
    std::int32_t FileLength = 0;
    std::int32_t LoopStart = 0;
    std::int32_t LoopLength = 0;
};

struct WaveFormat {
    std::int32_t Codec = 0;
    std::int32_t Channels = 0;
    std::int32_t SampleRate = 0;
    std::int32_t BlockAlign = 0;
};

// What the header and the entry table of a wave-bank file say, checked against the file's size.
struct WaveBankLayout {
    std::int32_t Version = 0;
    std::string Name;
    std::int64_t PlayRegionOffset = 0;
    std::vector<WaveEntryInfo> Entries;
};

// The waves that sound banks play, by track index. An in-memory bank decodes every entry into a
// SoundClip at construction and registers with its engine under the name stored in the file until
// it is disposed or destroyed. The streaming form reads only the entry table.
class CueWaveBank {
public:
    CueWaveBank(std::shared_ptr<CueAudioEngine> engine, const std::string& path);
    CueWaveBank(std::shared_ptr<CueAudioEngine> engine, const std::string& path, std::int32_t offset,
                std::int32_t packetSize);
    // The same from the file's bytes; path is only remembered.
    CueWaveBank(std::shared_ptr<CueAudioEngine> engine, std::span<const std::uint8_t> file, std::string path);
    ~CueWaveBank();
    CueWaveBank(const CueWaveBank&) = delete;
    CueWaveBank& operator=(const CueWaveBank&) = delete;

    // Parses and checks the file without decoding any wave (no audio system needed).
    static WaveBankLayout ReadLayout(std::span<const std::uint8_t> file);
    static WaveFormat DecodeFormat(std::int32_t format, std::int32_t version) noexcept;

    // The instance and whether the caller owns it (disposes it when done) or hands it back to the
    // pool by clearing its cue-engine mark. No instance when 32 sounds play.
    std::pair<std::shared_ptr<SoundInstance>, bool> GetWaveInstance(std::int32_t trackIndex);

    const std::string& Name() const noexcept { return name_; }
    const std::string& Path() const noexcept { return path_; }
    std::int32_t Version() const noexcept { return version_; }
    std::size_t EntryCount() const noexcept { return clips_.size(); }
    const std::shared_ptr<SoundClip>& Clip(std::size_t index) const { return clips_.at(index); }
    bool IsStreaming() const noexcept { return streaming_; }
    std::int32_t PacketSize() const noexcept { return packetSize_; }
    bool IsPrepared() const noexcept { return prepared_; }
    bool IsInUse() const noexcept { return inUse_; }
    void SetInUse(bool value) noexcept { inUse_ = value; }
    bool IsDisposed() const noexcept { return disposed_; }
    Event<CueWaveBank*>& Disposing() noexcept { return disposing_; }
    void Dispose();

private:
    void Load(std::span<const std::uint8_t> file);

    std::shared_ptr<CueAudioEngine> engine_;
    std::vector<std::shared_ptr<SoundClip>> clips_;
    std::vector<WaveEntryInfo> entryInfos_;
    std::string name_;
    std::string path_;
    Event<CueWaveBank*> disposing_;
    bool streaming_ = false;
    std::int32_t streamOffset_ = 0;
    std::int32_t packetSize_ = 0;
    std::int32_t version_ = 0;
    std::int64_t playRegionOffset_ = 0;
    bool inUse_ = false;
    bool prepared_ = false;
    bool disposed_ = false;
};

}  // namespace fw
