#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <any>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/host/KeyMaskSnapshot.h"
#include "framework/host/KeyboardFeed.h"
#include "framework/host/KeyboardInput.h"
#include "framework/host/KeyboardKey.h"
#include "framework/host/ScancodeKeyMap.h"

namespace {

using fw::KeyboardKey;
using fw::KeyMaskSnapshot;

KeyMaskSnapshot Keys(std::vector<std::int32_t> keys, bool a = false, bool b = false) {
    return KeyMaskSnapshot(std::span<const std::int32_t>(keys), a, b);
}

TEST(KeyMaskSnapshot, StoresOnlyCodesZeroTo255) {
    const KeyMaskSnapshot mask = Keys({3, 40, 255, 256, -1, -32, 1000});
    EXPECT_EQ(*mask.GetPressedKeys(), (std::vector<std::int32_t>{3, 40, 255}));
    EXPECT_EQ(mask.PressedKeyCount(), 3);
    EXPECT_FALSE(mask.IsKeyDown(256));
    EXPECT_TRUE(mask.IsKeyUp(256));
    EXPECT_TRUE(mask.IsKeyUp(-1));
    EXPECT_EQ(mask.KeyStateOf(255), fw::KeyPosition::Down);
    EXPECT_EQ(mask.KeyBits7, 0x80000000u);
    EXPECT_EQ(Keys({3, 40}).HashCode(), 264);
}

TEST(KeyMaskSnapshot, FlagsTakeNoPartInEqualityOrHash) {
    const KeyMaskSnapshot a = Keys({10, 200}, true, false);
    const KeyMaskSnapshot b = Keys({10, 200}, false, true);
    EXPECT_TRUE(a.FlagA());
    EXPECT_TRUE(b.FlagB());
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.HashCode(), b.HashCode());
    EXPECT_TRUE(a.EqualsObject(std::any(b)));
    EXPECT_FALSE(a.EqualsObject(std::any(5)));
    EXPECT_TRUE(KeyMaskSnapshot::OperatorNotEqual(a, Keys({10})));
}

TEST(KeyMaskSnapshot, SetClearAndClearAll) {
    KeyMaskSnapshot mask = Keys({}, true, true);
    mask.SetKey(65);
    mask.SetKey(300);
    mask.SetKey(-5);
    EXPECT_EQ(mask.PressedKeyCount(), 1);
    mask.ClearKey(65);
    mask.ClearKey(-5);
    EXPECT_EQ(mask.PressedKeyCount(), 0);
    mask.SetKey(1);
    mask.SetKey(250);
    mask.ClearAll();
    EXPECT_EQ(mask, KeyMaskSnapshot());
    EXPECT_EQ(mask.Flags, 3);
    EXPECT_EQ(KeyMaskSnapshot(std::nullopt).PressedKeyCount(), 0);
}

TEST(KeyMaskSnapshot, EmptyMaskHandsOutTheSharedEmptyArray) {
    EXPECT_EQ(KeyMaskSnapshot().GetPressedKeys(), KeyMaskSnapshot::EmptyKeys());
    EXPECT_EQ(Keys({}).GetPressedKeys(), Keys({}).GetPressedKeys());
}

TEST(KeyMaskSnapshot, GetPressedKeysIntoADestinationChecksFirst) {
    const KeyMaskSnapshot mask = Keys({3, 40, 255});
    std::vector<std::int32_t> shortArray{7, 7};
    EXPECT_THROW(mask.GetPressedKeys(std::span<std::int32_t>(shortArray)), fw::ArgumentOutOfRangeError);
    EXPECT_EQ(shortArray, (std::vector<std::int32_t>{7, 7}));
    EXPECT_THROW(mask.GetPressedKeys(std::nullopt), fw::ArgumentNullError);
    std::vector<std::int32_t> longArray{9, 9, 9, 9, 9};
    mask.GetPressedKeys(std::span<std::int32_t>(longArray));
    EXPECT_EQ(longArray, (std::vector<std::int32_t>{3, 40, 255, 9, 9}));
}

