#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio/CueVariable.h"
#include "framework/base/Event.h"

namespace fw {

class AudioEmitterObject;
class AudioListenerObject;
class CueAudioEngine;
class CueSound;

// A playable handle on a cue entry of a sound bank: picks one of its sounds at each play, drives it
// through the parameter curves with its own variables, and places it in 3D. While it plays the
// engine holds it in its active list; the cue holds the engine weakly.
class Cue : public std::enable_shared_from_this<Cue> {
public:
    Cue(const std::shared_ptr<CueAudioEngine>& engine, std::string name, std::vector<std::shared_ptr<CueSound>> sounds);
    Cue(const Cue&) = delete;
    Cue& operator=(const Cue&) = delete;

    void Play();
    void Stop();
    void Pause();
    void Resume();
    void Apply3D(const AudioListenerObject* listener, const AudioEmitterObject* emitter);
    float GetVariable(const std::string& name) const;
    void SetVariable(const std::string& name, float value);
    std::int32_t FindVariable(const std::string& name) const noexcept;

    bool IsPaused();
    bool IsPlaying();
    bool IsStopped();
    bool IsPrepared() const noexcept { return prepared_; }
    bool IsCreated() const noexcept { return created_; }
    bool IsDisposed() const noexcept { return disposed_; }
    const std::string& Name() const noexcept { return name_; }
    void Dispose();
    Event<Cue*>& Disposing() noexcept { return disposing_; }

    float UpdateParameterCurves();
    void Update(float seconds);
    void Prepare();

    const std::shared_ptr<CueSound>& CurrentSound() const noexcept { return currentSound_; }
    const std::vector<std::shared_ptr<CueSound>>& Sounds() const noexcept { return sounds_; }
    const std::vector<CueVariable>& Variables() const noexcept { return variables_; }

private:
    std::weak_ptr<CueAudioEngine> engine_;
    std::string name_;
    std::vector<std::shared_ptr<CueSound>> sounds_;
    std::vector<CueVariable> variables_;
    std::shared_ptr<CueSound> currentSound_;
    Event<Cue*> disposing_;
    bool applied3D_ = false;
    bool played_ = false;
    bool prepared_ = true;
    bool created_ = false;
    bool disposed_ = false;
};

}  // namespace fw
