/*
 * Checks the keyboard path from hardware usage numbers to a snapshot of held keys. KeyboardFeed
 * turns usages into key codes through HidKeyMap and publishes a list, KeyboardInput builds a
 * KeyMaskSnapshot from it, and the snapshot keeps one bit per code in 32-bit words. The first
 * tests work on the mask alone, the next on the static feed and input, which must be emptied after
 * each test, and the last pin down key codes and names.
 */
#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/host/KeyMaskSnapshot.h"
#include "framework/host/KeyboardFeed.h"
#include "framework/host/KeyboardInput.h"
#include "framework/host/KeyboardKey.h"
#include "framework/host/HidKeyMap.h"
#include "framework/host/HidUsage.h"

namespace {

using fw::KeyboardKey;
using fw::KeyMaskSnapshot;

// The span looks into the parameter, which lives only until this function returns. That is enough,
// as the mask turns the codes into bits and keeps no view of the list.
KeyMaskSnapshot Keys(std::vector<std::int32_t> keys, bool a = false, bool b = false) {
    return KeyMaskSnapshot(std::span<const std::int32_t>(keys), a, b);
}

TEST(KeyMaskSnapshot, StoresOnlyCodesZeroTo255) {
    // Codes outside 0 to 255 are dropped without an error and later read as up. The last valid
    // one, 255, is 7 x 32 + 31, so it sets the top bit of KeyBits7.
    const KeyMaskSnapshot mask = Keys({3, 40, 255, 256, -1, -32, 1000});
    EXPECT_EQ(*mask.GetPressedKeys(), (std::vector<std::int32_t>{3, 40, 255}));
    EXPECT_EQ(mask.PressedKeyCount(), 3);
    EXPECT_FALSE(mask.IsKeyDown(256));
    EXPECT_TRUE(mask.IsKeyUp(256));
    EXPECT_TRUE(mask.IsKeyUp(-1));
    EXPECT_EQ(mask.KeyStateOf(255), fw::KeyPosition::Down);
    EXPECT_EQ(mask.KeyBits7, 0x80000000u);
    // Key 3 sets bit 3 of the first word, which is 8, and key 40 sets bit 8 of the second, which
    // is 256. Together they give 264.
    EXPECT_EQ(Keys({3, 40}).HashCode(), 264);
}

TEST(KeyMaskSnapshot, FlagsTakeNoPartInEqualityOrHash) {
    const KeyMaskSnapshot a = Keys({10, 200}, true, false);
    const KeyMaskSnapshot b = Keys({10, 200}, false, true);
    EXPECT_TRUE(a.FlagA());
    EXPECT_TRUE(b.FlagB());
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.HashCode(), b.HashCode());
    // The boxed form compares equal only when it holds another mask; a boxed integer gives false
    // and does not throw.
    EXPECT_TRUE(a.EqualsObject(std::any(b)));
    EXPECT_FALSE(a.EqualsObject(std::any(5)));
    EXPECT_TRUE(KeyMaskSnapshot::OperatorNotEqual(a, Keys({10})));
}

TEST(KeyMaskSnapshot, SetClearAndClearAll) {
    KeyMaskSnapshot mask = Keys({}, true, true);
    mask.SetKey(65);
    mask.SetKey(300);
    // Setting or clearing a code out of range has no effect, so only key 65 is counted.
    mask.SetKey(-5);
    EXPECT_EQ(mask.PressedKeyCount(), 1);
    mask.ClearKey(65);
    mask.ClearKey(-5);
    EXPECT_EQ(mask.PressedKeyCount(), 0);
    mask.SetKey(1);
    mask.SetKey(250);
    mask.ClearAll();
    // ClearAll drops the keys but leaves the flags. Equality ignores them, so the mask equals a
    // new one while Flags still holds 3, both constructor flags.
    EXPECT_EQ(mask, KeyMaskSnapshot());
    EXPECT_EQ(mask.Flags, 3);
    EXPECT_EQ(KeyMaskSnapshot(std::nullopt).PressedKeyCount(), 0);
}

