/*
 * Checks GameSettings in memory, without loading or saving: its defaults, the language picked from
 * the culture, and what each setter clamps, marks and passes on. A setter raises the save flag
 * only when the value it would store differs from the current one. Some setters also reach outside
 * the object, to the display flag or to static flags of GameRoot, which outlive a test and are
 * therefore reset where they matter. Language changes walk through a fixed order, one step a call.
 */
#include "game/menus/GameSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/core/GameRoot.h"

namespace game {
namespace {

const platform::CultureInfo EnglishCulture{"en", 0x409};

// HiddenToggle is not checked, since each construction draws it at random. A new object starts
// with nothing to save, although no file has been read.
TEST(GameSettings, DefaultsAreTheDocumentedOnes) {
    const GameSettings s(EnglishCulture);
    EXPECT_EQ(s.Language(), 0);
    EXPECT_EQ(s.PromptStyle(), 1);
    EXPECT_EQ(s.ScreenShake(), 1);
    EXPECT_TRUE(s.Vibration());
    EXPECT_TRUE(s.ShowPanelScreen());
    EXPECT_FALSE(s.ShowRunTimer());
    EXPECT_TRUE(s.AchievementNotices());
    EXPECT_EQ(s.ScreenWidth(), 1280);
    EXPECT_EQ(s.ScreenHeight(), 720);
    EXPECT_EQ(s.WindowMode(), 2);
    EXPECT_EQ(s.FrameRateMode(), 0);
    EXPECT_EQ(s.TutorialMode(), 2);
    EXPECT_FALSE(s.PixelPerfectScaling());
    EXPECT_EQ(s.MusicVolume(), 5);
    EXPECT_EQ(s.SoundVolume(), 5);
    EXPECT_EQ(s.MusicLayerMode(), 0);
    EXPECT_EQ(s.MouseAimMode(), 2);
    EXPECT_FALSE(s.ControllerToggle());
    EXPECT_EQ(s.ControllerOption(), 0);
    EXPECT_FALSE(s.AssistToggleA());
    EXPECT_EQ(s.GameSpeed(), 10);
    EXPECT_EQ(s.EnemyProjectileSpeed(), 10);
    EXPECT_TRUE(s.AssistToggleB());
    EXPECT_FALSE(s.AlternateFont());
    EXPECT_EQ(s.DefeatAssist(), 0);
    EXPECT_FALSE(s.ScaledAmountAlt());
    EXPECT_FALSE(s.ReduceFlashing());
    EXPECT_TRUE(s.ScaledAmountOff());
    EXPECT_TRUE(s.AssistToggleC());
    EXPECT_FALSE(s.DisplayChanged());
    EXPECT_FALSE(s.NeedsSave());
    EXPECT_FALSE(s.IsConfirmBackSwapped());
    EXPECT_EQ(s.AvailableLanguages(), GameSettings::LanguageOrder);
}

// Both parts of the culture count. Portuguese is chosen for 0x416 but 0x816 and 0x16 fall back to
// 0, and Chinese splits by number into 7 and 11. The name is case-sensitive, so FR with the French
// number still gives 0, as do an unsupported and an empty name.
TEST(GameSettings, TheLanguageDefaultsFromTheCulture) {
    struct Case {
        const char* name;
        std::int32_t culture;
        std::int32_t language;
    };
    const std::vector<Case> cases = {
        {"en", 0x409, 0},  {"fr", 0x40C, 1},  {"it", 0x410, 2},   {"de", 0x407, 3},  {"es", 0xC0A, 4},
        {"ru", 0x419, 5},  {"pt", 0x416, 6},  {"pt", 0x816, 0},   {"pt", 0x16, 0},   {"zh", 0x804, 7},
        {"zh", 0x1004, 7}, {"zh", 0x7804, 7}, {"zh", 0x404, 11},  {"zh", 0xC04, 11}, {"zh", 0x1404, 11},
        {"ja", 0x411, 8},  {"ko", 0x412, 9},  {"pl", 0x415, 10},  {"nl", 0x413, 0},  {"FR", 0x40C, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.culture);
        const GameSettings s(platform::CultureInfo{c.name, c.culture});
        EXPECT_EQ(s.Language(), c.language);
        // A language taken from the culture counts as a default, not as a change.
        EXPECT_FALSE(s.NeedsSave());
    }
}

// The comparison with the old value comes after clamping. Frame rate -1 becomes 0, which is
// already stored, so nothing is marked; music 12 becomes 10, which differs from 5, so it is.
TEST(GameSettings, SettersClampAndMarkChanges) {
    struct Case {
        const char* what;
        std::function<void(GameSettings&)> set;
        std::function<std::int32_t(const GameSettings&)> get;
        // What the getter must return after clamping; for shake, layer and width this is the raw
        // argument, as they are not clamped.
        std::int32_t stored;
        bool needsSave;
    };
    const std::vector<Case> cases = {
        {"music 12", [](GameSettings& s) { s.SetMusicVolume(12); }, [](const GameSettings& s) { return s.MusicVolume(); }, 10, true},
        {"sound -3", [](GameSettings& s) { s.SetSoundVolume(-3); }, [](const GameSettings& s) { return s.SoundVolume(); }, 0, true},
        {"speed 0", [](GameSettings& s) { s.SetGameSpeed(0); }, [](const GameSettings& s) { return s.GameSpeed(); }, 1, true},
        {"speed 20", [](GameSettings& s) { s.SetGameSpeed(20); }, [](const GameSettings& s) { return s.GameSpeed(); }, 15, true},
        {"projectiles 16", [](GameSettings& s) { s.SetEnemyProjectileSpeed(16); }, [](const GameSettings& s) { return s.EnemyProjectileSpeed(); }, 15, true},
        {"frame rate 9", [](GameSettings& s) { s.SetFrameRateMode(9); }, [](const GameSettings& s) { return s.FrameRateMode(); }, 6, true},
        {"frame rate -1", [](GameSettings& s) { s.SetFrameRateMode(-1); }, [](const GameSettings& s) { return s.FrameRateMode(); }, 0, false},
        {"prompt style 3", [](GameSettings& s) { s.SetPromptStyle(3); }, [](const GameSettings& s) { return s.PromptStyle(); }, 2, true},
        {"window -5", [](GameSettings& s) { s.SetWindowMode(-5); }, [](const GameSettings& s) { return s.WindowMode(); }, 0, true},
        {"tutorial 4", [](GameSettings& s) { s.SetTutorialMode(4); }, [](const GameSettings& s) { return s.TutorialMode(); }, 2, false},
        {"mouse aim -1", [](GameSettings& s) { s.SetMouseAimMode(-1); }, [](const GameSettings& s) { return s.MouseAimMode(); }, 0, true},
        {"controller 7", [](GameSettings& s) { s.SetControllerOption(7); }, [](const GameSettings& s) { return s.ControllerOption(); }, 2, true},
        {"defeat 3", [](GameSettings& s) { s.SetDefeatAssist(3); }, [](const GameSettings& s) { return s.DefeatAssist(); }, 2, true},
        {"shake unclamped", [](GameSettings& s) { s.SetScreenShake(7); }, [](const GameSettings& s) { return s.ScreenShake(); }, 7, true},
        {"layer unclamped", [](GameSettings& s) { s.SetMusicLayerMode(-2); }, [](const GameSettings& s) { return s.MusicLayerMode(); }, -2, true},
        {"width unclamped", [](GameSettings& s) { s.SetScreenWidth(-4); }, [](const GameSettings& s) { return s.ScreenWidth(); }, -4, true},
        {"same width", [](GameSettings& s) { s.SetScreenWidth(1280); }, [](const GameSettings& s) { return s.ScreenWidth(); }, 1280, false},
        {"same flag", [](GameSettings& s) { s.SetVibration(true); }, [](const GameSettings& s) { return s.Vibration() ? 1 : 0; }, 1, false},
        {"alternate font", [](GameSettings& s) { s.SetAlternateFont(true); }, [](const GameSettings& s) { return s.AlternateFont() ? 1 : 0; }, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each row, so needsSave reflects this one call against the defaults.
        GameSettings s(EnglishCulture);
        c.set(s);
        EXPECT_EQ(c.get(s), c.stored);
        EXPECT_EQ(s.NeedsSave(), c.needsSave);
    }
}

// Width, height and window mode raise the display flag on every call, even with the value already
// stored, while the save flag still follows real changes.
TEST(GameSettings, DisplaySettersRaiseTheGameObjectsFlags) {
    GameSettings s(EnglishCulture);
    for (const auto& set : std::vector<std::function<void()>>{[&] { s.SetScreenWidth(1280); },
                                                             [&] { s.SetScreenHeight(720); },
                                                             [&] { s.SetWindowMode(2); }}) {
        // Lowered before each setter, or the flag raised by the previous one would hide a setter
        // that raises none.
        s.SetDisplayChanged(false);
        set();
        EXPECT_TRUE(s.DisplayChanged()) << "also for the value it had";
        EXPECT_FALSE(s.NeedsSave());
    }
    s.SetDisplayChanged(false);
    EXPECT_FALSE(s.NeedsSave()) << "a plain store";
    // Static, so an earlier test may have left it raised.
    GameRoot::FrameRateChangeRequested = false;
    // Unlike the display setters, this one asks for a change only when the mode differs; 0 is the
    // default.
    s.SetFrameRateMode(0);
    EXPECT_FALSE(GameRoot::FrameRateChangeRequested) << "unchanged";
    s.SetFrameRateMode(3);
    EXPECT_TRUE(GameRoot::FrameRateChangeRequested);
    GameRoot::FrameRateChangeRequested = false;
    s.SetPixelPerfectScaling(true);
    // Follows the setter at once in both directions.
    EXPECT_TRUE(GameRoot::IntegerScaling);
    s.SetPixelPerfectScaling(false);
    EXPECT_FALSE(GameRoot::IntegerScaling);
}

// The argument gives a direction more than a target. From 0 a request for 5 ends at 1, and a
// caller that wants 5 has to ask again until it gets there.
TEST(GameSettings, LanguageMovesOneStepTowardsTheRequest) {
    GameSettings s(EnglishCulture);
    s.SetLanguage(5);
    EXPECT_EQ(s.Language(), 1);
    EXPECT_TRUE(s.NeedsSave());
    // Cleared by hand, so that the next call's effect on the flag can be seen alone.
    s.SetNeedsSave(false);
    s.SetLanguage(1);
    EXPECT_FALSE(s.NeedsSave()) << "the current one changes nothing";
    s.SetLanguage(0);
    EXPECT_EQ(s.Language(), 0);
    s.SetNeedsSave(false);
    s.SetLanguage(-1);
    EXPECT_EQ(s.Language(), 0) << "nothing before the first";
    EXPECT_FALSE(s.NeedsSave());
    // This culture starts at 11, the last language, without eleven steps to reach it.
    GameSettings last(platform::CultureInfo{"zh", 0x404});
    ASSERT_EQ(last.Language(), 11);
    last.SetLanguage(12);
    EXPECT_EQ(last.Language(), 11) << "nothing after the last";
    EXPECT_FALSE(last.NeedsSave());
    // Goes from 11 to 0 in one call, where SetLanguage would move by one.
    last.SelectFirstLanguage();
    EXPECT_EQ(last.Language(), 0);
    EXPECT_TRUE(last.NeedsSave());
    EXPECT_EQ(s.NextLanguage(11), 11);
    EXPECT_EQ(s.NextLanguage(3), 4);
    EXPECT_EQ(s.PreviousLanguage(0), 0);
    EXPECT_EQ(s.PreviousLanguage(3), 2);
    // A number outside the order comes back unchanged instead of being moved to an end.
    EXPECT_EQ(s.NextLanguage(42), 42);
    EXPECT_EQ(s.PreviousLanguage(-7), -7);
    EXPECT_FALSE(s.IsLanguageAvailable(12));
    EXPECT_TRUE(s.IsLanguageAvailable(11));
}

TEST(GameSettings, ConfirmAndBackSwapOnlyWithTheThirdPromptStyle) {
    GameSettings s(EnglishCulture);
    // Style 1 is the default; running through all three shows that the swap is worked out from the
    // present style and goes with it.
    for (const std::int32_t style : {0, 1, 2}) {
        s.SetPromptStyle(style);
        EXPECT_EQ(s.IsConfirmBackSwapped(), style == 2) << style;
    }
}

// The getters with Get in their name answer for the present input, the plain ones give the stored
// value. Only the first kind is turned off here.
TEST(GameSettings, ControllerOptionsAreOffInTouchPlay) {
    GameSettings s(EnglishCulture);
    s.SetControllerOption(2);
    s.SetControllerToggle(true);
    // No game controller is ever the active input until the input bindings have a device.
    EXPECT_EQ(s.GetControllerOption(), 0);
    EXPECT_FALSE(s.GetControllerToggle());
    // The stored option is untouched, so it would still be written to the file.
    EXPECT_EQ(s.ControllerOption(), 2);
}

}  // namespace
}  // namespace game
