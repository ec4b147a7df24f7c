#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/SystemCulture.h"

namespace game {

// The user's settings. Construction gives every default, the language from the system's culture;
// Load replaces the saved ones from the settings file (game/menus/SettingsFile.md describes it) and
// Save writes them back when one changed. Readers fetch the singleton at each use and never keep a
// value. The setters clamp where a setting has a range and mark NeedsSave when the stored value
// changed; the display setters raise the game object's flags, the volume setters set the sound
// buses. Main thread only.
class GameSettings {
public:
    using Bytes = std::vector<std::uint8_t>;
    static constexpr std::int32_t LanguageCount = 12;
    // Language ids, in the order the language option steps through them.
    static constexpr std::array<std::int32_t, LanguageCount> LanguageOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

    // How Save and Load reach the settings file. Read answers none when there is no file and raises
    // when there is one that cannot be read; Write answers whether the file was replaced.
    struct FileAccess {
        std::function<std::optional<Bytes>()> Read;
        std::function<bool(std::span<const std::uint8_t>)> Write;
    };

    static GameSettings& Instance();
    // The defaults, with the language of the process's culture (read once, here).
    GameSettings();
    // The defaults, with the language of the given culture.
    explicit GameSettings(const platform::CultureInfo& culture);

    const std::array<std::int32_t, LanguageCount>& AvailableLanguages() const noexcept { return availableLanguages_; }
    bool SwapConfirmBack() const noexcept { return swapConfirmBack_; }

    std::int32_t Language() const noexcept { return language_; }
    std::int32_t PromptStyle() const noexcept { return promptStyle_; }
    void SetPromptStyle(std::int32_t value) { Store(promptStyle_, Clamp(value, 0, 2)); }
    std::int32_t ScreenShake() const noexcept { return screenShake_; }
    void SetScreenShake(std::int32_t value) { Store(screenShake_, value); }
    bool Vibration() const noexcept { return vibration_; }
    void SetVibration(bool value) { Store(vibration_, value); }
    bool ShowPanelScreen() const noexcept { return showPanelScreen_; }
    void SetShowPanelScreen(bool value) { Store(showPanelScreen_, value); }
    bool ShowRunTimer() const noexcept { return showRunTimer_; }
    void SetShowRunTimer(bool value) { Store(showRunTimer_, value); }
    bool HiddenToggle() const noexcept { return hiddenToggle_; }
    void SetHiddenToggle(bool value) { Store(hiddenToggle_, value); }
    bool AchievementNotices() const noexcept { return achievementNotices_; }
    void SetAchievementNotices(bool value) { Store(achievementNotices_, value); }
    std::int32_t ScreenWidth() const noexcept { return screenWidth_; }
    void SetScreenWidth(std::int32_t value);
    std::int32_t ScreenHeight() const noexcept { return screenHeight_; }
    void SetScreenHeight(std::int32_t value);
    std::int32_t WindowMode() const noexcept { return windowMode_; }
    void SetWindowMode(std::int32_t value);
    std::int32_t FrameRateMode() const noexcept { return frameRateMode_; }
    void SetFrameRateMode(std::int32_t value);
    std::int32_t TutorialMode() const noexcept { return tutorialMode_; }
    void SetTutorialMode(std::int32_t value) { Store(tutorialMode_, Clamp(value, 0, 2)); }
    bool PixelPerfectScaling() const noexcept { return pixelPerfectScaling_; }
    void SetPixelPerfectScaling(bool value);
    std::int32_t MusicVolume() const noexcept { return musicVolume_; }
    void SetMusicVolume(std::int32_t value);
    std::int32_t SoundVolume() const noexcept { return soundVolume_; }
    void SetSoundVolume(std::int32_t value);
    std::int32_t MusicLayerMode() const noexcept { return musicLayerMode_; }
    void SetMusicLayerMode(std::int32_t value);
    std::int32_t MouseAimMode() const noexcept { return mouseAimMode_; }
    void SetMouseAimMode(std::int32_t value) { Store(mouseAimMode_, Clamp(value, 0, 2)); }
    bool ControllerToggle() const noexcept { return controllerToggle_; }
    void SetControllerToggle(bool value) { Store(controllerToggle_, value); }
    std::int32_t ControllerOption() const noexcept { return controllerOption_; }
    void SetControllerOption(std::int32_t value) { Store(controllerOption_, Clamp(value, 0, 2)); }
    bool AssistToggleA() const noexcept { return assistToggleA_; }
    void SetAssistToggleA(bool value) { Store(assistToggleA_, value); }
    std::int32_t GameSpeed() const noexcept { return gameSpeed_; }
    void SetGameSpeed(std::int32_t value) { Store(gameSpeed_, Clamp(value, 1, 15)); }
    std::int32_t EnemyProjectileSpeed() const noexcept { return enemyProjectileSpeed_; }
    void SetEnemyProjectileSpeed(std::int32_t value) { Store(enemyProjectileSpeed_, Clamp(value, 1, 15)); }
    bool AssistToggleB() const noexcept { return assistToggleB_; }
    void SetAssistToggleB(bool value) { Store(assistToggleB_, value); }
    bool AlternateFont() const noexcept { return alternateFont_; }
    void SetAlternateFont(bool value);
    std::int32_t DefeatAssist() const noexcept { return defeatAssist_; }
    void SetDefeatAssist(std::int32_t value) { Store(defeatAssist_, Clamp(value, 0, 2)); }
    bool ScaledAmountAlt() const noexcept { return scaledAmountAlt_; }
    void SetScaledAmountAlt(bool value) { Store(scaledAmountAlt_, value); }
    bool ReduceFlashing() const noexcept { return reduceFlashing_; }
    void SetReduceFlashing(bool value) { Store(reduceFlashing_, value); }
    bool ScaledAmountOff() const noexcept { return scaledAmountOff_; }
    void SetScaledAmountOff(bool value) { Store(scaledAmountOff_, value); }
    bool AssistToggleC() const noexcept { return assistToggleC_; }
    void SetAssistToggleC(bool value) { Store(assistToggleC_, value); }