TEST(KeyMaskSnapshot, EmptyMaskHandsOutTheSharedEmptyArray) {
    // This compares the pointers and not the contents: empty masks hand out the same array instead
    // of allocating one each time.
    EXPECT_EQ(KeyMaskSnapshot().GetPressedKeys(), KeyMaskSnapshot::EmptyKeys());
    EXPECT_EQ(Keys({}).GetPressedKeys(), Keys({}).GetPressedKeys());
}

TEST(KeyMaskSnapshot, GetPressedKeysIntoADestinationChecksFirst) {
    const KeyMaskSnapshot mask = Keys({3, 40, 255});
    std::vector<std::int32_t> shortArray{7, 7};
    // Three keys do not fit into two places. The size is checked before anything is written, so
    // the array keeps its sevens.
    EXPECT_THROW(mask.GetPressedKeys(std::span<std::int32_t>(shortArray)), fw::ArgumentOutOfRangeError);
    EXPECT_EQ(shortArray, (std::vector<std::int32_t>{7, 7}));
    EXPECT_THROW(mask.GetPressedKeys(std::nullopt), fw::ArgumentNullError);
    std::vector<std::int32_t> longArray{9, 9, 9, 9, 9};
    mask.GetPressedKeys(std::span<std::int32_t>(longArray));
    // Keys fill the front in rising order, and the places after them are left as they were.
    EXPECT_EQ(longArray, (std::vector<std::int32_t>{3, 40, 255, 9, 9}));
}

TEST(KeyMaskSnapshot, AppendKeysChecksItsRange) {
    std::vector<std::int32_t> destination(4, -1);
    // Bits 1 and 3 of the word, with the base 32 added, become 33 and 35. They go to places 1 and
    // 2, and the return value 3 is the next free place.
    EXPECT_EQ(KeyMaskSnapshot::AppendKeys(0b1010u, 32, destination, 1), 3);
    EXPECT_EQ(destination, (std::vector<std::int32_t>{-1, 33, 35, -1}));
    // Three keys starting at place 2 would need five places out of four. The later comparison
    // shows that not even the two that fit were written.
    EXPECT_THROW(KeyMaskSnapshot::AppendKeys(0b111u, 0, destination, 2), fw::IndexOutOfRangeError);
    EXPECT_THROW(KeyMaskSnapshot::AppendKeys(0b1u, 0, destination, -1), fw::IndexOutOfRangeError);
    EXPECT_THROW(KeyMaskSnapshot::AppendKeys(0b1u, 0, destination, 4), fw::IndexOutOfRangeError);
    EXPECT_EQ(destination, (std::vector<std::int32_t>{-1, 33, 35, -1}));
    // A start just past the end is allowed when the word has no bits, so a full array does not
    // fail on the empty words that follow.
    EXPECT_EQ(KeyMaskSnapshot::AppendKeys(0u, 0, destination, 4), 4);  // nothing to write at the end
}

TEST(KeyMaskSnapshot, CountBitsIsAPopulationCount) {
    for (std::uint32_t word : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 0x12345678u, 0xAAAAAAAAu}) {
        // The compiler's own bit count is the reference, with no bits, a single bit at either end,
        // all bits and mixed patterns.
        EXPECT_EQ(KeyMaskSnapshot::CountBits(word), __builtin_popcount(word)) << word;
    }
}

class KeyboardInputTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The feed and the input are static, so keys left down would show up in the next test. The
        // feed is emptied first and the list is removed last.
        fw::KeyboardFeed::ReleaseAll();
        fw::KeyboardInput::SetKeys(nullptr);
    }
};

TEST_F(KeyboardInputTest, BuildsAFreshMaskFromTheKeyList) {
    // With no key list set, the state is the empty mask and not an error.
    EXPECT_EQ(fw::KeyboardInput::GetState(), KeyMaskSnapshot());
    EXPECT_EQ(fw::KeyboardInput::GetState().GetPressedKeys(), KeyMaskSnapshot::EmptyKeys());
    fw::KeyboardInput::SetKeys(std::make_shared<const std::vector<std::int32_t>>(std::vector<std::int32_t>{87, 32}));
    const KeyMaskSnapshot state = fw::KeyboardInput::GetCurrentState();
    EXPECT_TRUE(state.IsKeyDown(87));
    EXPECT_TRUE(state.IsKeyDown(32));
    EXPECT_FALSE(state.FlagA() || state.FlagB());
}

