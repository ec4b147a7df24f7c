// The user-settings file from arbitrary bytes. Reading never fails and never writes; every setting
// it leaves is one the game can hold (clamped ranges, an offered language, at most one of the
// scaled-amount pair); and the text the settings are then saved as reads back to the same values
// and saves as the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/menus/GameSettings.h"

namespace {

using game::GameSettings;

bool Within(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

// Settings whose file holds the bytes; a write aborts, as no read may cause one.
GameSettings LoadedFrom(std::vector<std::uint8_t> bytes) {
    GameSettings settings(platform::CultureInfo{"en", 0x409});
    settings.SetFileAccess({[file = std::move(bytes)]() -> std::optional<GameSettings::Bytes> { return file; },
                            [](std::span<const std::uint8_t>) -> bool { std::abort(); }});
    settings.Load();
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const GameSettings settings = LoadedFrom(std::vector<std::uint8_t>(data, data + size));
    const bool inRange = settings.IsLanguageAvailable(settings.Language()) && Within(settings.PromptStyle(), 0, 2) &&
                         Within(settings.ScreenShake(), 0, 2) && Within(settings.WindowMode(), 0, 2) &&
                         Within(settings.FrameRateMode(), 0, 6) && Within(settings.TutorialMode(), 0, 2) &&
                         Within(settings.MusicVolume(), 0, 10) && Within(settings.SoundVolume(), 0, 10) &&
                         Within(settings.MusicLayerMode(), 0, 2) && Within(settings.MouseAimMode(), 0, 2) &&
                         Within(settings.ControllerOption(), 0, 2) && Within(settings.GameSpeed(), 1, 15) &&
                         Within(settings.EnemyProjectileSpeed(), 1, 15) && Within(settings.DefeatAssist(), 0, 2) &&
                         !(settings.ScaledAmountAlt() && settings.ScaledAmountOff());
    if (!inRange || settings.NeedsSave() || settings.DisplayChanged()) {
        std::abort();
    }
    const std::string text = settings.FormatFile();
    const GameSettings again = LoadedFrom(std::vector<std::uint8_t>(text.begin(), text.end()));
    if (again.SavedValues() != settings.SavedValues() || again.FormatFile() != text) {
        std::abort();
    }
    return 0;
}
