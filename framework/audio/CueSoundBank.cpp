/*
 * Builds a bank of named cues from a sound-bank file and makes playable cues from it. Both
 * constructors hand the file's bytes to CueSoundBankReader, which fills the bank through its
 * setters; GetCue then looks up a name and wraps the sounds found there in a new Cue. Waves are
 * resolved only at play time, when GetWaveInstance turns a wave-bank index into a name and asks
 * the engine for the bank under that name.
 */
#include "framework/audio/CueSoundBank.h"

#include "framework/audio/Cue.h"
#include "framework/audio/CueAudioEngine.h"
#include "framework/audio/CueErrors.h"
#include "framework/audio/CueSound.h"
#include "framework/audio/CueSoundBankReader.h"
#include "framework/audio/CueWaveBank.h"
#include "framework/audio/SoundInstance.h"

namespace fw {

CueSoundBank::CueSoundBank(std::shared_ptr<CueAudioEngine> engine, const std::string& path)
    : engine_(std::move(engine)) {
    if (!engine_) {
        throw ArgumentNullError("audioEngine: an engine is required");
    }
    if (path.empty()) {
        throw ArgumentNullError("filename: a path is required");
    }
    const std::vector<std::uint8_t> bytes = CueAudioEngine::OpenBankStream(path, true);
    CueSoundBankReader::Read(*this, *engine_, bytes);
}

CueSoundBank::CueSoundBank(std::shared_ptr<CueAudioEngine> engine, std::span<const std::uint8_t> file)
    : engine_(std::move(engine)) {
    if (!engine_) {
        throw ArgumentNullError("audioEngine: an engine is required");
    }
    CueSoundBankReader::Read(*this, *engine_, file);
}

CueSoundBank::~CueSoundBank() {
    // Cues and categories may keep the sounds; they must not reach back into this bank.
    for (const auto& sound : allSounds_) {
        sound->DetachBank();
    }
}

void CueSoundBank::AddCue(const std::string& name, std::vector<std::shared_ptr<CueSound>> sounds) {
    // A repeated name keeps the later entry, as a rebuilt bank would.
    soundsByCue_[name] = std::move(sounds);
}

std::shared_ptr<Cue> CueSoundBank::GetCue(const std::string& name) {
    if (name.empty()) {
        throw ArgumentNullError("name: a cue name is required");
    }
    const auto it = soundsByCue_.find(name);
    // An entry with an empty sound list is reported like an unknown name, so a Cue is made only
    // over at least one sound.
    if (it == soundsByCue_.end() || it->second.empty()) {
        throw ArgumentError("the sound bank has no cue named " + name);
    }
    inUse_ = true;
    return std::make_shared<Cue>(engine_, name, it->second);
}

void CueSoundBank::PlayCue(const std::string& name) { GetCue(name)->Play(); }

void CueSoundBank::PlayCue(const std::string& name, const AudioListenerObject* listener,
                           const AudioEmitterObject* emitter) {
    const std::shared_ptr<Cue> cue = GetCue(name);
    // The position is applied before Play so that playback starts with it in place.
    cue->Apply3D(listener, emitter);
    cue->Play();
}

std::pair<std::shared_ptr<SoundInstance>, bool> CueSoundBank::GetWaveInstance(std::int32_t waveBankIndex,
                                                                              std::int32_t trackIndex) {
    // With two names, indexes 0 and 1 pass while -1 and 2 throw.
    if (waveBankIndex < 0 || static_cast<std::size_t>(waveBankIndex) >= waveBankNames_.size()) {
        throw IndexOutOfRangeError("the sound bank names no wave bank " + std::to_string(waveBankIndex));
    }
    // Looked up at every play: a wave bank may be loaded, disposed or replaced at any time.
    const std::string& name = waveBankNames_[static_cast<std::size_t>(waveBankIndex)];
    CueWaveBank* bank = engine_->FindWaveBank(name);
    if (!bank) {
        throw CueFormatError("the wave bank " + name + " is not loaded");
    }
    return bank->GetWaveInstance(trackIndex);
}

// Both flags change before the event is raised, so a handler sees the bank as disposed, and a
// handler that calls Dispose again returns at once. The sounds stay in place until the destructor
// detaches them.
void CueSoundBank::Dispose() {
    if (disposed_) {
        return;
    }
    disposed_ = true;
    inUse_ = false;
    disposing_.Raise(this);
}

}  // namespace fw
