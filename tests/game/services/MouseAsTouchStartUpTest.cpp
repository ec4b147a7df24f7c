#include <gtest/gtest.h>

#include "framework/host/MouseFeed.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/host/TouchPointList.h"
#include "tests/support/game/GameRootFixture.h"

namespace game {
namespace {

// The game started as the product starts it: its window's touch panel takes the mouse's primary
// button as a touch, which is how a desktop mouse clicks the menus.
class MouseAsTouchStartUpTest : public testsupport::GameRootFixture {};

TEST_F(MouseAsTouchStartUpTest, TheStartedGameTakesTheMouseAsATouch) {
    ASSERT_TRUE(fw::TouchInputFacade::MouseAsTouch());
    fw::MouseFeed::ButtonDown(fw::MouseFeed::PrimaryButton, 40, 30);
    const fw::TouchPointList touches = fw::TouchInputFacade::GetState();
    ASSERT_EQ(touches.Count(), 1);
    EXPECT_EQ(touches.At(0).State, fw::TouchPointState::Pressed);
    fw::MouseFeed::ButtonUp(fw::MouseFeed::PrimaryButton, 40, 30);
}

}  // namespace
}  // namespace game
