#include "platform/backend/sdl/Letterbox.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Letterbox, FitsTheFrameWithItsAspectCentredBetweenBars) {
    struct Case {
        int frameWidth, frameHeight, windowWidth, windowHeight;
        Letterbox expected;
    };
    const Case cases[] = {
        {320, 180, 320, 180, {0, 0, 320, 180}},      // same size
        {320, 180, 640, 360, {0, 0, 640, 360}},      // same aspect, larger
        {320, 180, 320, 320, {0, 70, 320, 180}},     // taller window: bars above and below
        {320, 180, 640, 180, {160, 0, 320, 180}},    // wider window: bars at the sides
        {1280, 720, 1920, 1200, {0, 60, 1920, 1080}},
        {1280, 720, 1024, 768, {0, 96, 1024, 576}},
        {1280, 720, 641, 360, {0, 0, 640, 360}},     // the odd pixel goes to the right-hand bar
        {100, 100, 1, 1000, {0, 499, 1, 1}},         // never thinner than a pixel
        {0, 180, 640, 480, {0, 0, 640, 480}},        // nothing to keep the aspect of
        {320, 180, -5, 480, {0, 0, 0, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameWidth << "x" << c.frameHeight << " in " << c.windowWidth << "x"
                                        << c.windowHeight);
        const Letterbox fit = Letterbox::Fit(c.frameWidth, c.frameHeight, c.windowWidth, c.windowHeight);
        EXPECT_EQ(fit.X, c.expected.X);
        EXPECT_EQ(fit.Y, c.expected.Y);
        EXPECT_EQ(fit.Width, c.expected.Width);
        EXPECT_EQ(fit.Height, c.expected.Height);
    }
}

TEST(Letterbox, WindowPositionsMapIntoTheFrameAndBarsAreOutside) {
    // A 320 x 180 frame in a 640 x 720 window: twice the size, 180 pixels of bar above and below.
    const Letterbox fit = Letterbox::Fit(320, 180, 640, 720);
    double x = -1.0;
    double y = -1.0;
    EXPECT_TRUE(fit.ToFrame(0.0, 180.0, 320, 180, x, y));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_TRUE(fit.ToFrame(321.0, 361.0, 320, 180, x, y));
    EXPECT_EQ(x, 160.5);
    EXPECT_EQ(y, 90.5);
    EXPECT_FALSE(fit.ToFrame(320.0, 179.5, 320, 180, x, y));
    EXPECT_EQ(y, 0.0);
    EXPECT_FALSE(fit.ToFrame(700.0, 540.0, 320, 180, x, y));  // the bar's first row, right of the window
    EXPECT_LT(x, 320.0);
    EXPECT_LT(y, 180.0);
    EXPECT_GT(y, 179.0);
}

}  // namespace
}  // namespace platform
