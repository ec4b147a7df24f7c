#include "tests/e2e/window/FrameProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <functional>

#include "tests/e2e/driver/FrameCheck.h"

namespace e2e {

namespace {

constexpr Rgb Dark{31, 24, 51};
constexpr Rgb White{255, 255, 255};
// Game units to frame pixels.
constexpr int Scale = 4;

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The pixels of the area (frame pixels) for which the test holds, and where they lie.
struct Found {
    std::int64_t count = 0;
    int minX = 1 << 30;
    int maxX = -1;
};

Found Find(const platform::PresentedFrame& frame, Area area, const std::function<bool(Rgb)>& test) {
    Found found;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            const std::optional<Rgb> pixel = FrameCheck::PixelAt(frame, x, y);
            if (pixel && test(*pixel)) {
                ++found.count;
                found.minX = std::min(found.minX, x);
                found.maxX = std::max(found.maxX, x);
            }
        }
    }
    return found;
}

}  // namespace

void ProbeTitleCard(const platform::PresentedFrame& frame) {
    // The "press any" prompt: white text centred on the screen's middle, its top at y 204.
    const Found prompt = Find(frame, {0, 204 * Scale, 1920, 16 * Scale}, [](Rgb pixel) { return pixel == White; });
    ASSERT_GT(prompt.count, 100) << "the title card's prompt is not lit";
    EXPECT_NEAR((prompt.minX + prompt.maxX + 1) / 2.0, 960.0, 2 * Scale) << "the prompt is not centred";
}

void ProbeMainListLight(const platform::PresentedFrame& unlit, const platform::PresentedFrame& lit) {
    // The lit entry sits on a white bar; nothing was lit before.
    const auto white = [](Rgb pixel) { return pixel == White; };
    const Area whole{0, 0, 1920, 1080};
    const std::int64_t before = Find(unlit, whole, white).count;
    const std::int64_t after = Find(lit, whole, white).count;
    EXPECT_GT(after - before, 10000) << "no entry bar lit: " << before << " white pixels before, " << after << " after";
}

void ProbeCover(const platform::PresentedFrame& frame) {
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1919, 0}, std::pair{960, 540}, std::pair{0, 1079},
                               std::pair{1919, 1079}}) {
        EXPECT_EQ(FrameCheck::Probe(frame, x, y, Dark, 0), "") << "the cover";
    }
}

void ProbeHudBars(const platform::PresentedFrame& frame) {
    // The HUD's side bars, 72 units wide at either edge, are solid dark under the HUD's pieces; a
    // dark veil over them leaves them within a step of it.
    const auto dark = [](Rgb pixel) {
        return std::abs(pixel.R - Dark.R) <= 1 && std::abs(pixel.G - Dark.G) <= 1 && std::abs(pixel.B - Dark.B) <= 1;
    };
    for (const Area bar : {Area{0, 0, 72 * Scale, 1080}, Area{408 * Scale, 0, 72 * Scale, 1080}}) {
        const std::int64_t area = static_cast<std::int64_t>(bar.width) * bar.height;
        EXPECT_GT(Find(frame, bar, dark).count * 2, area) << "the HUD bar at x " << bar.x << " is not mostly dark";
    }
}

void ProbeVeilOver(const platform::PresentedFrame& before, const platform::PresentedFrame& after, int x, int y,
                   int width, int height) {
    // Each pixel of the area is the earlier one under the veil: (26, 20, 43) plus 39/255 of it.
    std::int64_t matching = 0;
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            const std::optional<Rgb> under = FrameCheck::PixelAt(before, column, row);
            const std::optional<Rgb> over = FrameCheck::PixelAt(after, column, row);
            if (!under || !over) {
                continue;
            }
            const auto expect = [](int veil, int beneath) { return veil + beneath * (255 - 216) / 255.0; };
            matching += std::abs(over->R - expect(26, under->R)) <= 2 && std::abs(over->G - expect(20, under->G)) <= 2 &&
                        std::abs(over->B - expect(43, under->B)) <= 2;
        }
    }
    EXPECT_GT(matching * 20, static_cast<std::int64_t>(width) * height * 19)
        << "the area at (" << x << ", " << y << ") is not the earlier frame under the dark veil";
}

void ProbeLitFrame(const platform::PresentedFrame& frame) {
    // The highlighted entry of a menu is framed in white.
    const std::int64_t white = Find(frame, {0, 0, 1920, 1080}, [](Rgb pixel) { return pixel == White; }).count;
    EXPECT_GT(white, 2000) << "no lit frame around an entry";
}

void ProbeDarkVeil(const platform::PresentedFrame& frame) {
    // The veil is the dark colour at 0.85 (premultiplied, channels truncated: (26, 20, 43) at alpha
    // 216) over whatever was drawn: every channel lies between the veil's own value and that value
    // plus 39/255 of the brightest colour beneath. Probed along the top and bottom edges of the
    // playfield, between the HUD's bars (dark already) and away from the centred menus, where the
    // room's bright art shows without the veil.
    const auto veiled = [](Rgb pixel) {
        constexpr int Shine = 40;
        return pixel.R >= 26 && pixel.R <= 26 + Shine && pixel.G >= 20 && pixel.G <= 20 + Shine && pixel.B >= 43 &&
               pixel.B <= 43 + Shine;
    };
    constexpr int Left = 72 * Scale;
    constexpr int Width = (408 - 72) * Scale;
    constexpr int Strip = 4 * Scale;
    for (const Area edge : {Area{Left, 0, Width, Strip}, Area{Left, 1080 - Strip, Width, Strip}}) {
        const std::int64_t area = static_cast<std::int64_t>(edge.width) * edge.height;
        EXPECT_GT(Find(frame, edge, veiled).count * 2, area) << "the playfield's edge at y " << edge.y << " is not veiled";
    }
}

}  // namespace e2e
