/*
 * Drives an options screen through its public fields and methods and checks the cursor, value
 * steps, scrolling, tab changes, pointer input, resolution list, timed effects and saving. Tests
 * usually place Tab, OptionId or a hovered item directly, call one action and then read back the
 * fields, the settings and the recorded sounds. Settings and bindings are singletons that outlive
 * a test, so the fixture puts both back in order around each one. The input device a test installs
 * changes how the same calls behave, above all whether a confirm counts as a tap.
 */
#include "game/menus/OptionsScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/resources/ScreenModeList.h"
#include "game/core/GameRoot.h"
#include "game/menus/GameSettings.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/PlatformServices.h"
#include "game/services/SaveStorage.h"
#include "tools/harness/FakeInputDevice.h"
#include "tests/support/platform/StandInStore.h"

namespace game {
namespace {

using Sounds = std::vector<std::int32_t>;
using testsupport::FakeInputDevice;

// A fresh options screen whose sounds are recorded, over the settings singleton restored after each
// test, with touch play (no device) unless a test picks a pad or a pointer.
class OptionsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy has to be taken before a test changes a setting. TearDown assigns it back into
        // the same object, so references to the singleton stay valid.
        saved_ = std::make_unique<GameSettings>(GameSettings::Instance());
        InputBindings::ResetForTests();
        options.SetSoundPlayer([this](std::int32_t sound) { sounds.push_back(sound); });
    }
    void TearDown() override {
        // Also drops a device installed by the test, so the next one starts in touch play again.
        InputBindings::ResetForTests();
        GameSettings::Instance() = *saved_;
        // This flag is a static outside the settings copy, and the saving test raises it, so it
        // needs its own reset.
        GameRoot::DisplayChangeRequested = false;
    }

    // The bindings singleton takes ownership of the device. A test may call this halfway through
    // to switch the input mode for the calls that follow.
    static void UsePad() {
        InputBindings::Instance().SetActiveDevice(std::make_unique<FakeInputDevice>(false, InputDeviceInterface::KindPad));
    }
    // Touch or mouse play with the pointer at (x, y).
    static void UsePointerAt(std::int32_t x, std::int32_t y) {
        auto device = std::make_unique<FakeInputDevice>(true, InputDeviceInterface::KindKeyboard);
        // The position must be set before the move below, which leaves the local pointer null.
        device->pointer = fw::IntPoint2(x, y);
        InputBindings::Instance().SetActiveDevice(std::move(device));
    }
    // Swapping empties the record, so a call returns just the sounds heard since the last call or
    // clear.
    Sounds TakeSounds() {
        Sounds taken;
        taken.swap(sounds);
        return taken;
    }

    OptionsScreen options;
    Sounds sounds;

private:
    std::unique_ptr<GameSettings> saved_;
};

TEST_F(OptionsScreenTest, TheCursorSkipsHiddenRowsAndStopsAtTheEnds) {
    struct Case {
        std::int32_t tab;
        std::int32_t from;
        bool down;
        std::int32_t to;
    };
    // A case such as {1, 2, true, 4} moves down from id 2 in tab 1 and lands on 4, because 3 is
    // hidden. Where from and to are equal, the cursor is already at an end and must neither wrap
    // nor leave the tab.
    for (const Case& c : {Case{1, 2, true, 4}, Case{1, 6, true, 8}, Case{1, 8, false, 6}, Case{1, 4, false, 2},
                          Case{1, 8, true, 8}, Case{1, 1, false, 1}, Case{3, 15, true, 15}, Case{3, 13, true, 14},
                          Case{4, 18, true, 20}, Case{4, 20, false, 18}, Case{4, 16, false, 16},
                          Case{5, 35, true, 37}, Case{5, 37, false, 35}, Case{5, 40, true, 40},
                          Case{5, 32, false, 32}}) {
        options.Tab = c.tab;
        options.OptionId = c.from;
        // Moves can change the scroll as well as the cursor, so a leftover offset must not reach
        // the next case.
        options.ScrollOffset = 0;
        if (c.down) {
            options.MoveDown();
        } else {
            options.MoveUp();
        }
        EXPECT_EQ(options.OptionId, c.to) << "tab " << c.tab << " from " << c.from << (c.down ? " down" : " up");
    }
    // An id of another tab only selects the tab's first one.
    options.Tab = 5;
    options.OptionId = 14;
    options.MoveDown();
    EXPECT_EQ(options.OptionId, 32);
}

