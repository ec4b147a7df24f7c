/*
 * Applies commands to a whole sound category by walking the sounds registered through AddSound.
 * Sounds turns the weak list into a snapshot of strong references, and the counting, pausing,
 * stopping and volume methods loop over that snapshot. CueSound::Play uses CountPlaying and
 * FirstPlaying to hold the instance limit.
 */
#include "framework/audio/CueCategory.h"

#include <functional>

#include "framework/audio/CueSound.h"
#include "framework/base/Errors.h"

namespace fw {

CueCategory::CueCategory(const CueAudioEngine* engine, std::string name, std::uint8_t maxInstances, float fadeIn,
                         float fadeOut, float volume)
    : engine_(engine),
      name_(std::move(name)),
      sounds_(std::make_shared<std::vector<std::weak_ptr<CueSound>>>()),
      volume_(std::make_shared<float>(volume)),
      maxInstances_(maxInstances),
      fadeIn_(fadeIn),
      fadeOut_(fadeOut) {}

void CueCategory::AddSound(const std::shared_ptr<CueSound>& sound) { sounds_->push_back(sound); }

// Expired entries are skipped but stay in the list. The strong references keep each sound alive
// while the caller loops.
std::vector<std::shared_ptr<CueSound>> CueCategory::Sounds() const {
    std::vector<std::shared_ptr<CueSound>> live;
    for (const auto& weak : *sounds_) {
        if (auto sound = weak.lock()) {
            live.push_back(std::move(sound));
        }
    }
    return live;
}

std::int32_t CueCategory::CountPlaying() const {
    std::int32_t count = 0;
    for (const auto& sound : Sounds()) {
        if (sound->IsPlaying()) {
            ++count;
        }
    }
    return count;
}

// Goes by the order of AddSound, not by start time; null when nothing plays.
std::shared_ptr<CueSound> CueCategory::FirstPlaying() const {
    for (auto& sound : Sounds()) {
        if (sound->IsPlaying()) {
            return sound;
        }
    }
    return nullptr;
}

void CueCategory::Pause() {
    for (const auto& sound : Sounds()) {
        sound->Pause();
    }
}

void CueCategory::Resume() {
    for (const auto& sound : Sounds()) {
        sound->Resume();
    }
}

void CueCategory::Stop() {
    for (const auto& sound : Sounds()) {
        sound->Stop();
    }
}

void CueCategory::SetVolume(float volume) {
    // Negated so that NaN, for which >= is false, is refused too.
    if (!(volume >= 0.0f)) {
        throw ArgumentError("volume: a category volume must be a number of 0 or more");
    }
    if (volume == *volume_) {
        return;
    }
    *volume_ = volume;
    for (const auto& sound : Sounds()) {
        sound->ApplyCategoryVolume(volume);
    }
}

// Mixes just the two fields that operator== compares, so equal categories hash alike.
std::size_t CueCategory::GetHashCode() const noexcept {
    return std::hash<std::string>{}(name_) ^ std::hash<const void*>{}(engine_);
}

}  // namespace fw