TEST(KeyMaskSnapshot, AppendKeysChecksItsRange) {
    std::vector<std::int32_t> destination(4, -1);
    EXPECT_EQ(KeyMaskSnapshot::AppendKeys(0b1010u, 32, destination, 1), 3);
    EXPECT_EQ(destination, (std::vector<std::int32_t>{-1, 33, 35, -1}));
    EXPECT_THROW(KeyMaskSnapshot::AppendKeys(0b111u, 0, destination, 2), fw::IndexOutOfRangeError);
    EXPECT_THROW(KeyMaskSnapshot::AppendKeys(0b1u, 0, destination, -1), fw::IndexOutOfRangeError);
    EXPECT_THROW(KeyMaskSnapshot::AppendKeys(0b1u, 0, destination, 4), fw::IndexOutOfRangeError);
    EXPECT_EQ(destination, (std::vector<std::int32_t>{-1, 33, 35, -1}));
    EXPECT_EQ(KeyMaskSnapshot::AppendKeys(0u, 0, destination, 4), 4);  // nothing to write at the end
}

TEST(KeyMaskSnapshot, CountBitsIsAPopulationCount) {
    for (std::uint32_t word : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 0x12345678u, 0xAAAAAAAAu}) {
        EXPECT_EQ(KeyMaskSnapshot::CountBits(word), __builtin_popcount(word)) << word;
    }
}

class KeyboardInputTest : public ::testing::Test {
protected:
    void TearDown() override {
        fw::KeyboardFeed::ReleaseAll();
        fw::KeyboardInput::SetKeys(nullptr);
    }
};

TEST_F(KeyboardInputTest, BuildsAFreshMaskFromTheKeyList) {
    EXPECT_EQ(fw::KeyboardInput::GetState(), KeyMaskSnapshot());
    EXPECT_EQ(fw::KeyboardInput::GetState().GetPressedKeys(), KeyMaskSnapshot::EmptyKeys());
    fw::KeyboardInput::SetKeys(std::make_shared<const std::vector<std::int32_t>>(std::vector<std::int32_t>{87, 32}));
    const KeyMaskSnapshot state = fw::KeyboardInput::GetCurrentState();
    EXPECT_TRUE(state.IsKeyDown(87));
    EXPECT_TRUE(state.IsKeyDown(32));
    EXPECT_FALSE(state.FlagA() || state.FlagB());
}

TEST_F(KeyboardInputTest, FeedTracksHeldKeysAndReleasesAll) {
    fw::KeyboardFeed::KeyDownScancode(SDL_SCANCODE_W);
    fw::KeyboardFeed::KeyDownScancode(SDL_SCANCODE_W);  // auto-repeat
    fw::KeyboardFeed::KeyDownScancode(SDL_SCANCODE_LSHIFT);
    const KeyMaskSnapshot held = fw::KeyboardInput::GetState();
    EXPECT_EQ(*held.GetPressedKeys(), (std::vector<std::int32_t>{87, 160}));
    const auto list = fw::KeyboardInput::Keys();
    fw::KeyboardFeed::KeyUpScancode(SDL_SCANCODE_W);
    EXPECT_EQ(list->size(), 2u);  // a list handed out never changes
    EXPECT_EQ(*fw::KeyboardInput::GetState().GetPressedKeys(), (std::vector<std::int32_t>{160}));
    fw::KeyboardFeed::KeyDownScancode(SDL_SCANCODE_CALCULATOR);  // no member: ignored
    fw::KeyboardFeed::ReleaseAll();
    EXPECT_EQ(fw::KeyboardInput::GetState().PressedKeyCount(), 0);
}

