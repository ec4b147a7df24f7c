#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class CueAudioEngine;
class CueSound;

// A sound category of the settings file. A value type whose copies share the sound list and the
// volume, so a volume set through any copy is heard through all. The list holds the sounds weakly:
// a sound bank that goes away takes its sounds with it.
class CueCategory {
public:
    CueCategory(const CueAudioEngine* engine, std::string name, std::uint8_t maxInstances, float fadeIn,
                float fadeOut, float volume);

    const std::string& Name() const noexcept { return name_; }
    std::int32_t MaxInstances() const noexcept { return maxInstances_; }
    float FadeIn() const noexcept { return fadeIn_; }
    float FadeOut() const noexcept { return fadeOut_; }
    float Volume() const noexcept { return *volume_; }

    void AddSound(const std::shared_ptr<CueSound>& sound);
    std::vector<std::shared_ptr<CueSound>> Sounds() const;
    std::int32_t CountPlaying() const;
    std::shared_ptr<CueSound> FirstPlaying() const;
    void Pause();
    void Resume();
    void Stop();
    // A negative volume raises ArgumentError; the same volume again changes nothing.
    void SetVolume(float volume);

    bool operator==(const CueCategory& other) const noexcept {
        return engine_ == other.engine_ && name_ == other.name_;
    }
    std::size_t GetHashCode() const noexcept;
    std::string ToString() const { return name_; }

private:
    const CueAudioEngine* engine_;
    std::string name_;
    std::shared_ptr<std::vector<std::weak_ptr<CueSound>>> sounds_;
    std::shared_ptr<float> volume_;
    std::int32_t maxInstances_;
    float fadeIn_;
    float fadeOut_;
};

}  // namespace fw