TEST_F(OptionsScreenTest, TheBindingListScrollsSevenRowsAtATime) {
    options.Tab = 4;
    options.OptionId = 16;
    // Ids 16 to 31 need at most 15 moves, so the last steps push against the end and show that
    // neither cursor nor scroll runs past it.
    for (std::int32_t step = 0; step < 20; ++step) {
        options.MoveDown();
    }
    EXPECT_EQ(options.OptionId, 31);
    // Rows count from id 16, so id 31 is row 15. An offset of -9 puts it at 15 - 9 = 6, the last
    // of the seven visible places 0 to 6.
    EXPECT_EQ(options.ScrollOffset, -9);
    // Up again: the list follows once the cursor passes the top visible row (row 9).
    for (std::int32_t step = 0; step < 6; ++step) {
        options.MoveUp();
    }
    EXPECT_EQ(options.OptionId, 25);
    EXPECT_EQ(options.ScrollOffset, -9);
    // This reaches row 8, which at offset -9 would lie one place above the list, so the offset
    // rises to -8.
    options.MoveUp();
    EXPECT_EQ(options.ScrollOffset, -8);
}

TEST_F(OptionsScreenTest, TabFiveWithoutAPadStartsOnTheRowItDoesNotShow) {
    // Goes through NextTab instead of writing the field, because the tab change is also what
    // selects the first id, 32.
    options.NextTab();
    options.NextTab();
    options.NextTab();
    ASSERT_EQ(options.Tab, 5);
    EXPECT_EQ(options.OptionId, 32);
    options.MoveDown();
    EXPECT_EQ(options.OptionId, 33);
    options.MoveUp();
    EXPECT_EQ(options.OptionId, 32);
    EXPECT_EQ(options.ScrollOffset, 0) << "without a pad tab 5 never scrolls";

    // With a pad its rows scroll like the binding list.
    UsePad();
    options.OptionId = 35;
    options.MoveDown();
    options.MoveDown();
    options.MoveDown();
    options.MoveDown();
    // Four moves from 35 give 37, 38, 39 and 40, since 36 is passed over.
    EXPECT_EQ(options.OptionId, 40);
    EXPECT_EQ(options.ScrollOffset, -1);
}