    bool DisplayChanged() const noexcept { return displayChanged_; }
    void SetDisplayChanged(bool value) noexcept { displayChanged_ = value; }
    bool NeedsSave() const noexcept { return needsSave_; }
    void SetNeedsSave(bool value) noexcept { needsSave_ = value; }

    bool IsConfirmBackSwapped() const noexcept { return promptStyle_ == 2 || swapConfirmBack_; }
    bool IsLanguageAvailable(std::int32_t id) const noexcept;
    std::int32_t NextLanguage(std::int32_t id) const noexcept;
    std::int32_t PreviousLanguage(std::int32_t id) const noexcept;
    // Moves one step from the current language towards the requested one.
    void SetLanguage(std::int32_t id);
    void SelectFirstLanguage();

    // Controller options: their values while a game controller is the active input, else off.
    std::int32_t GetControllerOption() const;
    bool GetControllerToggle() const;

    // The settings file: Save writes it while NeedsSave is set and clears the flag once the file was
    // replaced; Load reads it (or writes the current values when there is none) and never writes
    // over a file it could not read. FormatFile and ApplyFile are their text halves.
    void Save();
    void Load();
    void ParseLine(std::string_view line);
    std::string FormatFile() const;
    // Applies every line of the file's bytes, then keeps at most one of the scaled-amount pair.
    void ApplyFile(std::span<const std::uint8_t> bytes);
    // The 30 saved settings in file order, switches as 0 and 1.
    std::array<std::int32_t, 30> SavedValues() const;
    // The storage's settings file unless replaced (tests).
    void SetFileAccess(FileAccess access) { fileAccess_ = std::move(access); }

private:
    struct FileLine;
    // The file's lines in their order (game/menus/SettingsFile.md).
    static const std::array<FileLine, 30>& FileLines();
    static std::int32_t LanguageForCulture(const platform::CultureInfo& culture,
                                           const std::array<std::int32_t, LanguageCount>& available) noexcept;
    static std::int32_t Clamp(std::int32_t value, std::int32_t low, std::int32_t high) noexcept {
        return value < low ? low : (value > high ? high : value);
    }
    template <typename T>
    void Store(T& field, T value) noexcept {
        if (field != value) {
            field = value;
            needsSave_ = true;
        }
    }
    std::int32_t IndexOfLanguage(std::int32_t id) const noexcept;

    std::array<std::int32_t, LanguageCount> availableLanguages_ = LanguageOrder;
    bool swapConfirmBack_ = false;
    std::int32_t language_ = 0;
    std::int32_t promptStyle_ = 1;
    std::int32_t screenShake_ = 1;
    bool vibration_ = true;
    bool showPanelScreen_ = true;
    bool showRunTimer_ = false;
    bool hiddenToggle_ = false;
    bool achievementNotices_ = true;
    std::int32_t screenWidth_ = 1280;
    std::int32_t screenHeight_ = 720;
    std::int32_t windowMode_ = 2;
    std::int32_t frameRateMode_ = 0;
    std::int32_t tutorialMode_ = 2;
    bool pixelPerfectScaling_ = false;
    std::int32_t musicVolume_ = 5;
    std::int32_t soundVolume_ = 5;
    std::int32_t musicLayerMode_ = 0;
    std::int32_t mouseAimMode_ = 2;
    bool controllerToggle_ = false;
    std::int32_t controllerOption_ = 0;
    bool assistToggleA_ = false;
    std::int32_t gameSpeed_ = 10;
    std::int32_t enemyProjectileSpeed_ = 10;
    bool assistToggleB_ = true;
    bool alternateFont_ = false;
    std::int32_t defeatAssist_ = 0;
    bool scaledAmountAlt_ = false;
    bool reduceFlashing_ = false;
    bool scaledAmountOff_ = true;
    bool assistToggleC_ = true;
    bool displayChanged_ = false;
    bool needsSave_ = false;
    FileAccess fileAccess_;
};

}  // namespace game
