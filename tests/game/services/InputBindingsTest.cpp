/*
 * Checks how twelve pad codes and twelve key or mouse bindings are tested against input, named,
 * reset, stored and loaded. The first tests work on single bindings and on byte buffers in memory.
 * The fixture tests at the end go through platform services and a file store, where services must
 * have finished their sync before the bindings load. An edit reaches storage in three steps:
 * change the table entry, mark that table as custom, then save. The changed flags carry this
 * state, and a save or a load leaves them lowered.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "framework/host/KeyMaskSnapshot.h"
#include "framework/host/PadState.h"
#include "framework/host/PointerSnapshot.h"
#include "game/services/InputBindings.h"
#include "game/services/PlatformServices.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/gamekit/LocalPlayer.h"
#include "platform/uikit/ViewController.h"
#include "tools/writers/InputBindingsWriter.h"
#include "tests/support/platform/StandInStore.h"

namespace {

using fw::PadButton;
using fw::PadState;
using fw::Vec2f;
using game::InputBinding;
using game::InputBindings;
using game::InputStateValue;
namespace PadCode = game::PadCode;

// Compares by code alone: a trigger's last value and released flag are not part of the result, so
// tests that care about them check them separately.
std::array<std::int32_t, 12> PadCodes(const InputBindings& bindings) {
    std::array<std::int32_t, 12> codes{};
    for (std::size_t a = 0; a < codes.size(); ++a) {
        codes[a] = bindings.PadBindings[a].GetCode();
    }
    return codes;
}

// Both sticks stay centred and the triggers rest at 0 unless given, so a trigger code reads as
// pressed only when a test passes a value for it.
PadState Pad(PadButton buttons, float leftTrigger = 0.0f, float rightTrigger = 0.0f) {
    return PadState(Vec2f::Zero, Vec2f::Zero, leftTrigger, rightTrigger, buttons);
}

TEST(InputBindings, DefaultsAreTheStoredDefaultsAndNamedForDisplay) {
    const InputBindings bindings;
    EXPECT_FALSE(bindings.PadBindingsChanged);
    EXPECT_FALSE(bindings.KeyBindingsChanged);
    // Comparing the written bytes checks the twelve entries together, against defaults kept
    // separately in the test support code.
    EXPECT_EQ(bindings.WritePadRecord(), testsupport::WritePadBindingsRecord(testsupport::DefaultPadCodes));
    EXPECT_EQ(bindings.WriteKeyFile(), testsupport::WriteKeyBindingsFile(testsupport::DefaultKeyFields));
    const std::array<std::string, 12> names{"W",     "S",         "A", "D",           "Space", "Left Mouse",
                                            "E",     "Left Shift", "Right Mouse", "V", "Q",  "Tab"};
    for (std::size_t a = 0; a < names.size(); ++a) {
        EXPECT_EQ(bindings.KeyBindings[a].DisplayName, names[a]) << a;
    }
}

// Guards the writers against the layout itself.
TEST(InputBindings, WritersLayOutTheRecordsByteForByte) {
    const std::vector<std::uint8_t> pad = testsupport::WritePadBindingsRecord(testsupport::DefaultPadCodes);
    ASSERT_EQ(pad.size(), InputBindings::PadRecordSize);
    // One leading byte comes first, then a four-byte little-endian code per action: 10 for action
    // 0 and 11 for action 1.
    EXPECT_EQ(std::vector<std::uint8_t>(pad.begin(), pad.begin() + 9),
              (std::vector<std::uint8_t>{0, 10, 0, 0, 0, 11, 0, 0, 0}));
    // Offset 45 is 1 + 11 * 4, the low byte of the code for action 11, the last one.
    EXPECT_EQ(pad[45], 1);
    const std::vector<std::uint8_t> keys = testsupport::WriteKeyBindingsFile(testsupport::DefaultKeyFields);
    ASSERT_EQ(keys.size(), InputBindings::KeyFileSize);
    // After the leading byte each action takes twelve bytes: kind, key code and mouse button, four
    // bytes each. A key binding still stores a mouse button, here 4. Action 8 therefore starts at
    // 1 + 8 * 12 = 97.
    EXPECT_EQ(std::vector<std::uint8_t>(keys.begin(), keys.begin() + 13),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 87, 0, 0, 0, 4, 0, 0, 0}));
    // Action 8 is mouse button 1: kind 1, key code 65, button 1.
    EXPECT_EQ(std::vector<std::uint8_t>(keys.begin() + 97, keys.begin() + 109),
              (std::vector<std::uint8_t>{1, 0, 0, 0, 65, 0, 0, 0, 1, 0, 0, 0}));
}

// The two trigger codes are absent from the table because their up state depends on earlier
// refreshes; the next test covers them.
TEST(InputStateValue, CodesTestTheirButtonsAndUnknownCodesNeither) {
    struct Case {
        std::int32_t code;
        PadState down;
    };
    const PadState dpadUp(Vec2f::Zero, Vec2f::Zero, 0.0f, 0.0f, PadButton::DirectionUp);
    const Case cases[] = {
        {PadCode::A, Pad(PadButton::FaceA)},
        {PadCode::B, Pad(PadButton::FaceB)},
        {PadCode::X, Pad(PadButton::FaceX)},
        {PadCode::Y, Pad(PadButton::FaceY)},
        {PadCode::RightShoulder, Pad(PadButton::ShoulderRight)},
        {PadCode::LeftShoulder, Pad(PadButton::ShoulderLeft)},
        {PadCode::RightStickPress, Pad(PadButton::Aux7)},
        {PadCode::LeftStickPress, Pad(PadButton::Aux6)},
        {PadCode::DirectionUp, dpadUp},
        {PadCode::DirectionDown, Pad(PadButton::DirectionDown)},
        {PadCode::DirectionLeft, Pad(PadButton::DirectionLeft)},
        {PadCode::DirectionRight, Pad(PadButton::DirectionRight)},
        {PadCode::Start, Pad(PadButton::Menu)},
        {PadCode::Back, Pad(PadButton::Options)},
    };
    // Holds a single button that none of the listed codes maps to, so a code that merely tests for
    // any pressed button would fail here.
    const PadState everythingElse = Pad(PadButton::Aux11);
    for (const Case& c : cases) {
        const InputStateValue value(c.code);
        EXPECT_TRUE(value.IsDown(c.down)) << c.code;
        EXPECT_FALSE(value.IsUp(c.down)) << c.code;
        EXPECT_FALSE(value.IsDown(everythingElse)) << c.code;
        EXPECT_TRUE(value.IsUp(everythingElse)) << c.code;
    }
    // The big button has no code; codes outside 0-15 never fire and are never up.
    for (const std::int32_t code : {-1, 16, 99}) {
        const InputStateValue value(code);
        EXPECT_FALSE(value.IsDown(Pad(PadButton::Aux11 | PadButton::FaceA, 1.0f, 1.0f))) << code;
        // Nothing is held, yet IsUp is still false. IsUp is not the negation of IsDown, so callers
        // cannot replace one with the other.
        EXPECT_FALSE(value.IsUp(PadState())) << code;
    }
}

// A trigger bound as a button counts as up while at or below 0.2 or falling.
TEST(InputStateValue, TriggerIsUpWhileLowOrFalling) {
    InputStateValue trigger(PadCode::LeftTrigger);
    struct Step {
        float value;
        bool down;
        bool up;
    };
    // The order matters, since each step is judged against the value before it. Going from 0.9 to
    // 0.6 is falling but still above 0.2, so the trigger is down and up at once; holding 0.6 ends
    // the fall and clears up. At exactly 0.2 it is no longer down.
    const Step steps[] = {{0.1f, false, true}, {0.5f, true, false}, {0.9f, true, false},
                          {0.6f, true, true},  {0.6f, true, false}, {0.2f, false, true}};
    for (const Step& step : steps) {
        const PadState state = Pad(PadButton::None, step.value, 0.0f);
        // The refresh has to come before the queries: it compares the new value with the stored
        // one and then replaces it. A second refresh with the same state would hide a fall.
        trigger.RefreshTrigger(state);
        EXPECT_EQ(trigger.IsDown(state), step.down) << step.value;
        EXPECT_EQ(trigger.IsUp(state), step.up) << step.value;
    }
    // The right trigger reads its own value; other codes ignore the refresh.
    InputStateValue right(PadCode::RightTrigger);
    right.RefreshTrigger(Pad(PadButton::None, 0.0f, 0.7f));
    EXPECT_FALSE(right.TriggerReleased);
    InputStateValue face(PadCode::A);
    face.RefreshTrigger(Pad(PadButton::None, 0.9f, 0.9f));
    EXPECT_EQ(face.LastTriggerValue, 0.0f);
}

TEST(InputBinding, KeysAndTheFiveMouseButtonsTestTheirBits) {
    const fw::KeyMaskSnapshot keys(std::vector<std::int32_t>{87});
    EXPECT_TRUE(InputBinding(87).IsDown({}, keys));
    EXPECT_FALSE(InputBinding(87).IsUp({}, keys));
    EXPECT_TRUE(InputBinding(83).IsUp({}, keys));
    // Mouse numbers 0-4: primary, secondary, first extra, second extra, middle.
    const std::array<std::uint8_t, 5> bits{fw::PointerSnapshot::Bit1, fw::PointerSnapshot::Bit3,
                                           fw::PointerSnapshot::Bit4, fw::PointerSnapshot::Bit5,
                                           fw::PointerSnapshot::Bit2};
    for (std::int32_t number = 0; number < 5; ++number) {
        fw::PointerSnapshot pointer;
        pointer.Buttons = bits[static_cast<std::size_t>(number)];
        const InputBinding binding = InputBinding::Mouse(number);
        EXPECT_TRUE(binding.IsDown(pointer, {})) << number;
        EXPECT_FALSE(binding.IsUp(pointer, {})) << number;
        // Sets the other four buttons and clears the tested one, so a binding that reads a wrong
        // bit reports down and fails.
        pointer.Buttons = static_cast<std::uint8_t>(0x1F & ~bits[static_cast<std::size_t>(number)]);
        EXPECT_FALSE(binding.IsDown(pointer, {})) << number;
        EXPECT_TRUE(binding.IsUp(pointer, {})) << number;
    }
    // A number above 4 is neither down nor up, and has no name.
    fw::PointerSnapshot all;
    all.Buttons = 0x1F;
    const InputBinding fifth = InputBinding::Mouse(5);
    EXPECT_FALSE(fifth.IsDown(all, {}));
    EXPECT_FALSE(fifth.IsUp(fw::PointerSnapshot(), {}));
    EXPECT_EQ(fifth.DisplayName, "");
    // A kind other than 0 and 1 tests as a mouse binding.
    InputBinding odd = InputBinding::Mouse(0);
    // The mouse button number stays 0, so the primary button decides the result even though the
    // key snapshot is passed as well.
    odd.Kind = 7;
    fw::PointerSnapshot primary;
    primary.Buttons = fw::PointerSnapshot::Bit1;
    EXPECT_TRUE(odd.IsDown(primary, keys));
}

TEST(InputBinding, NamesAreSpacedAndMadeReadable) {
    struct Case {
        std::int32_t code;
        const char* name;
    };
    // Code 0 is accepted and has an empty name. The digit row keeps its D prefix, which sets 53
    // (D5) apart from 101 (Numpad 5), and codes 91 and 92 share one name.
    const Case cases[] = {{0, ""},           {87, "W"},          {160, "Left Shift"}, {219, "["},
                          {221, "]"},        {101, "Numpad 5"},  {27, "Esc"},         {91, "Super"},
                          {92, "Super"},     {186, ";"},         {187, "Plus"},       {53, "D5"},
                          {34, "Page Down"}, {124, "F13"}};
    for (const Case& c : cases) {
        EXPECT_EQ(InputBinding(c.code).DisplayName, c.name) << c.code;
    }
    // A key code without a name is refused at construction. Loading a file that holds the same
    // code resets the table instead of throwing.
    EXPECT_THROW(InputBinding(7), fw::ArgumentOutOfRangeError);
}

TEST(InputBinding, MatchesComparesKeysWithKeysAndButtonsWithMouseBindings) {
    const InputBinding space(32);
    InputBinding spaceAsMouse = InputBinding::Mouse(0);
    // Gives both bindings the same key code, so the kind alone must keep them from matching.
    spaceAsMouse.KeyCode = 32;
    EXPECT_TRUE(space.Matches(InputBinding(32)));
    EXPECT_FALSE(space.Matches(spaceAsMouse));
    EXPECT_TRUE(InputBinding::Mouse(1).Matches(InputBinding::Mouse(1)));
    EXPECT_FALSE(InputBinding::Mouse(1).Matches(InputBinding::Mouse(0)));
    // A key binding holds mouse button 4, yet it is no middle button.
    EXPECT_FALSE(InputBinding::Mouse(4).Matches(space));
    EXPECT_TRUE(space.IsKey(32));
    EXPECT_FALSE(space.IsMouseButton(4));
}

TEST(InputBindings, ResetRaisesTheChangedFlagOnlyWhenSomethingDiffered) {
    InputBindings bindings;
    bindings.ResetAllBindings();
    EXPECT_FALSE(bindings.PadBindingsChanged);
    EXPECT_FALSE(bindings.KeyBindingsChanged);
    // Assigning to a table entry does not raise the flag. The reset finds the difference by
    // comparing with the defaults, and each reset touches its own table and flag.
    bindings.PadBindings[4] = InputStateValue(PadCode::Y);
    bindings.KeyBindings[8] = InputBinding(70);
    bindings.ResetPadBindings();
    EXPECT_TRUE(bindings.PadBindingsChanged);
    EXPECT_FALSE(bindings.KeyBindingsChanged);
    bindings.ResetKeyBindings();
    EXPECT_TRUE(bindings.KeyBindingsChanged);
    EXPECT_EQ(PadCodes(bindings), testsupport::DefaultPadCodes);
    EXPECT_EQ(bindings.KeyBindings[8].DisplayName, "Right Mouse");
}

TEST(InputBindings, PadRecordLoadsCodesOnlyAndResetsWhenShort) {
    InputBindings bindings;
    std::array<std::int32_t, 12> codes = testsupport::DefaultPadCodes;
    codes[4] = PadCode::LeftTrigger;
    // No button has code 99, but loading does not check codes against the known range, so it must
    // come back unchanged.
    codes[10] = 99;
    // A trigger binding keeps its refresh state across a load.
    bindings.PadBindings[6] = InputStateValue(PadCode::RightTrigger);
    bindings.PadBindings[6].LastTriggerValue = 0.7f;
    bindings.PadBindings[6].TriggerReleased = false;
    std::vector<std::uint8_t> record = testsupport::WritePadBindingsRecord(codes, 5);
    // A surplus byte at the end is ignored; only a record that is too short counts as damaged.
    record.push_back(0xEE);
    bindings.LoadPadBindingsFrom(record);
    EXPECT_EQ(PadCodes(bindings), codes);
    EXPECT_EQ(bindings.PadBindings[6].LastTriggerValue, 0.7f);
    EXPECT_FALSE(bindings.PadBindings[6].TriggerReleased);

    // An empty record means nothing was stored and leaves the table alone. The key file differs:
    // there, empty input resets to the defaults.
    bindings.LoadPadBindingsFrom({});
    EXPECT_EQ(PadCodes(bindings), codes);

    // Raised beforehand so that the check in the loop shows the reset lowering it.
    // ResetPadBindings raises the flag in the same situation, but a reset caused by a bad record
    // must not count as a player's change.
    bindings.PadBindingsChanged = true;
    const std::vector<std::uint8_t> full = testsupport::WritePadBindingsRecord(codes);
    // Length 20 is the leading byte, four whole codes and three bytes of the fifth, so a partly
    // readable record must not leave its first four codes in place.
    for (const std::size_t length : {std::size_t{1}, std::size_t{20}, InputBindings::PadRecordSize - 1}) {
        bindings.LoadPadBindingsFrom(std::span<const std::uint8_t>(full.data(), length));
        EXPECT_EQ(PadCodes(bindings), testsupport::DefaultPadCodes) << length;
        EXPECT_FALSE(bindings.PadBindingsChanged) << length;
        // Restores the custom codes, since otherwise the next length would start from the defaults
        // and prove nothing.
        bindings.LoadPadBindingsFrom(full);
    }
}

TEST(InputBindings, KeyFileLoadsNamesAndResetsWhenShortOrUnknown) {
    std::array<testsupport::KeyBindingFields, 12> fields = testsupport::DefaultKeyFields;
    fields[0] = {0, 38, 4};
    fields[5] = {1, 65, 3};
    // Kind 3 takes its name from key code 160, although a kind other than 0 and 1 is tested as a
    // mouse binding. Naming and testing sort odd kinds differently.
    fields[7] = {3, 160, 2};
    InputBindings bindings;
    bindings.LoadKeyBindingsFrom(testsupport::WriteKeyBindingsFile(fields, 9));
    EXPECT_EQ(bindings.KeyBindings[0].DisplayName, "Up");
    EXPECT_EQ(bindings.KeyBindings[5].DisplayName, "Mouse 5");
    // Any kind but 1 is named as a key.
    EXPECT_EQ(bindings.KeyBindings[7].DisplayName, "Left Shift");
    // The source was written with an extra argument of 9, yet the bytes written back equal those
    // written without it. The odd kind 3 survives the round trip.
    EXPECT_EQ(bindings.WriteKeyFile(), testsupport::WriteKeyBindingsFile(fields));

    // A mouse button above 4 keeps the name the binding had.
    fields[5] = {1, 65, 9};
    // Must reuse the same object: the name expected below is left over from the previous load,
    // where button 3 was called Mouse 5.
    bindings.LoadKeyBindingsFrom(testsupport::WriteKeyBindingsFile(fields));
    EXPECT_EQ(bindings.KeyBindings[5].MouseButton, 9);
    EXPECT_EQ(bindings.KeyBindings[5].DisplayName, "Mouse 5");

    std::array<testsupport::KeyBindingFields, 12> unknown = fields;
    unknown[11] = {0, 7, 4};
    const std::vector<std::uint8_t> full = testsupport::WriteKeyBindingsFile(fields);
    // Covers no bytes, the leading byte alone, a file one byte short, and a file of full length
    // whose last action has an unnamed key code. The last one shows that entries read before the
    // bad one are discarded too.
    const std::vector<std::vector<std::uint8_t>> corrupt{
        {}, {0}, std::vector<std::uint8_t>(full.begin(), full.end() - 1), testsupport::WriteKeyBindingsFile(unknown)};
    for (const std::vector<std::uint8_t>& bytes : corrupt) {
        // Loads custom bindings again before each case, so the defaults seen afterwards can only
        // come from the reset.
        bindings.LoadKeyBindingsFrom(full);
        bindings.KeyBindingsChanged = true;
        bindings.LoadKeyBindingsFrom(bytes);
        EXPECT_EQ(bindings.WriteKeyFile(), testsupport::WriteKeyBindingsFile(testsupport::DefaultKeyFields))
            << bytes.size();
        EXPECT_FALSE(bindings.KeyBindingsChanged) << bytes.size();
    }
}

// Gives each test a fresh store and a refused sign-in, so bindings come from local files. The
// store belongs to the fixture and outlives services and bindings created in a test body, which
// lets a test start services twice on the same files.
class InputBindingsStore : public testing::Test {
protected:
    InputBindingsStore() { store.WriteSettings("gamekit.sign-in = refused\n"); }

    // Platform services started as at launch: not signed in, the local files stand.
    static void Start(game::PlatformServices& services, platform::ViewController& controller) {
        services.Initialize(controller);
        // Each pass lets the player's pending work finish, runs what was queued for the main
        // thread, then updates the services. The limit of 50 passes turns a sync that never ends
        // into a failed test instead of a hang.
        for (int step = 0; step < 50 && services.IsSyncPending(); ++step) {
            platform::LocalPlayer::Local().WaitIdle();
            platform::MainQueue::Shared().Drain();
            services.Update(false);
        }
        // A fatal assertion leaves this function only; the calling test carries on after it.
        ASSERT_FALSE(services.IsSyncPending());
    }

    testsupport::StandInStore store;
    platform::ViewController controller;
};

TEST_F(InputBindingsStore, NothingStoredKeepsTheDefaults) {
    game::PlatformServices services;
    Start(services, controller);
    InputBindings bindings(&services);
    bindings.LoadAndApply();
    EXPECT_EQ(bindings.WritePadRecord(), testsupport::WritePadBindingsRecord(testsupport::DefaultPadCodes));
    EXPECT_EQ(bindings.WriteKeyFile(), testsupport::WriteKeyBindingsFile(testsupport::DefaultKeyFields));
}

TEST_F(InputBindingsStore, SavesOnlyWhatChanged) {
    game::PlatformServices services;
    Start(services, controller);
    InputBindings bindings(&services);
    // Both flags are still down, so neither the slot nor the key file is created.
    bindings.SaveAll();
    EXPECT_FALSE(services.GetSlotData(InputBindings::BindingsSlot));
    EXPECT_FALSE(store.Store().Read(InputBindings::KeyBindingsFileName));

    bindings.PadBindings[4] = InputStateValue(PadCode::Y);
    // The mark is what makes the save write. The assignment above it changes the table without
    // raising the flag.
    bindings.MarkPadBindingsCustom();
    bindings.SavePadBindings();
    EXPECT_FALSE(bindings.PadBindingsChanged);
    EXPECT_EQ(services.GetSlotData(InputBindings::BindingsSlot), bindings.WritePadRecord());
    // A second save right after writes nothing: the slot keeps the first record.
    bindings.PadBindings[4] = InputStateValue(PadCode::B);
    // The entry was changed again but not marked, so the slot still holds Y while memory holds B.
    bindings.SavePadBindings();
    EXPECT_NE(services.GetSlotData(InputBindings::BindingsSlot), bindings.WritePadRecord());
}

TEST_F(InputBindingsStore, ARebindingSurvivesARestart) {
    std::vector<std::uint8_t> padRecord;
    std::vector<std::uint8_t> keyFile;
    {
        // The inner scope destroys services and bindings before the second start, so the stored
        // files are the one thing carried over, apart from the expected bytes copied out for
        // comparison.
        game::PlatformServices services;
        Start(services, controller);
        InputBindings bindings(&services);
        bindings.LoadAndApply();
        bindings.PadBindings[4] = InputStateValue(PadCode::Y);
        bindings.MarkPadBindingsCustom();
        bindings.KeyBindings[5] = InputBinding(70);
        bindings.KeyBindings[8] = InputBinding::Mouse(4);
        bindings.MarkKeyBindingsCustom();
        bindings.SaveAll();
        padRecord = bindings.WritePadRecord();
        keyFile = bindings.WriteKeyFile();
    }
    game::PlatformServices services;
    Start(services, controller);
    InputBindings bindings(&services);
    bindings.LoadAndApply();
    EXPECT_EQ(bindings.WritePadRecord(), padRecord);
    EXPECT_EQ(bindings.WriteKeyFile(), keyFile);
    // Names are not part of the key file; they are worked out again from key code 70 and mouse
    // button 4 during the load.
    EXPECT_EQ(bindings.KeyBindings[5].DisplayName, "F");
    EXPECT_EQ(bindings.KeyBindings[8].DisplayName, "Middle Mouse");
    EXPECT_FALSE(bindings.PadBindingsChanged);
    EXPECT_FALSE(bindings.KeyBindingsChanged);
}

TEST_F(InputBindingsStore, CorruptStoredBindingsResetTheirTableAtLoad) {
    // Written before services start, so the damaged data is already there at launch. Three bytes
    // end inside the first pad code, and the six bytes below end inside the first key code.
    store.Store().Write(game::PlatformServices::SlotFileName(InputBindings::BindingsSlot), std::vector<std::uint8_t>{0, 1, 2});
    store.Store().Write(InputBindings::KeyBindingsFileName, std::vector<std::uint8_t>{0, 0, 0, 0, 0, 87});
    game::PlatformServices services;
    Start(services, controller);
    InputBindings bindings(&services);
    // Moves both tables off the defaults first, so a load that merely skipped the bad data would
    // be noticed.
    bindings.PadBindings[0] = InputStateValue(PadCode::A);
    bindings.KeyBindings[0] = InputBinding(70);
    bindings.LoadAndApply();
    EXPECT_EQ(bindings.WritePadRecord(), testsupport::WritePadBindingsRecord(testsupport::DefaultPadCodes));
    EXPECT_EQ(bindings.WriteKeyFile(), testsupport::WriteKeyBindingsFile(testsupport::DefaultKeyFields));
    // With the flags down, a later SaveAll has nothing to write, so the reset alone does not
    // replace the stored bytes.
    EXPECT_FALSE(bindings.PadBindingsChanged);
    EXPECT_FALSE(bindings.KeyBindingsChanged);
}

}  // namespace