TEST(KeyboardKey, NumberingAndNamesOfTheBoundKeys) {
    struct Case {
        KeyboardKey key;
        std::int32_t code;
        const char* name;
        std::int32_t scancode;
    };
    const Case cases[] = {
        {KeyboardKey::W, 87, "W", SDL_SCANCODE_W},
        {KeyboardKey::A, 65, "A", SDL_SCANCODE_A},
        {KeyboardKey::S, 83, "S", SDL_SCANCODE_S},
        {KeyboardKey::D, 68, "D", SDL_SCANCODE_D},
        {KeyboardKey::E, 69, "E", SDL_SCANCODE_E},
        {KeyboardKey::Q, 81, "Q", SDL_SCANCODE_Q},
        {KeyboardKey::V, 86, "V", SDL_SCANCODE_V},
        {KeyboardKey::X, 88, "X", SDL_SCANCODE_X},
        {KeyboardKey::Z, 90, "Z", SDL_SCANCODE_Z},
        {KeyboardKey::Space, 32, "Space", SDL_SCANCODE_SPACE},
        {KeyboardKey::Tab, 9, "Tab", SDL_SCANCODE_TAB},
        {KeyboardKey::Enter, 13, "Enter", SDL_SCANCODE_RETURN},
        {KeyboardKey::Enter, 13, "Enter", SDL_SCANCODE_KP_ENTER},
        {KeyboardKey::Escape, 27, "Escape", SDL_SCANCODE_ESCAPE},
        {KeyboardKey::Left, 37, "Left", SDL_SCANCODE_LEFT},
        {KeyboardKey::Up, 38, "Up", SDL_SCANCODE_UP},
        {KeyboardKey::Right, 39, "Right", SDL_SCANCODE_RIGHT},
        {KeyboardKey::Down, 40, "Down", SDL_SCANCODE_DOWN},
        {KeyboardKey::LeftShift, 160, "LeftShift", SDL_SCANCODE_LSHIFT},
        {KeyboardKey::RightShift, 161, "RightShift", SDL_SCANCODE_RSHIFT},
        {KeyboardKey::LeftControl, 162, "LeftControl", SDL_SCANCODE_LCTRL},
        {KeyboardKey::LeftAlt, 164, "LeftAlt", SDL_SCANCODE_LALT},
        {KeyboardKey::D0, 48, "D0", SDL_SCANCODE_0},
        {KeyboardKey::D1, 49, "D1", SDL_SCANCODE_1},
        {KeyboardKey::D9, 57, "D9", SDL_SCANCODE_9},
        {KeyboardKey::F1, 112, "F1", SDL_SCANCODE_F1},
        {KeyboardKey::F12, 123, "F12", SDL_SCANCODE_F12},
        {KeyboardKey::F24, 135, "F24", SDL_SCANCODE_F24},
        {KeyboardKey::NumPad0, 96, "NumPad0", SDL_SCANCODE_KP_0},
        {KeyboardKey::NumPad9, 105, "NumPad9", SDL_SCANCODE_KP_9},
        {KeyboardKey::Back, 8, "Back", SDL_SCANCODE_BACKSPACE},
        {KeyboardKey::OemComma, 188, "OemComma", SDL_SCANCODE_COMMA},
        {KeyboardKey::OemTilde, 192, "OemTilde", SDL_SCANCODE_GRAVE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<std::int32_t>(c.key), c.code) << c.name;
        EXPECT_EQ(fw::KeyboardKeyName(c.code), std::string_view(c.name));
        EXPECT_EQ(fw::ScancodeKeyMap::FromSdlScancode(c.scancode), c.key) << c.name;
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
            const std::string expected = run.prefix + std::string(1, static_cast<char>(run.firstSuffix + code - run.first));
            EXPECT_EQ(fw::KeyboardKeyName(code), std::string_view(expected)) << code;
        }
    }
    for (std::int32_t n = 1; n <= 24; ++n) {
        EXPECT_EQ(fw::KeyboardKeyName(111 + n), std::string_view("F" + std::to_string(n)));
    }
    std::int32_t defined = 0;
    for (std::int32_t code = 0; code < 256; ++code) {
        defined += fw::IsDefinedKey(code) ? 1 : 0;
    }
    EXPECT_EQ(defined, 158);
}

TEST(KeyboardKey, UndefinedCodesHaveNoName) {
    for (std::int32_t code : {1, 7, 58, 64, 94, 136, 255, 256, -1}) {
        EXPECT_FALSE(fw::IsDefinedKey(code)) << code;
    }
    EXPECT_EQ(fw::KeyboardKeyName(0), std::string_view("None"));
    EXPECT_EQ(fw::ScancodeKeyMap::FromSdlScancode(SDL_SCANCODE_UNKNOWN), KeyboardKey::None);
    EXPECT_EQ(fw::ScancodeKeyMap::FromSdlScancode(-3), KeyboardKey::None);
    EXPECT_EQ(fw::ScancodeKeyMap::FromSdlScancode(100000), KeyboardKey::None);
    // Every scancode lands on a defined member or on None.
    for (std::int32_t scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        EXPECT_TRUE(fw::IsDefinedKey(static_cast<std::int32_t>(fw::ScancodeKeyMap::FromSdlScancode(scancode))));
    }
}

}  // namespace