// One step of each kind of option, its value afterwards and the sounds it made.
TEST_F(OptionsScreenTest, EachOptionStepsWithinItsRangeAndSoundsWhenItChanged) {
    GameSettings& s = GameSettings::Instance();
    enum class Op { Down, Up, Tap };
    struct Case {
        std::string name;
        std::int32_t id;
        std::function<void()> before;
        Op op;
        std::function<std::int32_t()> value;
        std::int32_t expected;
        Sounds heard;
        // Whether the step starts the note flash. It defaults to false, so just the cases that
        // expect a flash name it.
        bool flash = false;
    };
    const auto speed = [&s] { return s.GameSpeed(); };
    const auto music = [&s] { return s.MusicVolume(); };
    const auto sound = [&s] { return s.SoundVolume(); };
    const auto shake = [&s] { return s.ScreenShake(); };
    const auto tutorial = [&s] { return s.TutorialMode(); };
    const auto timer = [&s] { return s.ShowRunTimer() ? 1 : 0; };
    // Folds the two flags into one number in stepping order: 0 for off, 1 for alt, 2 for neither.
    // A step down from neither therefore gives 1, and a tap wraps 2 round to 0.
    const auto position = [&s] { return s.ScaledAmountAlt() ? 1 : (s.ScaledAmountOff() ? 0 : 2); };
    // An arrow step stops at the end of the range while a tap wraps: speed 15 stays 15 on Up but
    // becomes 1 on Tap. Sounds don't simply follow changes: music moves silently, the sound volume
    // plays 28 even when it is already 0, and a switch tapped off is silent.
    const std::vector<Case> cases = {
        {"speed up", 33, [&] { s.SetGameSpeed(14); }, Op::Up, speed, 15, {24}},
        {"speed at the top", 33, [&] { s.SetGameSpeed(15); }, Op::Up, speed, 15, {}},
        {"speed tap wraps", 33, [&] { s.SetGameSpeed(15); }, Op::Tap, speed, 1, {24}},
        {"music tap wraps silently", 13, [&] { s.SetMusicVolume(10); }, Op::Tap, music, 0, {}},
        {"music down silently", 13, [&] { s.SetMusicVolume(4); }, Op::Down, music, 3, {}},
        {"sound at the bottom still sounds", 14, [&] { s.SetSoundVolume(0); }, Op::Down, sound, 0, {28}},
        {"shake tap wraps", 2, [&] { s.SetScreenShake(2); }, Op::Tap, shake, 0, {24}},
        {"tutorial tap wraps and flashes", 5, [&] { s.SetTutorialMode(2); }, Op::Tap, tutorial, 0, {24}, true},
        {"switch on", 6, [&] { s.SetShowRunTimer(false); }, Op::Up, timer, 1, {24}},
        {"switch tap turns off silently", 6, [&] { s.SetShowRunTimer(true); }, Op::Tap, timer, 0, {}},
        {"switch up stays on", 6, [&] { s.SetShowRunTimer(true); }, Op::Up, timer, 1, {}},
        {"pair down from neither", 38, [&] { s.SetScaledAmountOff(false); s.SetScaledAmountAlt(false); }, Op::Down,
         position, 1, {24}, true},
        {"pair tap wraps", 38, [&] { s.SetScaledAmountOff(false); s.SetScaledAmountAlt(false); }, Op::Tap, position,
         0, {24}, true},
        {"bindings have no value", 25, [] {}, Op::Up, speed, 10, {}},
    };
    for (const Case& c : cases) {
        // Gives the row without a value a known speed to read, 10. It must run before the case's
        // own preparation, which may set another speed.
        s.SetGameSpeed(10);
        c.before();
        options.OptionId = c.id;
        // A positive timer left by an earlier case would pass for a new flash.
        options.NoteFlashTimer = 0.0f;
        sounds.clear();
        switch (c.op) {
            case Op::Down: options.DecreaseValue(); break;
            // The argument tells a tap (true), which wraps, from an arrow step (false), which
            // stops at the top.
            case Op::Up: options.IncreaseValue(false); break;
            case Op::Tap: options.IncreaseValue(true); break;
        }
        EXPECT_EQ(c.value(), c.expected) << c.name;
        EXPECT_EQ(TakeSounds(), c.heard) << c.name;
        EXPECT_EQ(options.NoteFlashTimer > 0.0f, c.flash) << c.name;
    }
    // The pair rule holds after every step: at most one of the two is set.
    options.OptionId = 38;
    // There are three positions, so four taps visit each of them and include the wrap.
    for (std::int32_t step = 0; step < 4; ++step) {
        options.IncreaseValue(true);
        EXPECT_FALSE(s.ScaledAmountAlt() && s.ScaledAmountOff());
    }
}

TEST_F(OptionsScreenTest, TheArrowsAreOfferedWhereAStepCanBeTaken) {
    GameSettings& s = GameSettings::Instance();
    options.OptionId = 14;
    s.SetSoundVolume(1);
    EXPECT_TRUE(options.CanDecrease());
    s.SetSoundVolume(0);
    EXPECT_FALSE(options.CanDecrease());
    options.OptionId = 2;
    for (const std::int32_t shake : {0, 1}) {
        s.SetScreenShake(shake);
        EXPECT_TRUE(options.CanIncrease()) << shake;
    }
    s.SetScreenShake(2);
    EXPECT_FALSE(options.CanIncrease());
    // A binding row has no value to step, so neither arrow is offered.
    options.OptionId = 25;
    EXPECT_FALSE(options.CanIncrease());
    EXPECT_FALSE(options.CanDecrease());
}

