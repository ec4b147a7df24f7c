/*
 * Picks the starting language and carries out the setters that have effects outside the settings.
 * Those setters go through Store, which flags a save only when the value differs, and then pass
 * the result on to the sound buses, GameRoot, the stage music or the dialogue box. The language
 * functions work on positions in availableLanguages_, whose order defines what next and previous
 * mean.
 */
#include "game/menus/GameSettings.h"

#include <algorithm>

#include "game/core/GameRoot.h"
#include "game/floors/Floor.h"
#include "game/menus/DialogueBox.h"
#include "game/services/InputBindings.h"
#include "game/services/RandomSource.h"
#include "game/services/SaveStorage.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {

constexpr std::int32_t English = 0;
constexpr std::int32_t PortugueseBrazil = 6;
constexpr std::int32_t ChineseSimplified = 7;
constexpr std::int32_t ChineseTraditional = 11;
constexpr std::int32_t PortugueseBrazilCulture = 0x416;
// Taiwan, Hong Kong and Macao write the traditional script.
constexpr std::array<std::int32_t, 3> TraditionalScriptCultures = {0x404, 0xC04, 0x1404};

}  // namespace

// Built on the first call, so the constructor's random draw is taken at that moment.
GameSettings& GameSettings::Instance() {
    static GameSettings instance;
    return instance;
}

GameSettings::GameSettings() : GameSettings(platform::SystemCulture::Current()) {}

GameSettings::GameSettings(const platform::CultureInfo& culture)
    : fileAccess_{&SaveStorage::ReadSettingsFile, &SaveStorage::WriteSettingsFile} {
    // The one draw of the constructor; later draws of a seeded run depend on it being made here.
    hiddenToggle_ = RandomSource::Instance().NextFloat() <= 0.25f;
    const std::int32_t language = LanguageForCulture(culture, availableLanguages_);
    // Assigned directly rather than through Store, so detecting the language does not set
    // NeedsSave. An unavailable id leaves the default of 0.
    if (IsLanguageAvailable(language)) {
        language_ = language;
    }
}

// Portuguese and Chinese need the full culture identifier, the others only the two-letter code.
// Identifier 0x416 gives 6 and any other Portuguese gives English; 0x404 gives 11, or 7 if 11 is
// not available. Availability is checked here only for Chinese; the constructor checks the final
// id.
std::int32_t GameSettings::LanguageForCulture(const platform::CultureInfo& culture,
                                              const std::array<std::int32_t, LanguageCount>& available) noexcept {
    const auto isAvailable = [&available](std::int32_t id) {
        return std::find(available.begin(), available.end(), id) != available.end();
    };
    static constexpr std::array<std::pair<std::string_view, std::int32_t>, 9> Plain = {{
        {"fr", 1}, {"it", 2}, {"de", 3}, {"es", 4}, {"ru", 5}, {"ja", 8}, {"ko", 9}, {"pl", 10}, {"en", English},
    }};
    const std::string_view name = culture.TwoLetterName;
    if (name == "pt") {
        return culture.Identifier == PortugueseBrazilCulture ? PortugueseBrazil : English;
    }
    if (name == "zh") {
        const bool traditional = std::find(TraditionalScriptCultures.begin(), TraditionalScriptCultures.end(),
                                           culture.Identifier) != TraditionalScriptCultures.end();
        if (traditional && isAvailable(ChineseTraditional)) {
            return ChineseTraditional;
        }
        return isAvailable(ChineseSimplified) ? ChineseSimplified : English;
    }
    for (const auto& [code, id] : Plain) {
        if (code == name) {
            return id;
        }
    }
    return English;
}

// The display flag is raised even when the width stays the same, while NeedsSave is not.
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
    // Compared after clamping, so asking for 9 while already at 6 requests no change.
    if (frameRateMode_ != old) {
        GameRoot::FrameRateChangeRequested = true;
    }
}

void GameSettings::SetPixelPerfectScaling(bool value) {
    Store(pixelPerfectScaling_, value);
    GameRoot::IntegerScaling = value;
}

void GameSettings::SetMusicVolume(std::int32_t value) {
    Store(musicVolume_, Clamp(value, 0, 10));
    // Steps 0 to 10 become 0.0 to 1.0: 7 gives 0.7, and 12 is clamped to 10 and gives 1.0. The
    // divisor must stay a floating-point number, or every step below 10 would become silence.
    SoundManager::Instance().SetPrimaryBusVolume(static_cast<float>(musicVolume_ / 10.0));
}

void GameSettings::SetSoundVolume(std::int32_t value) {
    Store(soundVolume_, Clamp(value, 0, 10));
    SoundManager::Instance().SetSecondaryBusVolume(static_cast<float>(soundVolume_ / 10.0));
}

void GameSettings::SetMusicLayerMode(std::int32_t value) {
    const std::int32_t old = musicLayerMode_;
    Store(musicLayerMode_, value);
    if (musicLayerMode_ == old) {
        return;
    }
    Floor& floor = Floor::Instance();
    // A running fade sets the layer itself as it goes.
    if (floor.UpdateMusicFade(0.0f)) {
        return;
    }
    // Mode 2 turns the layer on, mode 0 only while combat is pending and the exit is closed;
    // otherwise it is off.
    float layer = 0.0f;
    if (value == 2) {
        layer = 1.0f;
    } else if (value == 0 && floor.IsCombatPending() && !floor.IsExitOpen()) {
        layer = 1.0f;
    }
    SoundManager::Instance().SetStageMusicParamA(layer);
}

void GameSettings::SetAlternateFont(bool value) {
    Store(alternateFont_, value);
    DialogueBox::Instance().RefreshLayout();
}

// The stored option is left alone while the device flag is set, so it applies again once the flag
// clears. ControllerOption returns it regardless.
std::int32_t GameSettings::GetControllerOption() const {
    return InputBindings::Instance().GetActiveDeviceFlag() ? 0 : controllerOption_;
}

bool GameSettings::GetControllerToggle() const {
    return !InputBindings::Instance().GetActiveDeviceFlag() && controllerToggle_;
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

// Does not wrap: the last entry and an unknown id come back unchanged.
std::int32_t GameSettings::NextLanguage(std::int32_t id) const noexcept {
    const std::int32_t index = IndexOfLanguage(id);
    return index < 0 || index == LanguageCount - 1 ? id : availableLanguages_[static_cast<std::size_t>(index + 1)];
}

std::int32_t GameSettings::PreviousLanguage(std::int32_t id) const noexcept {
    const std::int32_t index = IndexOfLanguage(id);
    return index <= 0 ? id : availableLanguages_[static_cast<std::size_t>(index - 1)];
}

// The direction comes from comparing ids but the step follows list positions, which agree because
// the list is in ascending order. Asking for 9 while at 3 moves to 4; asking for the current id
// does nothing.
void GameSettings::SetLanguage(std::int32_t id) {
    if (id > language_) {
        Store(language_, NextLanguage(language_));
    } else if (id < language_) {
        Store(language_, PreviousLanguage(language_));
    }
}

// Jumps straight to the first entry, where SetLanguage would move only one step.
void GameSettings::SelectFirstLanguage() { Store(language_, availableLanguages_[0]); }

}  // namespace game
