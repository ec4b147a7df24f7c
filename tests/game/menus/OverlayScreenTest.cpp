#include "game/menus/OverlayScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "framework/math/PackedColor.h"
#include "tests/support/game/SpriteLayerTest.h"

namespace game {
namespace {

using testsupport::QueuedQuad;

constexpr float Pi = std::numbers::pi_v<float>;

// Distance between two angles around the circle.
float AngleDistance(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 2.0f * Pi);
    return std::fmin(d, 2.0f * Pi - d);
}

TEST(OverlayScreen, FramesSitSideBySideAndTurnAboutTheirBottomCentre) {
    const OverlayScreen o;
    for (std::int32_t i = 0; i < OverlayScreen::FrameCount; ++i) {
        EXPECT_EQ(o.Frames()[static_cast<std::size_t>(i)], fw::IntRect(18 * i, 0, 18, 16));
    }
    EXPECT_EQ(o.Origin(), fw::Vec2f(9.0f, 16.0f));
    EXPECT_EQ(o.Frame(), 0);
    EXPECT_EQ(o.Angle(), 0.0f);
}

TEST(OverlayScreen, AnUpdateStepsOneFrameAtMostAndKeepsTheRest) {
    struct Step {
        float seconds;
        std::int32_t frame;
        float timer;
    };
    const std::vector<Step> steps = {
        {0.05f, 0, 0.05f}, {0.05f, 1, 0.0f},  // two halves make one frame
        {0.35f, 2, 0.25f},                    // a long step still moves one frame
        {0.0f, 3, 0.15f},  {0.0f, 4, 0.05f},  // and the next updates catch up one at a time
        {0.0f, 4, 0.05f},  {0.05f, 0, 0.0f},  // after the fifth frame comes the first
    };
    OverlayScreen o;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        o.Update(steps[i].seconds);
        EXPECT_EQ(o.Frame(), steps[i].frame);
        EXPECT_NEAR(o.FrameTimer(), steps[i].timer, 1e-6f);
    }
}

TEST(OverlayScreen, TheAngleTurnsHalfATurnASecondAndWrapsAfterTwo) {
    OverlayScreen o;
    for (int i = 0; i < 60; ++i) {
        o.Update(1.0f / 60.0f);
    }
    EXPECT_NEAR(o.Angle(), Pi, 1e-4f);
    for (int i = 0; i < 60; ++i) {
        o.Update(1.0f / 60.0f);
    }
    EXPECT_LT(AngleDistance(o.Angle(), 0.0f), 1e-4f) << "back at the start after 2 s";
    for (int i = 0; i < 6000; ++i) {
        o.Update(1.0f / 60.0f);
        ASSERT_GE(o.Angle(), 0.0f);
        ASSERT_LT(o.Angle(), 2.0f * Pi);
    }
    OverlayScreen once;
    once.Update(5.0f);
    EXPECT_NEAR(once.Angle(), Pi, 1e-5f);
}

class OverlayScreenDrawTest : public testsupport::SpriteLayerTest {
protected:
    void TearDown() override {
        sheet.reset();
        SpriteLayerTest::TearDown();
    }
    std::shared_ptr<fw::Texture2DObject> sheet;
};

TEST_F(OverlayScreenDrawTest, TheCurrentFrameTurnsAboutTheCornerPoint) {
    sheet = MakeSheet();
    OverlayScreen o;
    std::vector<QueuedQuad> quads = QueuedBy([&](fw::QuadBatch& b) { o.Draw(b, sheet); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Texture, sheet.get());
    EXPECT_EQ(quads[0].Source(), fw::IntRect(0, 0, 18, 16));
    EXPECT_EQ(quads[0].Destination(), fw::IntRect(431, 218, 18, 16));
    EXPECT_EQ(quads[0].Colour, fw::PackedColor::White);

    for (int i = 0; i < 21; ++i) {
        o.Update(0.05f);  // 1.05 s: frame 0 again after ten steps, past half a turn
    }
    quads = QueuedBy([&](fw::QuadBatch& b) { o.Draw(b, sheet); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Source(), o.Frames()[static_cast<std::size_t>(o.Frame())]);
    // The bottom edge's middle stays on (440, 234) whatever the angle; the sprite hangs below it now.
    const fw::Vec2f pivot((quads[0].Corners[2].X + quads[0].Corners[3].X) / 2.0f,
                          (quads[0].Corners[2].Y + quads[0].Corners[3].Y) / 2.0f);
    EXPECT_NEAR(pivot.X, 440.0f, 1e-3f);
    EXPECT_NEAR(pivot.Y, 234.0f, 1e-3f);
    EXPECT_GT(quads[0].Corners[0].Y, 234.0f);
}

TEST_F(OverlayScreenDrawTest, NothingIsDrawnWhileTheSheetIsNotLoaded) {
    OverlayScreen o;
    EXPECT_TRUE(QueuedBy([&](fw::QuadBatch& b) { o.Draw(b, nullptr); }).empty());
    // The catalog's sheet: nothing has loaded it here.
    EXPECT_TRUE(QueuedBy([&](fw::QuadBatch& b) { o.Draw(b); }).empty());
}

}  // namespace
}  // namespace game
