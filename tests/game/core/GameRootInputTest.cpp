#include <gtest/gtest.h>

#include "framework/host/TouchInputFacade.h"
#include "tests/support/game/GameRootFixture.h"

namespace game {
namespace {

using GameRootInputTest = testsupport::GameRootFixture;

// Menus and panels read their pointer from touches, so the desktop mouse must arrive as one.
TEST_F(GameRootInputTest, StartUpDeliversTheMouseAsTouches) {
    ASSERT_NE(fw::TouchInputFacade::PrimaryWindow(), nullptr);
    EXPECT_TRUE(fw::TouchInputFacade::MouseAsTouch());
}

}  // namespace
}  // namespace game
