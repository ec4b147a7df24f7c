/*
 * Checks how GameSettings turns its thirty values into key=value text and back, and when it
 * touches the file at all. The fixture's reader and writer lambdas share one in-memory file, so a
 * test can save with one object, load with another and count the write attempts between. The
 * format tests compare FormatFile and SavedValues by position, which ties the line order to the
 * array order. The later tests follow the save flag: a changed value raises it, a successful write
 * or load clears it, a failed one leaves it up. The last test goes through the platform store
 * instead of the lambdas.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/core/GameRoot.h"
#include "game/menus/GameSettings.h"
#include "game/services/PlatformServices.h"
#include "tests/support/platform/StandInStore.h"

namespace game {
namespace {

using Bytes = GameSettings::Bytes;

// The length comes from the view, so a nul byte inside the text is carried over if the caller
// passes a sized string; a plain literal would stop at it.
Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Settings over a file in memory: none, bytes, or one that cannot be read; writes succeed or fail.
class GameSettingsFileTest : public ::testing::Test {
protected:
    // Both lambdas capture the fixture, not the settings, so the object can be returned by value
    // and flags set after Make still take effect. Objects made in one test share the file and the
    // counter, and none may outlive the fixture.
    GameSettings Make() {
        GameSettings s(platform::CultureInfo{"en", 0x409});
        s.SetFileAccess({[this]() -> std::optional<Bytes> {
                             // Tested before the file itself, so an unreadable file throws even
                             // when bytes are present. That keeps it apart from a missing file,
                             // which is an empty optional.
                             if (unreadable) {
                                 throw std::runtime_error("the disk went away");
                             }
                             return file;
                         },
                         [this](std::span<const std::uint8_t> bytes) {
                             // Counts attempts, not successes: a write that then fails has already
                             // been added.
                             ++writes;
                             if (writeFails) {
                                 // Returns before the assignment, so a failed write leaves the old
                                 // bytes in place.
                                 return false;
                             }
                             file = Bytes(bytes.begin(), bytes.end());
                             return true;
                         }});
        return s;
    }
    // Settings loaded from the text.
    GameSettings Loaded(std::string_view text) {
        // Replaces whatever an earlier step left in the file, and must come before Load, which
        // reads it.
        file = BytesOf(text);
        GameSettings s = Make();
        s.Load();
        return s;
    }

    // Empty means that there is no file; a file of no bytes would be an optional holding an empty
    // vector.
    std::optional<Bytes> file;
    bool unreadable = false;
    bool writeFails = false;
    int writes = 0;
};

TEST_F(GameSettingsFileTest, TheDefaultsAreWrittenAsThirtyLinesInOrder) {
    GameSettings s = Make();
    // HiddenToggle is drawn at random by each construction, so its line is taken from the object;
    // the other twenty-nine are fixed text.
    EXPECT_EQ(s.FormatFile(),
              "Language=English\nPromptStyle=StyleB\nScreenShake=Normal\nVibration=true\nShowPanelScreen=true\n"
              "ShowRunTimer=false\nHiddenToggle=" +
                  std::string(s.HiddenToggle() ? "true" : "false") +
                  "\nAchievementNotices=true\nScreenWidth=1280\nScreenHeight=720\nWindowMode=Windowed\n"
                  "FrameRateMode=VerticalSync\nTutorialMode=Completed\nPixelPerfectScaling=false\nMusicVolume=5\n"
                  "SoundVolume=5\nMusicLayerMode=FloorChoice\nMouseAimMode=Extended\nControllerToggle=false\n"
                  "ControllerOption=Standard\nAssistToggleA=false\nGameSpeed=10\nEnemyProjectileSpeed=10\n"
                  "AssistToggleB=true\nAlternateFont=false\nDefeatAssist=Off\nScaledAmountAlt=false\n"
                  "ReduceFlashing=false\nScaledAmountOff=true\nAssistToggleC=true\n");
}

// Each setter's setting is written on the line of its own key, and nowhere else.
TEST_F(GameSettingsFileTest, EachSettingHasItsOwnLine) {
    using Set = std::function<void(GameSettings&)>;
    // The order here must be the file's order, because a row's index is also the line number and
    // the SavedValues index it is checked against. Each setter is given something other than the
    // default, or its line would not change. Language gets 1 because one call moves a single step
    // from 0.
    const std::vector<std::pair<std::string, Set>> settings = {
        {"Language", [](GameSettings& s) { s.SetLanguage(1); }},
        {"PromptStyle", [](GameSettings& s) { s.SetPromptStyle(2); }},
        {"ScreenShake", [](GameSettings& s) { s.SetScreenShake(2); }},
        {"Vibration", [](GameSettings& s) { s.SetVibration(false); }},
        {"ShowPanelScreen", [](GameSettings& s) { s.SetShowPanelScreen(false); }},
        {"ShowRunTimer", [](GameSettings& s) { s.SetShowRunTimer(true); }},
        {"HiddenToggle", [](GameSettings& s) { s.SetHiddenToggle(!s.HiddenToggle()); }},
        {"AchievementNotices", [](GameSettings& s) { s.SetAchievementNotices(false); }},
        {"ScreenWidth", [](GameSettings& s) { s.SetScreenWidth(800); }},
        {"ScreenHeight", [](GameSettings& s) { s.SetScreenHeight(600); }},
        {"WindowMode", [](GameSettings& s) { s.SetWindowMode(0); }},
        {"FrameRateMode", [](GameSettings& s) { s.SetFrameRateMode(5); }},
        {"TutorialMode", [](GameSettings& s) { s.SetTutorialMode(0); }},
        {"PixelPerfectScaling", [](GameSettings& s) { s.SetPixelPerfectScaling(true); }},
        {"MusicVolume", [](GameSettings& s) { s.SetMusicVolume(1); }},
        {"SoundVolume", [](GameSettings& s) { s.SetSoundVolume(2); }},
        {"MusicLayerMode", [](GameSettings& s) { s.SetMusicLayerMode(1); }},
        {"MouseAimMode", [](GameSettings& s) { s.SetMouseAimMode(1); }},
        {"ControllerToggle", [](GameSettings& s) { s.SetControllerToggle(true); }},
        {"ControllerOption", [](GameSettings& s) { s.SetControllerOption(1); }},
        {"AssistToggleA", [](GameSettings& s) { s.SetAssistToggleA(true); }},
        {"GameSpeed", [](GameSettings& s) { s.SetGameSpeed(3); }},
        {"EnemyProjectileSpeed", [](GameSettings& s) { s.SetEnemyProjectileSpeed(4); }},
        {"AssistToggleB", [](GameSettings& s) { s.SetAssistToggleB(false); }},
        {"AlternateFont", [](GameSettings& s) { s.SetAlternateFont(true); }},
        {"DefeatAssist", [](GameSettings& s) { s.SetDefeatAssist(2); }},
        {"ScaledAmountAlt", [](GameSettings& s) { s.SetScaledAmountAlt(true); }},
        {"ReduceFlashing", [](GameSettings& s) { s.SetReduceFlashing(true); }},
        {"ScaledAmountOff", [](GameSettings& s) { s.SetScaledAmountOff(false); }},
        {"AssistToggleC", [](GameSettings& s) { s.SetAssistToggleC(false); }},
    };
    // Splits at line feeds and drops them. It expects the last line to end in one too, as
    // FormatFile writes it.
    const auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        for (std::size_t at = 0, end = 0; at < text.size(); at = end + 1) {
            end = text.find('\n', at);
            out.push_back(text.substr(at, end - at));
        }
        return out;
    };
    for (std::size_t i = 0; i < settings.size(); ++i) {
        SCOPED_TRACE(settings[i].first);
        // A fresh object for each row keeps earlier changes out. Both texts come from the same
        // object, so the random HiddenToggle cannot show up as a difference.
        GameSettings s = Make();
        const std::vector<std::string> before = lines(s.FormatFile());
        const std::array<std::int32_t, 30> valuesBefore = s.SavedValues();
        settings[i].second(s);
        const std::vector<std::string> after = lines(s.FormatFile());
        // Stops the test before the loop below indexes the older lines and the two arrays with a
        // wrong count.
        ASSERT_EQ(after.size(), 30u);
        for (std::size_t line = 0; line < after.size(); ++line) {
            // Compares two truths: the line must differ at index i and must be the same at the
            // other twenty-nine.
            EXPECT_EQ(after[line] != before[line], line == i) << line;
            EXPECT_EQ(s.SavedValues()[line] != valuesBefore[line], line == i) << line;
        }
        // Searching backwards from position 0 can match only at the start, and the equals sign
        // makes the whole key match, not just a prefix of it.
        EXPECT_EQ(after[i].rfind(settings[i].first + "=", 0), 0u) << after[i];
    }
}

// A line with a known key and a bad value is not the same as a line that is skipped.
// MusicVolume=abc gives 10, while a line without a usable key leaves the default of 5, so the
// expected number shows which path was taken.
TEST_F(GameSettingsFileTest, LinesReadWithTheirFallbacks) {
    struct Case {
        const char* what;
        std::string text;
        std::function<std::int32_t(const GameSettings&)> get;
        std::int32_t expected;
    };
    const auto music = [](const GameSettings& s) { return s.MusicVolume(); };
    const auto width = [](const GameSettings& s) { return s.ScreenWidth(); };
    const auto language = [](const GameSettings& s) { return s.Language(); };
    const auto shake = [](const GameSettings& s) { return s.ScreenShake(); };
    const auto aim = [](const GameSettings& s) { return s.MouseAimMode(); };
    const auto style = [](const GameSettings& s) { return s.PromptStyle(); };
    const auto frameRate = [](const GameSettings& s) { return s.FrameRateMode(); };
    const auto window = [](const GameSettings& s) { return s.WindowMode(); };
    const auto speed = [](const GameSettings& s) { return s.GameSpeed(); };
    // Flags are turned into 1 or 0 so that they fit the same getter type as the numbers.
    const auto vibration = [](const GameSettings& s) { return s.Vibration() ? 1 : 0; };
    const auto alt = [](const GameSettings& s) { return s.ScaledAmountAlt() ? 1 : 0; };
    // Several fallbacks differ from the defaults on purpose: an unknown frame rate gives 6 where
    // the default is 0, and an unknown shake gives 0 where the default is 1. The nul row passes
    // its length, 13 characters, the nul and a line feed, then 11 and a line feed, 27 in all,
    // because the literal alone would be cut at the nul.
    const std::vector<Case> cases = {
        {"volume above the range", "MusicVolume=15\n", music, 10},
        {"volume below the range", "MusicVolume=-4\n", music, 0},
        {"volume not a number", "MusicVolume=abc\n", music, 10},
        {"volume with a plus sign", "MusicVolume=+3\n", music, 10},
        {"volume past 32 bits", "MusicVolume=99999999999\n", music, 10},
        {"volume with a space", "MusicVolume= 3\n", music, 10},
        {"width not a number", "ScreenWidth=abc\n", width, 1280},
        {"width unclamped", "ScreenWidth=-20\n", width, -20},
        {"speed zero", "GameSpeed=0\n", speed, 1},
        {"speed not a number", "GameSpeed=\n", speed, 10},
        {"language by name", "Language=Korean\n", language, 9},
        {"language by number", "Language=7\n", language, 7},
        {"language not available", "Language=12\n", language, 0},
        {"language unknown", "Language=Klingon\n", language, 0},
        {"language name is case-sensitive", "Language=korean\n", language, 0},
        {"prompt style by number clamps", "PromptStyle=9\n", style, 2},
        {"prompt style by name", "PromptStyle=StyleC\n", style, 2},
        {"prompt style neither", "PromptStyle=x\n", style, 0},
        {"shake true", "ScreenShake=true\n", shake, 1},
        {"shake strong", "ScreenShake=Strong\n", shake, 2},
        {"shake anything else", "ScreenShake=2\n", shake, 0},
        {"aim true", "MouseAimMode=true\n", aim, 2},
        {"aim on", "MouseAimMode=On\n", aim, 1},
        {"aim false", "MouseAimMode=false\n", aim, 0},
        {"frame rate unknown", "FrameRateMode=Fixed30\n", frameRate, 6},
        {"frame rate member", "FrameRateMode=Fixed144\n", frameRate, 3},
        {"window unknown", "WindowMode=Maximised\n", window, 2},
        {"window full screen", "WindowMode=FullScreen\n", window, 0},
        {"flag only for the true text", "Vibration=True\n", vibration, 0},
        {"alt flag unless the false text", "ScaledAmountAlt=yes\n", alt, 1},
        {"alt flag false", "ScaledAmountAlt=false\n", alt, 0},
        {"a key given twice: the last wins", "MusicVolume=2\nMusicVolume=7\n", music, 7},
        {"no equals sign", "MusicVolume\n", music, 5},
        {"two equals signs", "MusicVolume=3=4\n", music, 5},
        {"key case matters", "musicvolume=3\n", music, 5},
        {"key is not trimmed", " MusicVolume=3\n", music, 5},
        {"unknown keys are skipped", "Fullscreen=true\nMusicVolume=3\n", music, 3},
        {"byte-order mark", "\xEF\xBB\xBFMusicVolume=3\n", music, 3},
        {"carriage returns", "ScreenWidth=800\rMusicVolume=3\r", music, 3},
        {"carriage return and line feed", "ScreenWidth=800\r\nMusicVolume=3\r\n", width, 800},
        {"no final line feed", "Vibration=false\nMusicVolume=3", music, 3},
        {"empty lines", "\n\n\r\nMusicVolume=3\n\n", music, 3},
        {"a nul byte spoils only its line", std::string("MusicVolume=3\0\nGameSpeed=4\n", 27), speed, 4},
        {"bytes that are no text", "MusicVolume=\xFF\xFE\nScreenWidth=640\n", width, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameSettings s = Loaded(c.text);
        EXPECT_EQ(c.get(s), c.expected);
        // Even a value that was clamped or replaced while reading is not marked for writing back.
        EXPECT_FALSE(s.NeedsSave());
    }
    EXPECT_EQ(writes, 0) << "reading never writes";
}

TEST_F(GameSettingsFileTest, AFileWithOneLineKeepsEveryOtherDefault) {
    const GameSettings defaults = Make();
    // No line feed at the end, so this also reads an unfinished last line.
    const GameSettings s = Loaded("MusicVolume=15");
    std::array<std::int32_t, 30> expected = defaults.SavedValues();
    // Index 14 is the MusicVolume line counted from 0; the 15 in the file is clamped to 10.
    expected[14] = 10;
    expected[6] = s.HiddenToggle();  // drawn at random by each construction
    EXPECT_EQ(s.SavedValues(), expected);
}

// ScaledAmountOff is on by default, so the second text ends up with both flags on as well,
// although it names only one. In either case the alternative stays and the other is cleared.
TEST_F(GameSettingsFileTest, BothScaledAmountFlagsLeaveOnlyTheAlternative) {
    for (const char* text : {"ScaledAmountOff=true\nScaledAmountAlt=true\n", "ScaledAmountAlt=true\n"}) {
        SCOPED_TRACE(text);
        const GameSettings s = Loaded(text);
        EXPECT_TRUE(s.ScaledAmountAlt());
        EXPECT_FALSE(s.ScaledAmountOff());
    }
    // The rule runs on every read, whatever else the file holds.
    const GameSettings bad = Loaded("ScaledAmountAlt=1\n=\n==\nnonsense\n\xFF");
    // The value 1 is not the text false, so the alternative is on and the default of the other
    // flag gives way, despite the broken lines after it.
    EXPECT_FALSE(bad.ScaledAmountOff());
}

// Twelve rounds, one for each language from 0 to 11. The remainders move the other settings at
// different paces, so that neighbouring values rarely agree and a swapped pair would show.
TEST_F(GameSettingsFileTest, WriteThenReadGivesBackEveryReachableValue) {
    // Each setting through its whole range, the others moved along with it.
    for (std::int32_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        GameSettings s = Make();
        // SetLanguage moves one step a call, so round i needs i calls from English. The loop ends
        // because i never passes 11, the last language.
        while (s.Language() < i) {
            s.SetLanguage(i);
        }
        s.SetPromptStyle(i % 3);
        s.SetScreenShake(i % 3);
        s.SetVibration(i % 2 == 0);
        s.SetShowPanelScreen(i % 3 == 0);
        s.SetShowRunTimer(i % 2 == 1);
        s.SetHiddenToggle(i % 4 == 0);
        s.SetAchievementNotices(i % 5 != 0);
        // Round 3 stores a negative width and round 4 the largest 32-bit height, since neither is
        // clamped and both must survive as text.
        s.SetScreenWidth(i == 3 ? -1 : 640 + 97 * i);
        s.SetScreenHeight(i == 4 ? 2147483647 : 360 + 51 * i);
        s.SetWindowMode(i % 3);
        s.SetFrameRateMode(i % 7);
        s.SetTutorialMode((i + 1) % 3);
        s.SetPixelPerfectScaling(i % 2 == 0);
        // Music runs up from 0 to 10 and sound down from 10 to 0; round 11 starts both again, with
        // 0 and 10.
        s.SetMusicVolume(i % 11);
        s.SetSoundVolume(10 - i % 11);
        s.SetMusicLayerMode((i + 2) % 3);
        s.SetMouseAimMode(i % 3);
        s.SetControllerToggle(i % 3 == 1);
        s.SetControllerOption((i + 1) % 3);
        s.SetAssistToggleA(i % 2 == 1);
        // The two speeds cover their range from both ends: 1 to 12 here, 15 down to 4 on the next
        // line.
        s.SetGameSpeed(1 + i);
        s.SetEnemyProjectileSpeed(15 - i);
        s.SetAssistToggleB(i % 3 != 2);
        s.SetAlternateFont(i % 2 == 0);
        s.SetDefeatAssist((i + 2) % 3);
        // The pair's three positions.
        s.SetScaledAmountOff(i % 3 == 0);
        // Off in rounds 0, 3, 6 and 9, the alternative one round later, neither in the round
        // after. Both at once is left out, because loading would clear one and the arrays would
        // differ.
        s.SetScaledAmountAlt(i % 3 == 1);
        s.SetReduceFlashing(i % 2 == 1);
        s.SetAssistToggleC(i % 4 != 1);
        ASSERT_TRUE(s.NeedsSave());
        s.Save();
        EXPECT_FALSE(s.NeedsSave());
        // The new object draws its own HiddenToggle, so equal arrays also need that line to be
        // read back.
        GameSettings back = Make();
        back.Load();
        EXPECT_EQ(back.SavedValues(), s.SavedValues());
    }
    // One write a round: loading a file that exists adds none.
    EXPECT_EQ(writes, 12);
}

TEST_F(GameSettingsFileTest, SavingWritesOnlyWhatChanged) {
    GameSettings s = Make();
    s.Save();
    EXPECT_EQ(writes, 0) << "nothing changed since construction";
    s.SetMusicVolume(3);
    s.Save();
    // The second call finds the flag already cleared by the first, so the count stays at 1.
    s.Save();
    EXPECT_EQ(writes, 1);
    s.Load();
    s.Save();
    EXPECT_EQ(writes, 1) << "a load leaves nothing to save";
    s.SetMusicVolume(3);
    s.Save();
    EXPECT_EQ(writes, 1) << "the same value is no change";
    s.SetTutorialMode(1);
    s.Save();
    EXPECT_EQ(writes, 2);
}

// Load itself writes when the reader returns no file, so the Save at the end has nothing left to
// do.
TEST_F(GameSettingsFileTest, AMissingFileIsWrittenOnceWithTheCurrentValues) {
    GameSettings s = Make();
    s.Load();
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(s.NeedsSave());
    ASSERT_TRUE(file);
    EXPECT_EQ(std::string(file->begin(), file->end()), s.FormatFile());
    s.Save();
    EXPECT_EQ(writes, 1);
}

TEST_F(GameSettingsFileTest, AFailedWriteKeepsTheChangeToSave) {
    GameSettings s = Make();
    s.SetMusicVolume(9);
    // Set after Make, and still seen, because the writer looks at the fixture's flag at each call.
    writeFails = true;
    s.Save();
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(s.NeedsSave()) << "the change is not lost";
    writeFails = false;
    s.Save();
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(s.NeedsSave());
    // The text is copied into a string first, so Loaded can replace the file without losing its
    // own input.
    EXPECT_EQ(Loaded(std::string(file->begin(), file->end())).MusicVolume(), 9);
}

// A read that throws is not treated like a missing file: Load catches it, keeps the values and
// does not write, so the bytes that could not be read are still there afterwards.
TEST_F(GameSettingsFileTest, AFileThatCannotBeReadKeepsTheValuesAndIsNotWrittenOver) {
    file = BytesOf("MusicVolume=1\n");
    unreadable = true;
    GameSettings s = Make();
    // Changed before the load, to show that a failed read neither resets the value nor drops the
    // flag.
    s.SetSoundVolume(8);
    s.Load();
    EXPECT_EQ(s.MusicVolume(), 5);
    EXPECT_EQ(s.SoundVolume(), 8);
    EXPECT_TRUE(s.NeedsSave()) << "the change before still waits";
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(file, BytesOf("MusicVolume=1\n"));
}

TEST_F(GameSettingsFileTest, ALoadTouchesNeitherTheDisplayFlagNorTheGameObjectsScaling) {
    // The flag is static and other tests change it, so it is given a known value first.
    GameRoot::IntegerScaling = false;
    const GameSettings s = Loaded("PixelPerfectScaling=true\nScreenWidth=800\nFrameRateMode=Fixed60\n");
    EXPECT_TRUE(s.PixelPerfectScaling());
    // SetPixelPerfectScaling would have raised this flag; loading stores the value without that
    // side effect.
    EXPECT_FALSE(GameRoot::IntegerScaling);
    EXPECT_FALSE(s.DisplayChanged());
}

// The product's own path: the storage's settings slot, a file of the private store.
TEST(GameSettingsStorage, TheSettingsLiveInTheStoresTextFile) {
    // Created before the settings load, so that their built-in file access finds this store;
    // SetFileAccess is not called here.
    testsupport::StandInStore store;
    GameSettings s(platform::CultureInfo{"de", 0x407});
    s.Load();
    const std::optional<Bytes> written = store.Store().Read("settings.txt");
    ASSERT_TRUE(written) << "a missing file is written at once";
    EXPECT_EQ(std::string(written->begin(), written->end()), s.FormatFile());
    // Nine characters for the key and equals sign, six for the name and one line feed make the 16
    // compared.
    EXPECT_EQ(std::string(written->begin(), written->begin() + 16), "Language=German\n");
    s.SetGameSpeed(13);
    s.Save();
    EXPECT_FALSE(s.NeedsSave());
    // An English culture would give language 0, so the 3 checked below can come only from the
    // file.
    GameSettings again(platform::CultureInfo{"en", 0x409});
    again.Load();
    EXPECT_EQ(again.Language(), 3);
    EXPECT_EQ(again.GameSpeed(), 13);
    EXPECT_EQ(std::string(PlatformServices::SlotFileName(1)), "settings.txt");
}

}  // namespace
}  // namespace game
