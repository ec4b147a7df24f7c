/*
 * Checks the joystick types where no device is present: StickDevice answers the indexes asked for
 * here with the same empty snapshot. Connected snapshots are therefore built by hand to test hash,
 * equality and text. The last tests set these types against the pad types, whose hash weights and
 * equality rules differ although their texts share labels.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "framework/host/PadDirectionPad.h"
#include "framework/host/PadFeatures.h"
#include "framework/host/StickDevice.h"

namespace {

using fw::ButtonPressState;
using fw::StickDeviceHat;
using fw::StickDeviceSnapshot;

// Moves the lists into shared constant vectors, so copies of the snapshot share the data and
// cannot change it through these pointers. Lists left out become empty vectors, not null pointers.
StickDeviceSnapshot Connected(std::vector<std::int32_t> axes, std::vector<ButtonPressState> buttons = {},
                              std::vector<StickDeviceHat> hats = {}) {
    StickDeviceSnapshot s;
    s.Connected = true;
    s.Axes = std::make_shared<const std::vector<std::int32_t>>(std::move(axes));
    s.Buttons = std::make_shared<const std::vector<ButtonPressState>>(std::move(buttons));
    s.Hats = std::make_shared<const std::vector<StickDeviceHat>>(std::move(hats));
    return s;
}

TEST(StickDevice, AlwaysDescribesAnAbsentDevice) {
    EXPECT_FALSE(fw::StickDevice::IsSupported());
    EXPECT_EQ(fw::StickDevice::LastConnectedIndex(), -1);
    // Even a negative index gives the absent answer and no exception.
    const fw::StickDeviceFeatures features = fw::StickDevice::GetCapabilities(-5);
    EXPECT_FALSE(features.Connected);
    EXPECT_FALSE(features.DeviceTag.has_value());
    EXPECT_EQ(features.DisplayLabel, std::string());
    EXPECT_EQ(features.AxisCount + features.ButtonCount + features.HatCount, 0);

    const StickDeviceSnapshot a = fw::StickDevice::GetState(0);
    const StickDeviceSnapshot b = fw::StickDevice::GetState(12345);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a.Connected);
    EXPECT_EQ(a.Axes, fw::StickDevice::DefaultSnapshot().Axes);  // the same shared arrays
    EXPECT_TRUE(a.Axes->empty() && a.Buttons->empty() && a.Hats->empty());
    EXPECT_EQ(a.GetHashCode(), 0);

    StickDeviceSnapshot mine = Connected({1});
    // The call leaves the caller's snapshot as it was: Connected stays true although the device is
    // absent.
    fw::StickDevice::GetStateInto(mine, 0);
    EXPECT_TRUE(mine.Connected);
}

TEST(StickDeviceSnapshot, HashFollowsAxesButtonsAndHats) {
    // Axes are folded in as hash * 397 ^ axis: 0 * 397 ^ 1 = 1, then 1 * 397 ^ 2 = 399. Their
    // order therefore matters.
    EXPECT_EQ(Connected({1, 2}).GetHashCode(), 399);
    // A pressed button flips the bit of its index without the multiplication: 399 ^ 1 ^ 2 = 396.
    EXPECT_EQ(Connected({1, 2}, {ButtonPressState::Pressed, ButtonPressState::Pressed}).GetHashCode(), 396);
    StickDeviceHat up;
    up.Up = ButtonPressState::Pressed;
    EXPECT_EQ(Connected({}, {}, {up}).GetHashCode(), 4);
    // Button shifts wrap at 32 positions.
    std::vector<ButtonPressState> many(33, ButtonPressState::Released);
    // Index 32 has no bit of its own in a 32-bit hash, so it lands on bit 0 and gives 1, the same
    // as button 0 would.
    many[32] = ButtonPressState::Pressed;
    EXPECT_EQ(Connected({}, many).GetHashCode(), 1);
    StickDeviceSnapshot off = Connected({1, 2});
    // Once disconnected, the axes no longer count and the hash is 0.
    off.Connected = false;
    EXPECT_EQ(off.GetHashCode(), 0);
}

TEST(StickDeviceSnapshot, EqualityComparesElementsAndTreatsAbsentAsEmpty) {
    // The two calls make separate vectors, so equality must compare the elements and not the
    // shared pointers.
    EXPECT_EQ(Connected({1, 2}), Connected({1, 2}));
    EXPECT_NE(Connected({1, 2}), Connected({1, 2, 3}));
    EXPECT_NE(Connected({1}, {ButtonPressState::Pressed}), Connected({1}, {ButtonPressState::Released}));
    // The lists of this snapshot are not assigned, and equality and hash must cope with that as
    // with lists of length zero.
    StickDeviceSnapshot absent;
    absent.Connected = true;
    EXPECT_EQ(absent, Connected({}));
    EXPECT_EQ(absent.GetHashCode(), 0);
    EXPECT_TRUE(Connected({3}).EqualsObject(std::any(Connected({3}))));
    EXPECT_FALSE(Connected({3}).EqualsObject(std::any()));
}

TEST(StickDeviceSnapshot, TextKeepsLabelsWhole) {
    StickDeviceHat up;
    up.Up = ButtonPressState::Pressed;
    EXPECT_EQ(Connected({}).ToString(), "{Connected:1 Axes: Buttons: Hats:}");
    // Axes carry a sign unless they are 0, buttons run together as one digit apiece, and a hat
    // gives four digits, with commas between hats.
    EXPECT_EQ(Connected({5, -2, 0}, {ButtonPressState::Pressed, ButtonPressState::Released}, {up, {}}).ToString(),
              "{Connected:1 Axes:+5,-2,0 Buttons:10 Hats:0100,0000}");
    // Without a connection the text ends after the first label.
    EXPECT_EQ(fw::StickDevice::GetState(0).ToString(), "{Connected:0}");
}

// Up weighs 4 in the hat and 8 in the direction pad, so the two hashes are not interchangeable
// even though the texts agree.
TEST(StickDeviceHat, HashOrderDiffersFromTheDirectionPad) {
    StickDeviceHat hat;
    hat.Up = ButtonPressState::Pressed;
    const fw::PadDirectionPad pad(fw::PadButton::DirectionUp);
    EXPECT_EQ(hat.GetHashCode(), 4);
    EXPECT_EQ(pad.GetHashCode(), 8);
    EXPECT_EQ(hat.ToString(), pad.ToString());
    hat.Left = ButtonPressState::Pressed;
    hat.Right = ButtonPressState::Pressed;
    hat.Down = ButtonPressState::Pressed;
    EXPECT_EQ(hat.GetHashCode(), 15);
}

// Stick equality skips DisplayLabel but compares DeviceTag, while pad equality looks at both. A
// change to one type must not be copied blindly to the other.
TEST(StickDeviceFeatures, DisplayLabelDoesNotTakePartButDoesForPads) {
    fw::StickDeviceFeatures a;
    fw::StickDeviceFeatures b;
    a.DisplayLabel = "one";
    b.DisplayLabel = "two";
    EXPECT_EQ(a, b);
    b.DeviceTag = "";
    EXPECT_NE(a, b);  // absent differs from empty
    EXPECT_EQ(a.GetHashCode(), 0);

    fw::PadFeatures p;
    fw::PadFeatures q;
    p.DisplayLabel = "one";
    q.DisplayLabel = "two";
    EXPECT_NE(p, q);
    EXPECT_EQ(fw::PadFeatures{}, fw::PadFeatures{});
    q.DisplayLabel = "one";
    q.DeviceTag = "tag";
    p.DeviceTag = "tag";
    EXPECT_EQ(p, q);
    EXPECT_EQ(p.GetHashCode(), q.GetHashCode());
    EXPECT_TRUE(p.EqualsObject(std::any(q)));
}

TEST(StickDeviceFeatures, TextsShareTheirLabels) {
    fw::StickDeviceFeatures s;
    s.DeviceTag = "T";
    s.DisplayLabel = "L";
    fw::PadFeatures p;
    p.DeviceTag = "T";
    p.DisplayLabel = "L";
    // The leading space is part of the search, so a longer label that merely ends in the same
    // letters does not match.
    for (const std::string piece : {" DeviceTag:T", " DisplayLabel:L"}) {
        EXPECT_NE(s.ToString().find(piece), std::string::npos);
        EXPECT_NE(p.ToString().find(piece), std::string::npos);
    }
    // The closing brace in the search text also makes Kind the last entry.
    EXPECT_NE(fw::PadFeatures{}.ToString().find("Kind:NoDevice}"), std::string::npos);
}

}  // namespace
