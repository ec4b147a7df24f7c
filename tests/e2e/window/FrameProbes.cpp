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
// The frame of an unlit entry of the title's main list.
constexpr Rgb EntryFrame{241, 83, 53};
// The face of a controller glyph in a prompt.
constexpr Rgb PadGlyph{85, 30, 50};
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

bool Near(Rgb pixel, Rgb colour, int tolerance) {
    return std::abs(pixel.R - colour.R) <= tolerance && std::abs(pixel.G - colour.G) <= tolerance &&
           std::abs(pixel.B - colour.B) <= tolerance;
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
    const auto dark = [](Rgb pixel) { return Near(pixel, Dark, 1); };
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

void ProbeMainList(const platform::PresentedFrame& frame, InputPath path) {
    // The entries' frames in their own colour in the lower half of the screen: at twice the size and
    // right-aligned (units 300-480) in pointer play, keyboard and mouse included; on the left (units
    // 0-120) with the pad, which finds "play" lit on a white bar.
    const auto entry = [](Rgb pixel) { return Near(pixel, EntryFrame, 2); };
    const auto white = [](Rgb pixel) { return pixel == White; };
    const Area left{0, 150 * Scale, 120 * Scale, 120 * Scale};
    const Area right{300 * Scale, 150 * Scale, 180 * Scale, 120 * Scale};
    const bool pad = path == InputPath::Pad;
    const Area entries = pad ? left : right;
    const Area empty = pad ? right : left;
    EXPECT_GT(Find(frame, entries, entry).count, pad ? 2000 : 10000) << "the entries are not where " << path
                                                                      << " has them";
    EXPECT_EQ(Find(frame, empty, entry).count, 0) << "entries drawn on the wrong side for " << path;
    const std::int64_t lit = Find(frame, entries, white).count;
    if (pad) {
        EXPECT_GT(lit, 2000) << "play is not lit for the pad";
    } else {
        EXPECT_EQ(lit, 0) << "an entry is lit before " << path << " chose one";
    }
}

void ProbeFloorControls(const platform::PresentedFrame& frame, InputPath path) {
    // The on-screen controls' button near the top-left corner of the playfield (units 40-110 by
    // 0-60, dark otherwise): drawn while no controller is the device in use.
    const auto drawn = [](Rgb pixel) { return pixel != Dark; };
    const std::int64_t count = Find(frame, {40 * Scale, 0, 70 * Scale, 60 * Scale}, drawn).count;
    if (path == InputPath::Pad) {
        EXPECT_EQ(count, 0) << "on-screen controls drawn while the pad is in use";
    } else {
        EXPECT_GT(count, 10000) << "no on-screen controls for " << path;
    }
}

void ProbeHudLayout(const platform::PresentedFrame& frame, InputPath path) {
    // The two currency counters in the right bar: beside the minimap (units y 86-94) in the layout
    // of pointer play, at the bottom (y 235-243) in the controller's.
    const auto marked = [](Rgb pixel) { return pixel != Dark; };
    const std::int64_t high = Find(frame, {420 * Scale, 86 * Scale, 46 * Scale, 8 * Scale}, marked).count;
    const std::int64_t low = Find(frame, {420 * Scale, 235 * Scale, 46 * Scale, 8 * Scale}, marked).count;
    // The map's prompt below it leads with the controller's glyph (its dark face) for the pad only.
    const std::int64_t glyph =
        Find(frame, {285 * Scale, 237 * Scale, 50 * Scale, 15 * Scale}, [](Rgb pixel) { return pixel == PadGlyph; })
            .count;
    if (path == InputPath::Pad) {
        EXPECT_GT(glyph, 500) << "the map's prompt shows no controller glyph";
    } else {
        EXPECT_EQ(glyph, 0) << "a controller glyph shows for " << path;
    }
    if (path == InputPath::Pad) {
        EXPECT_TRUE(high == 0 && low > 0) << "not the controller's HUD layout: " << high << " marked pixels beside "
                                          << "the minimap, " << low << " at the bottom";
    } else {
        EXPECT_TRUE(high > 0 && low == 0) << "not the pointer's HUD layout for " << path << ": " << high
                                          << " marked pixels beside the minimap, " << low << " at the bottom";
    }
}

}  // namespace e2e