TEST_F(KeyboardInputTest, FeedTracksHeldKeysAndReleasesAll) {
    fw::KeyboardFeed::KeyDownUsage(fw::HidUsage::W);
    // Auto-repeat sends a second press without a release between. It must not add the key twice,
    // because a single release later has to remove it.
    fw::KeyboardFeed::KeyDownUsage(fw::HidUsage::W);  // auto-repeat
    fw::KeyboardFeed::KeyDownUsage(fw::HidUsage::LeftShift);
    const KeyMaskSnapshot held = fw::KeyboardInput::GetState();
    EXPECT_EQ(*held.GetPressedKeys(), (std::vector<std::int32_t>{87, 160}));
    // Keeps the current list across a release. The feed publishes a new list and does not edit
    // this one, so a reader holding it sees no change.
    const auto list = fw::KeyboardInput::Keys();
    fw::KeyboardFeed::KeyUpUsage(fw::HidUsage::W);
    EXPECT_EQ(list->size(), 2u);  // a list handed out never changes
    EXPECT_EQ(*fw::KeyboardInput::GetState().GetPressedKeys(), (std::vector<std::int32_t>{160}));
    fw::KeyboardFeed::KeyDownUsage(fw::HidUsage::Calculator);  // no member: ignored
    fw::KeyboardFeed::ReleaseAll();
    EXPECT_EQ(fw::KeyboardInput::GetState().PressedKeyCount(), 0);
}

TEST(KeyboardKey, NumberingAndNamesOfTheBoundKeys) {
    struct Case {
        KeyboardKey key;
        std::int32_t code;
        const char* name;
        std::int32_t usage;
    };
    // Return and the keypad's Enter are two usages for one key, so the mapping cannot be reversed
    // to find the physical key.
    const Case cases[] = {
        {KeyboardKey::W, 87, "W", fw::HidUsage::W},
        {KeyboardKey::A, 65, "A", fw::HidUsage::A},
        {KeyboardKey::S, 83, "S", fw::HidUsage::S},
        {KeyboardKey::D, 68, "D", fw::HidUsage::D},
        {KeyboardKey::E, 69, "E", fw::HidUsage::E},
        {KeyboardKey::Q, 81, "Q", fw::HidUsage::Q},
        {KeyboardKey::V, 86, "V", fw::HidUsage::V},
        {KeyboardKey::X, 88, "X", fw::HidUsage::X},
        {KeyboardKey::Z, 90, "Z", fw::HidUsage::Z},
        {KeyboardKey::Space, 32, "Space", fw::HidUsage::Space},
        {KeyboardKey::Tab, 9, "Tab", fw::HidUsage::Tab},
        {KeyboardKey::Enter, 13, "Enter", fw::HidUsage::Return},
        {KeyboardKey::Enter, 13, "Enter", fw::HidUsage::KeypadEnter},
        {KeyboardKey::Escape, 27, "Escape", fw::HidUsage::Escape},
        {KeyboardKey::Left, 37, "Left", fw::HidUsage::Left},
        {KeyboardKey::Up, 38, "Up", fw::HidUsage::Up},
        {KeyboardKey::Right, 39, "Right", fw::HidUsage::Right},
        {KeyboardKey::Down, 40, "Down", fw::HidUsage::Down},
        {KeyboardKey::LeftShift, 160, "LeftShift", fw::HidUsage::LeftShift},
        {KeyboardKey::RightShift, 161, "RightShift", fw::HidUsage::RightShift},
        {KeyboardKey::LeftControl, 162, "LeftControl", fw::HidUsage::LeftControl},
        {KeyboardKey::LeftAlt, 164, "LeftAlt", fw::HidUsage::LeftAlt},
        {KeyboardKey::D0, 48, "D0", fw::HidUsage::Digit0},
        {KeyboardKey::D1, 49, "D1", fw::HidUsage::Digit1},
        {KeyboardKey::D9, 57, "D9", fw::HidUsage::Digit9},
        {KeyboardKey::F1, 112, "F1", fw::HidUsage::F1},
        {KeyboardKey::F12, 123, "F12", fw::HidUsage::F12},
        {KeyboardKey::F24, 135, "F24", fw::HidUsage::F24},
        {KeyboardKey::NumPad0, 96, "NumPad0", fw::HidUsage::Keypad0},
        {KeyboardKey::NumPad9, 105, "NumPad9", fw::HidUsage::Keypad9},
        {KeyboardKey::Back, 8, "Back", fw::HidUsage::Backspace},
        {KeyboardKey::OemComma, 188, "OemComma", fw::HidUsage::Comma},
        {KeyboardKey::OemTilde, 192, "OemTilde", fw::HidUsage::Grave},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<std::int32_t>(c.key), c.code) << c.name;
        EXPECT_EQ(fw::KeyboardKeyName(c.code), std::string_view(c.name));
        EXPECT_EQ(fw::HidKeyMap::KeyFromUsage(c.usage), c.key) << c.name;
    }
}

