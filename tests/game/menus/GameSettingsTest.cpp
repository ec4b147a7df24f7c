#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/core/GameRoot.h"
#include "game/menus/GameSettings.h"

namespace game {
namespace {

TEST(GameSettings, DefaultsAreTheDocumentedOnes) {
    const GameSettings s;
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
}

TEST(GameSettings, SettersClampAndMarkChanges) {
    struct Case {
        const char* what;
        std::function<void(GameSettings&)> set;
        std::function<std::int32_t(const GameSettings&)> get;
        std::int32_t stored;
        bool needsSave;
    };
    const std::vector<Case> cases = {
        {"music 12", [](GameSettings& s) { s.SetMusicVolume(12); }, [](const GameSettings& s) { return s.MusicVolume(); }, 10, true},
        {"sound -3", [](GameSettings& s) { s.SetSoundVolume(-3); }, [](const GameSettings& s) { return s.SoundVolume(); }, 0, true},
        {"speed 0", [](GameSettings& s) { s.SetGameSpeed(0); }, [](const GameSettings& s) { return s.GameSpeed(); }, 1, true},
        {"speed 20", [](GameSettings& s) { s.SetGameSpeed(20); }, [](const GameSettings& s) { return s.GameSpeed(); }, 15, true},
        {"frame rate 9", [](GameSettings& s) { s.SetFrameRateMode(9); }, [](const GameSettings& s) { return s.FrameRateMode(); }, 6, true},
        {"shake unclamped", [](GameSettings& s) { s.SetScreenShake(7); }, [](const GameSettings& s) { return s.ScreenShake(); }, 7, true},
        {"same width", [](GameSettings& s) { s.SetScreenWidth(1280); }, [](const GameSettings& s) { return s.ScreenWidth(); }, 1280, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSettings s;
        c.set(s);
        EXPECT_EQ(c.get(s), c.stored);
        EXPECT_EQ(s.NeedsSave(), c.needsSave);
    }
}

TEST(GameSettings, DisplaySettersRaiseTheGameObjectsFlags) {
    GameSettings s;
    s.SetScreenWidth(1280);
    EXPECT_TRUE(s.DisplayChanged());
    GameRoot::FrameRateChangeRequested = false;
    s.SetFrameRateMode(0);
    EXPECT_FALSE(GameRoot::FrameRateChangeRequested) << "unchanged";
    s.SetFrameRateMode(3);
    EXPECT_TRUE(GameRoot::FrameRateChangeRequested);
    GameRoot::FrameRateChangeRequested = false;
    s.SetPixelPerfectScaling(true);
    EXPECT_TRUE(GameRoot::IntegerScaling);
    s.SetPixelPerfectScaling(false);
    EXPECT_FALSE(GameRoot::IntegerScaling);
}

TEST(GameSettings, LanguageMovesOneStepTowardsTheRequest) {
    GameSettings s;
    s.SetLanguage(5);
    EXPECT_EQ(s.Language(), 1);
    EXPECT_TRUE(s.NeedsSave());
    s.SetNeedsSave(false);
    s.SetLanguage(1);
    EXPECT_FALSE(s.NeedsSave());
    s.SetLanguage(0);
    EXPECT_EQ(s.Language(), 0);
    EXPECT_EQ(s.NextLanguage(11), 11);
    EXPECT_EQ(s.PreviousLanguage(0), 0);
    EXPECT_EQ(s.NextLanguage(42), 42);
    EXPECT_FALSE(s.IsLanguageAvailable(12));
}

}  // namespace
}  // namespace game
