/*
 * Checks the mouse snapshot, the static access to the mouse of a primary window, and the shared
 * cursors. A PointerSnapshot is a plain value with position, wheel values and a button mask;
 * PointerInput hands out copies of the one kept in the window's MouseState and writes positions
 * back to it. The primary window and the standard cursors are static, so the tests that set them
 * put them back.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>

#include "framework/base/Errors.h"
#include "framework/host/PointerCursor.h"
#include "framework/host/PointerInput.h"
#include "framework/host/iOSGameViewController.h"
#include "framework/host/iOSHostWindow.h"
#include "framework/math/FloatHash.h"

namespace {

using fw::ButtonPressState;
using fw::PointerSnapshot;

constexpr ButtonPressState P = ButtonPressState::Pressed;
constexpr ButtonPressState R = ButtonPressState::Released;

// The argument order differs from the bit order: the second button argument sets 4 and the third
// sets 2. Swapping the two would still compile, as they share a type.
TEST(PointerSnapshot, ButtonArgumentsLandOnTheirBits) {
    EXPECT_EQ(PointerSnapshot(10, 20, 0, P, R, R, R, R).Buttons, 1);
    EXPECT_EQ(PointerSnapshot(10, 20, 0, R, P, R, R, R).Buttons, 4);
    EXPECT_EQ(PointerSnapshot(10, 20, 0, R, R, P, R, R).Buttons, 2);
    EXPECT_EQ(PointerSnapshot(10, 20, 0, R, R, R, P, P).Buttons, 8 | 16);
    // Only an exact Pressed sets a bit.
    EXPECT_EQ(PointerSnapshot(0, 0, 0, static_cast<ButtonPressState>(2), R, R, R, R).Buttons, 0);
    const PointerSnapshot wide(1, 2, 3, R, R, R, R, R, -4);
    EXPECT_EQ(wide.HorizontalScrollValue, -4);
    EXPECT_EQ(wide.Position(), fw::IntPoint2(1, 2));
}

TEST(PointerSnapshot, SettersAndGetters) {
    PointerSnapshot s;
    s.SetButton3(P);
    EXPECT_EQ(s.Buttons, 2);
    EXPECT_EQ(s.Button3(), P);
    // A value other than Pressed clears the bit, just as Released would.
    s.SetButton3(static_cast<ButtonPressState>(7));
    EXPECT_EQ(s.Buttons, 0);
    s.SetButton5(P);
    EXPECT_EQ(s.Button5(), P);
    EXPECT_EQ(s.Button1(), R);
}

TEST(PointerSnapshot, EqualityHashAndText) {
    const PointerSnapshot a(1, 2, 3, P, R, R, R, R, 0);
    const PointerSnapshot b(1, 2, 3, P, R, R, R, R, 1);
    // The two differ in the horizontal wheel value alone, so that value counts in equality.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.EqualsObject(std::any(a)));
    EXPECT_FALSE(a.EqualsObject(std::any()));
    // The hash starts from X itself and then folds in Y, scroll, horizontal scroll and last the
    // button mask, which is 1 here.
    std::int32_t h = 1;
    for (std::int32_t next : {2, 3, 0, 1}) {
        h = fw::HashCombine397(h, next);
    }
    EXPECT_EQ(a.HashCode(), h);
    EXPECT_EQ(PointerSnapshot().ToString(), "{X:0 Y:0 Buttons:None Scroll:0 HorizontalScroll:0}");
    // Names follow the bits from low to high, so Button3 (2) comes before Button2 (4).
    EXPECT_EQ(PointerSnapshot(5, -6, 7, P, P, P, R, R, 8).ToString(),
              "{X:5 Y:-6 Buttons:Button1|Button3|Button2 Scroll:7 HorizontalScroll:8}");
}

class PointerInputTest : public ::testing::Test {
protected:
    // The test framework calls this after a failed test too, so a window set here does not leak
    // into the next one.
    void TearDown() override { fw::PointerInput::SetPrimaryWindow(nullptr); }
};

TEST_F(PointerInputTest, ReadsAndMovesThePrimaryWindowsMouse) {
    // Without a primary window a read gives a default snapshot instead of failing.
    EXPECT_EQ(fw::PointerInput::GetState(), PointerSnapshot());
    fw::PointerInput::SetPosition(5, 6);  // no window: nothing happens

    auto window = std::make_shared<fw::iOSHostWindow>(std::make_shared<fw::iOSGameViewController>());
    window->MouseState().SetButton1(P);
    fw::PointerInput::SetPrimaryWindow(window);
    const PointerSnapshot before = fw::PointerInput::GetState();
    fw::PointerInput::SetPosition(30, 40);
    EXPECT_EQ(before.X, 0);  // a copy never changes under its reader
    const PointerSnapshot after = fw::PointerInput::GetState();
    EXPECT_EQ(after.Position(), fw::IntPoint2(30, 40));
    // SetPosition changes the coordinates and leaves the button that was set on the window held.
    EXPECT_EQ(after.Button1(), P);
    EXPECT_EQ(fw::PointerInput::GetStateOf(*window), after);
    // The handle is not taken over: after writing 99 the getter still gives 0.
    fw::PointerInput::SetWindowHandle(99);
    EXPECT_EQ(fw::PointerInput::WindowHandle(), 0);
}

TEST(PointerCursor, StandardCursorsAndTextureFormats) {
    EXPECT_EQ(fw::PointerCursor::Standard1()->Handle(), 0);
    // This compares the shared pointers, so the two names must lead to separate cursor objects
    // even if their handles match.
    EXPECT_NE(fw::PointerCursor::Standard1(), fw::PointerCursor::Standard12());
    // The setter replaces the cursor for later callers as well, so the original is kept and put
    // back at the end.
    const auto original = fw::PointerCursor::Standard4();
    auto replacement = std::make_shared<fw::PointerCursor>(42);
    fw::PointerCursor::SetStandard4(replacement);
    EXPECT_EQ(fw::PointerCursor::Standard4()->Handle(), 42);
    fw::PointerCursor::SetStandard4(original);

    EXPECT_EQ(fw::PointerCursor::FromTexture(0)->Handle(), 0);
    EXPECT_EQ(fw::PointerCursor::FromTexture(30)->Handle(), 0);
    EXPECT_THROW(fw::PointerCursor::FromTexture(1), fw::ArgumentError);

    fw::PointerCursor cursor(7);
    cursor.Dispose();
    // Disposing twice must have no further effect.
    cursor.Dispose();
    EXPECT_TRUE(cursor.Disposed());
}

}  // namespace