TEST_F(OptionsScreenTest, RightHalfTapsWrapTheSelectedValueAndLeftHalfTapsDoNothing) {
    GameSettings& s = GameSettings::Instance();
    options.OptionId = 33;
    s.SetGameSpeed(15);
    // The screen is 480 units wide, so 120 lies in the left half and 241 just past the middle.
    UsePointerAt(120, 100);
    EXPECT_FALSE(options.HandleInput(true));
    EXPECT_EQ(s.GameSpeed(), 15);
    UsePointerAt(241, 100);
    EXPECT_FALSE(options.HandleInput(true));
    EXPECT_EQ(s.GameSpeed(), 1);
    // A keyboard confirm is no tap.
    EXPECT_FALSE(options.HandleInput(false));
    EXPECT_EQ(s.GameSpeed(), 1);

    // A tap on a header switches to its tab, whichever half it lies in.
    options.HoveredTab = 3;
    EXPECT_FALSE(options.HandleInput(true));
    EXPECT_EQ(options.Tab, 3);
    // A tab change also selects the tab's first id, 13, and starts the panel's nudge at 3, which
    // Update later runs back to 0.
    EXPECT_EQ(options.OptionId, 13);
    EXPECT_EQ(options.SlideOffset, 3);
}

TEST_F(OptionsScreenTest, ATapOnTheResetPromptRestoresTheBindings) {
    InputBindings& bindings = InputBindings::Instance();
    // One binding of each kind is changed, to show that the reset restores both lists whichever
    // device is in use.
    bindings.PadBindings[2] = InputStateValue(PadCode::Y);
    bindings.KeyBindings[2] = InputBinding::Mouse(3);
    UsePointerAt(400, 240);
    options.Tab = 4;
    options.HoveredControl = 7;
    EXPECT_FALSE(options.HandleInput(true));
    EXPECT_EQ(bindings.PadBindings[2].GetCode(), InputBindings::DefaultPadCode(2));
    EXPECT_TRUE(bindings.KeyBindings[2].Matches(InputBindings::DefaultKeyBinding(2)));
    EXPECT_TRUE(bindings.PadBindingsChanged);
    EXPECT_TRUE(bindings.KeyBindingsChanged);
    EXPECT_EQ(TakeSounds(), Sounds{28});
}

TEST_F(OptionsScreenTest, ResolutionsAreListedOncePerSizeAndTheSelectionStaysInTheList) {
    GameSettings& s = GameSettings::Instance();
    s.SetScreenWidth(1280);
    s.SetScreenHeight(1024);
    const auto mode = [](std::int32_t w, std::int32_t h) { return std::make_shared<fw::ScreenMode>(w, h, 0); };
    // 1280x1024 shares its width with 1280x720 and its height with another mode: still listed.
    const fw::ScreenModeList modes({mode(1920, 1080), mode(1280, 720), mode(1280, 1024), mode(1440, 1024),
                                    mode(1280, 720)});
    // Five modes with 1280 x 720 twice give four texts, ordered by width and then by height. The
    // size in the settings, 1280 x 1024, is found at index 1.
    options.BuildValueTexts(&modes);
    EXPECT_EQ(options.ResolutionTexts,
              (std::vector<std::string>{"1280 x 720", "1280 x 1024", "1440 x 1024", "1920 x 1080"}));
    EXPECT_EQ(options.ResolutionIndex, 1);

    // A display with fewer modes than the selection: the index stays in the list.
    options.ResolutionIndex = 3;
    // No mode is 800 wide, so there is no match to select and the old index 3 has to be brought
    // into a list of one.
    s.SetScreenWidth(800);
    const fw::ScreenModeList one({mode(1920, 1080)});
    options.BuildValueTexts(&one);
    EXPECT_EQ(options.ResolutionTexts, std::vector<std::string>{"1920 x 1080"});
    EXPECT_EQ(options.ResolutionIndex, 0);

    // Stepping the hidden resolution row copies the size into the settings.
    options.BuildValueTexts(&modes);
    // One step from 0 reaches 1280 x 1024. The width in the settings is still 800 here, so reading
    // 1280 afterwards proves the copy.
    options.ResolutionIndex = 0;
    options.OptionId = 9;
    options.IncreaseValue(false);
    EXPECT_EQ(s.ScreenWidth(), 1280);
    EXPECT_EQ(s.ScreenHeight(), 1024);
    EXPECT_TRUE(s.DisplayChanged());
}

