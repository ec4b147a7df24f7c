#include "game/menus/GameSettings.h"

#include "game/core/GameRoot.h"
#include "game/services/RandomSource.h"

namespace game {

GameSettings& GameSettings::Instance() {
    static GameSettings instance;
    return instance;
}

GameSettings::GameSettings() {
    // The one draw of the constructor; later draws of a seeded run depend on it being made here.
    hiddenToggle_ = RandomSource::Instance().NextFloat() <= 0.25f;
}

void GameSettings::SetScreenWidth(std::int32_t value) {
    Store(screenWidth_, value);
    displayChanged_ = true;
}

void GameSettings::SetScreenHeight(std::int32_t value) {
    Store(screenHeight_, value);
    displayChanged_ = true;
}

void GameSettings::SetWindowMode(std::int32_t value) {
    Store(windowMode_, Clamp(value, 0, 2));
    displayChanged_ = true;
}

void GameSettings::SetFrameRateMode(std::int32_t value) {
    const std::int32_t old = frameRateMode_;
    Store(frameRateMode_, Clamp(value, 0, 6));
    if (frameRateMode_ != old) {
        GameRoot::FrameRateChangeRequested = true;
    }
}

void GameSettings::SetPixelPerfectScaling(bool value) {
    Store(pixelPerfectScaling_, value);
    GameRoot::IntegerScaling = value;
}

std::int32_t GameSettings::IndexOfLanguage(std::int32_t id) const noexcept {
    for (std::int32_t i = 0; i < LanguageCount; ++i) {
        if (availableLanguages_[static_cast<std::size_t>(i)] == id) {
            return i;
        }
    }
    return -1;
}

bool GameSettings::IsLanguageAvailable(std::int32_t id) const noexcept { return IndexOfLanguage(id) >= 0; }

std::int32_t GameSettings::NextLanguage(std::int32_t id) const noexcept {
    const std::int32_t index = IndexOfLanguage(id);
    return index < 0 || index == LanguageCount - 1 ? id : availableLanguages_[static_cast<std::size_t>(index + 1)];
}

std::int32_t GameSettings::PreviousLanguage(std::int32_t id) const noexcept {
    const std::int32_t index = IndexOfLanguage(id);
    return index <= 0 ? id : availableLanguages_[static_cast<std::size_t>(index - 1)];
}

void GameSettings::SetLanguage(std::int32_t id) {
    if (id > language_) {
        Store(language_, NextLanguage(language_));
    } else if (id < language_) {
        Store(language_, PreviousLanguage(language_));
    }
}

void GameSettings::SelectFirstLanguage() { Store(language_, availableLanguages_[0]); }

}  // namespace game