// Stored key bindings hold these codes: the runs below must never move.
TEST(KeyboardKey, CodeRunsAreFixed) {
    struct Run {
        std::int32_t first;
        std::int32_t last;
        const char* prefix;
        char firstSuffix;
    };
    for (const Run& run : {Run{65, 90, "", 'A'}, Run{48, 57, "D", '0'}, Run{96, 105, "NumPad", '0'}}) {
        for (std::int32_t code = run.first; code <= run.last; ++code) {
            // The last character is counted up from the start of the run: code 67 gives 'A' + 2,
            // "C"; code 50 gives "D2"; code 99 gives "NumPad3".
            const std::string expected = run.prefix + std::string(1, static_cast<char>(run.firstSuffix + code - run.first));
            EXPECT_EQ(fw::KeyboardKeyName(code), std::string_view(expected)) << code;
        }
    }
    for (std::int32_t n = 1; n <= 24; ++n) {
        // The function keys run from 112 to 135, so F1 is 111 + 1 and F24 is 111 + 24.
        EXPECT_EQ(fw::KeyboardKeyName(111 + n), std::string_view("F" + std::to_string(n)));
    }
    std::int32_t defined = 0;
    for (std::int32_t code = 0; code < 256; ++code) {
        defined += fw::IsDefinedKey(code) ? 1 : 0;
    }
    // The total includes code 0, None, which counts as defined. Adding or removing a key anywhere
    // in the range changes this number.
    EXPECT_EQ(defined, 158);
}

TEST(KeyboardKey, UndefinedCodesHaveNoName) {
    // Several of these sit right beside a run, such as 58 after D9, 64 before A and 136 after F24,
    // and so catch a range check that is off by one.
    for (std::int32_t code : {1, 7, 58, 64, 94, 136, 255, 256, -1}) {
        EXPECT_FALSE(fw::IsDefinedKey(code)) << code;
    }
    EXPECT_EQ(fw::KeyboardKeyName(0), std::string_view("None"));
    EXPECT_EQ(fw::HidKeyMap::KeyFromUsage(fw::HidUsage::None), KeyboardKey::None);
    // Negative and very large usages give None, so the mapping has to check its range before any
    // lookup.
    EXPECT_EQ(fw::HidKeyMap::KeyFromUsage(-3), KeyboardKey::None);
    EXPECT_EQ(fw::HidKeyMap::KeyFromUsage(100000), KeyboardKey::None);
    // Every usage number (the desktop numbers up to 512) lands on a defined member or on None.
    for (std::int32_t usage = 0; usage < 512; ++usage) {
        EXPECT_TRUE(fw::IsDefinedKey(static_cast<std::int32_t>(fw::HidKeyMap::KeyFromUsage(usage))));
    }
}

}  // namespace
