#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/Event.h"

namespace fw {

class AudioEmitterObject;
class AudioListenerObject;
class Cue;
class CueAudioEngine;
class CueSound;
class SoundInstance;

// Named cues of an authored sound-bank file. Its sounds are built once at load and shared by every
// cue made from the same entry; they find their waves by wave-bank name through the engine, so
// wave banks may load before or after the sound bank.
class CueSoundBank {
public:
    CueSoundBank(std::shared_ptr<CueAudioEngine> engine, const std::string& path);
    // The same from the file's bytes.
    CueSoundBank(std::shared_ptr<CueAudioEngine> engine, std::span<const std::uint8_t> file);
    ~CueSoundBank();
    CueSoundBank(const CueSoundBank&) = delete;
    CueSoundBank& operator=(const CueSoundBank&) = delete;

    std::shared_ptr<Cue> GetCue(const std::string& name);
    void PlayCue(const std::string& name);
    void PlayCue(const std::string& name, const AudioListenerObject* listener, const AudioEmitterObject* emitter);
    std::pair<std::shared_ptr<SoundInstance>, bool> GetWaveInstance(std::int32_t waveBankIndex,
                                                                    std::int32_t trackIndex);

    const std::vector<std::string>& WaveBankNames() const noexcept { return waveBankNames_; }
    const std::map<std::string, std::vector<std::shared_ptr<CueSound>>>& SoundsByCue() const noexcept {
        return soundsByCue_;
    }
    bool IsInUse() const noexcept { return inUse_; }
    void SetInUse(bool value) noexcept { inUse_ = value; }
    bool IsDisposed() const noexcept { return disposed_; }
    Event<CueSoundBank*>& Disposing() noexcept { return disposing_; }
    void Dispose();

    // Used by the file reader.
    void SetWaveBankNames(std::vector<std::string> names) { waveBankNames_ = std::move(names); }
    void AddCue(const std::string& name, std::vector<std::shared_ptr<CueSound>> sounds);
    void KeepSound(const std::shared_ptr<CueSound>& sound) { allSounds_.push_back(sound); }

private:
    std::shared_ptr<CueAudioEngine> engine_;
    std::vector<std::string> waveBankNames_;
    std::map<std::string, std::vector<std::shared_ptr<CueSound>>> soundsByCue_;
    std::vector<std::shared_ptr<CueSound>> allSounds_;
    Event<CueSoundBank*> disposing_;
    bool inUse_ = false;
    bool disposed_ = false;
};

}  // namespace fw
