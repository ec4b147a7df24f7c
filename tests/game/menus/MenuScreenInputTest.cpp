#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/host/KeyboardInput.h"
#include "game/menus/MenuScreen.h"
#include "game/services/InputBindings.h"
#include "game/services/PlatformServices.h"
#include "tests/support/game/RecordingInputTargets.h"

namespace {

using Calls = std::vector<std::string>;

void Keys(std::vector<std::int32_t> keys) {
    fw::KeyboardInput::SetKeys(std::make_shared<const std::vector<std::int32_t>>(std::move(keys)));
}

// The title menu waits for the first input, creates the input device with it, loads the bindings
// and from then on takes its input from the device.
TEST(MenuScreenInput, TheFirstInputCreatesTheDeviceThatDrivesTheMenu) {
    game::InputBindings::ResetForTests();
    testsupport::RecordingInputTargets targets;
    game::MenuScreen menu;
    Keys({});
    menu.Update(true, 1.0f / 60.0f);
    EXPECT_EQ(game::InputBindings::Instance().GetActiveDevice(), nullptr);

    Keys({13});
    menu.Update(true, 1.0f / 60.0f);
    game::InputDeviceInterface* device = game::InputBindings::Instance().GetActiveDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(game::PlatformServices::Instance().GetStartFlag());
    // The press that made the device is not also taken by the menu.
    menu.Update(true, 1.0f / 60.0f);
    EXPECT_TRUE(targets.Take().empty());
    Keys({});
    menu.Update(true, 1.0f / 60.0f);
    Keys({13});
    menu.Update(true, 1.0f / 60.0f);
    Keys({87});
    menu.Update(true, 1.0f / 60.0f);
    // W is action 0's default key: the bindings were loaded into the new device.
    EXPECT_EQ(targets.Take(), (Calls{"MenuConfirm(false)", "MenuUp"}));
    EXPECT_EQ(game::InputBindings::Instance().GetActiveDevice(), device);

    Keys({});
    game::InputBindings::ResetForTests();
}

}  // namespace
