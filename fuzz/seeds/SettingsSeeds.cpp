// Seeds of the settings harnesses: settings files as the game writes them and as older or
// hand-edited ones look, and locale names of the kinds the environment holds.
#include <string>

#include "fuzz/seeds/SeedSet.h"
#include "game/menus/GameSettings.h"

FUZZ_SEEDS(SettingsFileFuzz) {
    game::GameSettings settings(platform::CultureInfo{"en", 0x409});
    seeds.Add("defaults.txt", settings.FormatFile());
    settings.SetLanguage(1);
    settings.SetFrameRateMode(4);
    settings.SetMusicVolume(0);
    settings.SetScaledAmountAlt(true);
    settings.SetScaledAmountOff(false);
    seeds.Add("changed.txt", settings.FormatFile());
    seeds.Add("edited.txt", std::string("\xEF\xBB\xBF") +
                                "Language=11\r\nScreenShake=true\r\nMouseAimMode=true\rMusicVolume=abc\n"
                                "ScreenWidth=-1\nScreenWidth=800\nGameSpeed=99\nPromptStyle=7\nbad line\n"
                                "a=b=c\nScaledAmountAlt=yes\nScaledAmountOff=true\n\n");
}

FUZZ_SEEDS(LocaleNameFuzz) {
    seeds.Add("brazil.txt", std::string("pt_BR.UTF-8"));
    seeds.Add("hong-kong.txt", std::string("zh_HK.UTF-8@stroke"));
    seeds.Add("c.txt", std::string("C.UTF-8"));
    seeds.Add("region-number.txt", std::string("es_419"));
}
