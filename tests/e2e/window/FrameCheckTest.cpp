/*
 * Checks the pixel helpers that frames are judged with, on frames of a few pixels built in memory.
 * Solid fills a frame and Paint changes single pixels by top-left position, so the tests know
 * exactly which pixel differs and by how much. They cover probing one pixel, comparing two frames
 * and a round trip through a PNG file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "tests/e2e/driver/FrameCheck.h"

namespace e2e {
namespace {

// A frame as GL reads it back (rows from the bottom up) with one colour, and (x, y) from the top-left
// set to another.
platform::PresentedFrame Solid(int width, int height, Rgb colour) {
    platform::PresentedFrame frame;
    frame.Width = width;
    frame.Height = height;
    for (int i = 0; i < width * height; ++i) {
        frame.Rgba.insert(frame.Rgba.end(), {colour.R, colour.G, colour.B, 255});
    }
    return frame;
}

void Paint(platform::PresentedFrame& frame, int x, int y, Rgb colour, std::uint8_t alpha = 255) {
    // Turns the top-left row into the stored one: in a 4x3 frame, (1, 0) lies in stored row 2, at
    // byte (2 * 4 + 1) * 4 = 36. The position must lie inside the frame, as nothing checks it
    // here.
    const std::size_t at = (static_cast<std::size_t>(frame.Height - 1 - y) * frame.Width + x) * 4;
    frame.Rgba[at] = colour.R;
    frame.Rgba[at + 1] = colour.G;
    frame.Rgba[at + 2] = colour.B;
    frame.Rgba[at + 3] = alpha;
}

TEST(FrameCheck, ProbesCountFromTheTopLeftWithinTheTolerance) {
    platform::PresentedFrame frame = Solid(4, 3, {10, 20, 30});
    Paint(frame, 1, 0, {31, 24, 51});
    EXPECT_EQ(FrameCheck::Probe(frame, 1, 0, {31, 24, 51}, 0), "");
    EXPECT_EQ(FrameCheck::Probe(frame, 1, 2, {10, 20, 30}, 0), "");
    // Red is 2 too high and green 2 too low: the tolerance is inclusive and holds per channel,
    // both ways.
    EXPECT_EQ(FrameCheck::Probe(frame, 1, 0, {33, 22, 51}, 2), "");
    EXPECT_EQ(FrameCheck::Probe(frame, 1, 0, {34, 24, 51}, 2), "(1, 0) is (31, 24, 51), not (34, 24, 51) within 2");
    // A tolerance of 255 accepts any colour, so only the position can fail these two.
    EXPECT_NE(FrameCheck::Probe(frame, 4, 0, {10, 20, 30}, 255).find("outside"), std::string::npos);
    EXPECT_NE(FrameCheck::Probe(platform::PresentedFrame{}, 0, 0, {}, 255).find("outside"), std::string::npos);
}

TEST(FrameCheck, ComparisonFindsTheFirstDifferenceAndIgnoresAlpha) {
    const platform::PresentedFrame a = Solid(5, 4, {1, 2, 3});
    platform::PresentedFrame b = a;
    Paint(b, 0, 0, {1, 2, 3}, 0);
    EXPECT_TRUE(FrameCheck::Compare(a, b).None()) << "a window surface without alpha shows the same frame";

    // Green is off by 7 here and red by 1 at (4, 3), which a tolerance of 1 forgives. In stored
    // order row 3 would come first, so FirstY 2 shows that the search runs from the top.
    Paint(b, 3, 2, {1, 9, 3});
    Paint(b, 4, 3, {2, 2, 3});
    const FrameCheck::Difference exact = FrameCheck::Compare(a, b);
    EXPECT_EQ(exact.Pixels, 2);
    EXPECT_EQ(exact.LargestChannel, 7);
    EXPECT_EQ(exact.FirstX, 3);
    EXPECT_EQ(exact.FirstY, 2);
    EXPECT_EQ(FrameCheck::Compare(a, b, 1).Pixels, 1);
    // Both sizes hold 20 pixels, so equal buffer lengths do not make the frames comparable.
    EXPECT_FALSE(FrameCheck::Compare(a, Solid(4, 5, {1, 2, 3})).SameSize);
    EXPECT_FALSE(FrameCheck::Compare(a, platform::PresentedFrame{}).None());
}

TEST(FrameCheck, PngKeepsTheFrameTheRightWayUp) {
    platform::PresentedFrame frame = Solid(3, 2, {200, 100, 50});
    Paint(frame, 0, 0, {31, 24, 51});
    Paint(frame, 2, 1, {255, 0, 128});
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("stonewake-framecheck-" + std::to_string(::getpid())) / "a.png";
    ASSERT_TRUE(FrameCheck::SavePng(frame, file));
    const platform::PresentedFrame back = FrameCheck::LoadPng(file);
    // Removed before the checks, so that the last one loads a file that is gone.
    std::filesystem::remove_all(file.parent_path());
    EXPECT_TRUE(FrameCheck::Compare(frame, back).None()) << FrameCheck::Compare(frame, back).Describe();
    EXPECT_EQ(FrameCheck::PixelAt(back, 0, 0), (Rgb{31, 24, 51}));
    EXPECT_TRUE(FrameCheck::LoadPng(file).Empty());
}

}  // namespace
}  // namespace e2e