TEST_F(OptionsScreenTest, UpdatePlaysTheMoveSoundAndRunsTheFlashAndSlideFrames) {
    options.OptionId = 2;
    options.Update(0.01f);
    EXPECT_EQ(TakeSounds(), Sounds{24});
    EXPECT_EQ(options.RowFlashFrame, 1);
    options.Update(0.01f);
    EXPECT_TRUE(TakeSounds().empty());

    // While the panel is nudged by a tab change the row flash waits.
    options.SlideRight();
    // The first nudge frame, 3, outlasts 0.03 s but not 0.06 s, when -2 follows.
    options.Update(0.03f);
    EXPECT_EQ(options.SlideOffset, 3);
    EXPECT_EQ(options.RowFlashFrame, 1);
    options.Update(0.03f);
    EXPECT_EQ(options.SlideOffset, -2);
    options.Update(0.05f);
    EXPECT_EQ(options.SlideOffset, 0);
    // With the offset back at 0 the row flash runs on, and two updates of 0.05 s finish it.
    options.Update(0.05f);
    options.Update(0.05f);
    EXPECT_EQ(options.RowFlashFrame, 0);

    // Hovering a prompt sounds once; a tab header likewise.
    options.HoveredControl = 5;
    options.Update(0.01f);
    options.Update(0.01f);
    options.HoveredTab = 3;
    options.Update(0.01f);
    // Three updates give two sounds: the prompt was new, then unchanged, then the header was new.
    EXPECT_EQ(TakeSounds(), (Sounds{24, 24}));
}

// The product's own files: leaving writes the settings file and the bindings.
TEST_F(OptionsScreenTest, LeavingSavesTheSettingsAndTheBindingsButNotDuringACapture) {
    testsupport::StandInStore store;
    PlatformServices services;
    // Resets again, now with services for the files. This comes before the device and the binding
    // are set, as a reset would discard them.
    InputBindings::ResetForTests(&services);
    GameSettings& s = GameSettings::Instance();
    s.SetFileAccess({&SaveStorage::ReadSettingsFile, &SaveStorage::WriteSettingsFile});
    s.SetTutorialMode(2);
    UsePointerAt(300, 120);
    options.OptionId = 5;
    options.HandleInput(true);
    ASSERT_EQ(s.TutorialMode(), 0);
    InputBindings::Instance().KeyBindings[4] = InputBinding::Mouse(2);

    // A capture holds the screen open and writes nothing.
    UsePad();
    options.Tab = 4;
    options.OptionId = 22;
    options.HandleInput(false);
    ASSERT_TRUE(options.WaitingForBinding);
    // While WaitingForBinding is set, saving is refused and the tab and cursor stay put, so the
    // captured input still belongs to row 22.
    EXPECT_FALSE(options.SaveSettings());
    options.NextTab();
    options.MoveDown();
    EXPECT_EQ(options.Tab, 4);
    EXPECT_EQ(options.OptionId, 22);
    EXPECT_FALSE(store.Store().Read("settings.txt"));

    options.WaitingForBinding = false;
    // The binding was written straight into the array, so the test sets the mark itself before
    // saving.
    InputBindings::Instance().MarkKeyBindingsCustom();
    s.SetDisplayChanged(true);
    // Saving hands the settings' display flag over to GameRoot and clears it, so one change leads
    // to one request.
    EXPECT_TRUE(options.SaveSettings());
    EXPECT_TRUE(GameRoot::DisplayChangeRequested);
    EXPECT_FALSE(s.DisplayChanged());
    // Fresh objects load the files, so the checks can't be met by values still held in the
    // singletons.
    GameSettings again(platform::CultureInfo{"en", 0x409});
    again.Load();
    EXPECT_EQ(again.TutorialMode(), 0);
    InputBindings reloaded(&services);
    reloaded.LoadKeyBindings();
    EXPECT_TRUE(reloaded.KeyBindings[4].IsMouseButton(2));
}

}  // namespace
}  // namespace game
