/*
 * Checks where GameRoot places the 480x270 game image on a screen and which pixels its Draw leaves
 * in the back buffer. The rectangle tests call a static function and need no device. The others
 * bring the root to a known state, let the fakes paint coloured squares in place of real content,
 * draw a frame and read single pixels back. GameRoot's static switches and the DrawCommandList
 * singleton outlive a test, so the fixture resets them on tear-down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/content/BundleStreamOpener.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadSortMode.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/host/FrameTime.h"
#include "framework/resources/SamplerSettings.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/ContentNames.h"
#include "game/core/DrawCommandList.h"
#include "game/core/GameRoot.h"
#include "game/core/TextRenderer.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/UIBundle.h"
#include "tests/support/game/GameRootFixture.h"
#include "tools/writers/AssetWriter.h"
#include "tools/writers/FontFileWriter.h"

namespace game {
namespace {

using fw::IntRect;
using fw::Vec2f;

// The fractional scale is the largest that fits: for 2436x1125 it is 1125 / 270 = 4.1667, which
// gives a width of 2000 and a left bar of (2436 - 2000) / 2 = 218. Integer scaling drops to 4, so
// the image is 1920x1080 at 258 and 22, with the half pixel cut off.
TEST(GameRootScreenRect, WorkedExamples) {
    struct Case {
        IntRect viewport;
        bool integer;
        IntRect expected;
    };
    // Some fractional heights are one less than the exact 16:9 value: 2048 x 9 / 16 is 1152 but
    // 1151 is expected. These rows pin the rounding as well as the layout.
    const std::vector<Case> cases = {
        {{0, 0, 2436, 1125}, false, {218, 0, 2000, 1125}},
        {{0, 0, 2436, 1125}, true, {258, 22, 1920, 1080}},
        {{0, 0, 2048, 1536}, false, {0, 192, 2048, 1151}},
        {{0, 0, 2048, 1536}, true, {64, 228, 1920, 1080}},
        {{0, 0, 1334, 750}, false, {0, 0, 1333, 750}},
        {{0, 0, 1920, 1080}, false, {0, 0, 1920, 1080}},
        {{0, 0, 1920, 1080}, true, {0, 0, 1920, 1080}},
        {{0, 0, 1920, 1200}, false, {0, 60, 1920, 1079}},
        {{0, 0, 1920, 1200}, true, {0, 60, 1920, 1080}},
        // Below one whole image the integer scale would be 0: the fractional rectangle stays.
        {{0, 0, 320, 180}, true, {0, 0, 320, 180}},
        {{0, 0, 400, 180}, true, {40, 0, 320, 180}},
        {{0, 0, 0, 0}, true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewport.Width << "x" << c.viewport.Height << " " << c.integer);
        EXPECT_EQ(GameRoot::ComputeScreenRect(c.viewport, c.integer, Vec2f()), c.expected);
    }
}

TEST(GameRootScreenRect, TheShakeMovesTheImageInGameUnits) {
    // The scale is 1080 / 270 = 4, so a shake of (2, -1.5) moves the image by (8, -6) pixels.
    EXPECT_EQ(GameRoot::ComputeScreenRect({0, 0, 1920, 1080}, true, Vec2f(2.0f, -1.5f)), IntRect(8, -6, 1920, 1080));
    // 300 / 270 = 1.1111112 per unit: 2.5 units move trunc(2.777...) = 2 pixels.
    EXPECT_EQ(GameRoot::ComputeScreenRect({0, 0, 600, 300}, false, Vec2f(2.5f, 0.0f)), IntRect(35, 0, 533, 300));
    // The shake is truncated towards zero before it is added: -0.3 x 4 = -1.2 becomes -1, and 258
    // - 1 = 257. Truncating the sum of 256.8 would give 256.
    EXPECT_EQ(GameRoot::ComputeScreenRect({0, 0, 2436, 1125}, true, Vec2f(-0.3f, 0.0f)), IntRect(257, 22, 1920, 1080));
}

// In composition order: entry 2n is the sprite colour of layer n and entry 2n + 1 its text colour.
// All are opaque and distinct, so a pixel names the topmost pass that covers it.
constexpr fw::PackedColor Colours[6] = {
    fw::PackedColor::FromRgbaBytes(255, 0, 0, 255),   fw::PackedColor::FromRgbaBytes(0, 255, 0, 255),
    fw::PackedColor::FromRgbaBytes(0, 0, 255, 255),   fw::PackedColor::FromRgbaBytes(255, 255, 0, 255),
    fw::PackedColor::FromRgbaBytes(0, 255, 255, 255), fw::PackedColor::FromRgbaBytes(255, 0, 255, 255),
};

// The game object on a back buffer of the test's size, with integer scaling, so that game unit (x, y)
// is back-buffer pixel (ScreenRect.X + x, ScreenRect.Y + y). The fakes' draws paint: each layer's
// sprites a 200x200 square from x = 80 n, its text a 200x200 square from x = 80 n + 40, so that at
// x = 40 k + 20 the topmost of the six passes shows.
class GameRootDrawTest : public testsupport::GameRootFixture {
protected:
    // With integer scaling, 300 / 270 drops to 1, which leaves a 480x270 image with side bars of
    // 60 and bars of 15 above and below. It is virtual so that a derived fixture can choose
    // another shape.
    virtual std::pair<double, double> ScreenSize() const { return {600.0, 300.0}; }
    void SetUpScreen() override {
        platform::Screen::Main().SetBounds(ScreenSize().first, ScreenSize().second);
        // At scale 1 the bounds above are also the back buffer's size in pixels.
        platform::Screen::Main().SetScale(1.0);
    }
    void SetUp() override {
        // The base set-up comes first because the lines below need the root and its device.
        GameRootFixture::SetUp();
        GameRoot::IntegerScaling = true;
        device = root->Device();
        // White throughout, so that a quad drawn from it comes out in exactly its tint colour.
        white = std::make_shared<fw::Texture2DObject>(device->GetRenderDevice(), 16, 16);
        const std::vector<fw::PackedColor> pixels(256, fw::PackedColor::White);
        white->WriteData(std::span<const fw::PackedColor>(pixels));
        fakes->content.textures[{0, 3}] = white;
        fakes->content.solidTexel1 = IntRect(3, 3, 1, 1);
        auto& painters = fakes->trace.painters;
        // The floor painters begin and end the batch themselves, while those for the menu, the
        // loading indicator and the options draw into a batch their caller has already begun.
        // Swapping the two styles would nest or omit a Begin.
        painters["DrawFloor"] = [this](fw::QuadBatch& batch) {
            batch.Begin();
            Layer(batch, 0);
            batch.End();
        };
        painters["DrawMenu"] = [this](fw::QuadBatch& batch) { Layer(batch, 0); };
        painters["DrawLoadingIndicator"] = [this](fw::QuadBatch& batch) { Layer(batch, 0); };
        painters["DrawFloorUi"] = [this](fw::QuadBatch& batch) {
            batch.Begin();
            Layer(batch, 1);
            batch.End();
        };
        painters["DrawOptions"] = [this](fw::QuadBatch& batch) { Layer(batch, 2); };
    }
    void TearDown() override {
        GameRoot::IntegerScaling = false;
        GameRoot::ShowFrameRate = false;
        DrawCommandList::Instance().Clear();
        // The painters capture this fixture, and both the texture map and the member share
        // ownership of the white texture. All are let go before the base class tears down the
        // root.
        fakes->trace.painters.clear();
        fakes->content.textures.clear();
        white.reset();
        GameRootFixture::TearDown();
    }

    // Stands in for one layer's content. The sprite square goes straight into the batch in game
    // units, while the text square is only queued and appears when the root draws the command
    // list. Text coordinates are four times finer: layer 1 starts at 4 x 120 = 480, and 16 texels
    // x 50 = 800 text pixels cover 200 game units.
    void Layer(fw::QuadBatch& batch, int layer) {
        batch.DrawToRectangle(white, IntRect(80 * layer, 0, 200, 200), std::nullopt, Colours[2 * layer]);
        DrawCommandList::Instance().Add(white, IntRect(0, 0, 16, 16), Vec2f(4.0f * (80 * layer + 40), 0.0f),
                                        Colours[2 * layer + 1], 50.0f);
    }

    // Elapsed time is in ticks of 100 ns, so the default is about 1/60 s.
    void Draw(std::int64_t elapsed = 166667) {
        fw::FrameTime time;
        time.Elapsed = elapsed;
        root->Draw(time);
    }
    fw::PackedColor BackBufferAt(std::int32_t x, std::int32_t y) {
        fw::PackedColor pixel;
        device->ReadBackBuffer(IntRect(x, y, 1, 1), std::span(&pixel, 1), 0, 1);
        return pixel;
    }
    fw::PackedColor GameAt(std::int32_t x, std::int32_t y) {
        return BackBufferAt(GameRoot::ScreenRect.X + x, GameRoot::ScreenRect.Y + y);
    }
    // The colour at x = 40 k + 20 of each stripe.
    std::vector<fw::PackedColor> Stripes() {
        // Pass k covers x from 40 k up to 40 k + 200. At 40 k + 20 it has begun and pass k + 1 has
        // not, so if all six are drawn, each sample shows its own pass.
        std::vector<fw::PackedColor> seen;
        for (int k = 0; k < 6; ++k) {
            seen.push_back(GameAt(40 * k + 20, 100));
        }
        return seen;
    }
    // The first given number of stripes in their own colours and the rest in the dark background;
    // 0 means that no pass shows.
    std::vector<fw::PackedColor> Expected(int passes) {
        std::vector<fw::PackedColor> expected;
        for (int k = 0; k < 6; ++k) {
            expected.push_back(k < passes ? Colours[k] : fakes->content.darkColour);
        }
        return expected;
    }
    // Brings the root to a state in which all three layers are drawn. The title card is closed
    // only once the transition is no longer busy, and the pause flags are set only after the
    // screen is clear, because a covered screen hides the layers.
    void PlayInPauseOptions() {
        StartRun();
        ASSERT_TRUE(StepUntil([&] { return !fakes->transition.IsBusy(); }));
        fakes->transition.CloseTitleCard();
        ASSERT_TRUE(StepUntil([&] { return fakes->transition.IsClear(); }));
        fakes->floors.pauseOpen = true;
        fakes->floors.pauseOptionsOpen = true;
    }

    fw::RenderDevice* device = nullptr;
    std::shared_ptr<fw::Texture2DObject> white;
};

TEST_F(GameRootDrawTest, SixPassesCompositeInLayerOrderInsideTheBars) {
    PlayInPauseOptions();
    Draw();
    EXPECT_EQ(GameRoot::ScreenRect, IntRect(60, 15, 480, 270));
    EXPECT_EQ(GameRoot::PresentationWidth(), 600);
    EXPECT_EQ(Stripes(), Expected(6));
    // The last pass spans x 200 to 399, so 400 is the first column that no square reaches.
    EXPECT_EQ(GameAt(400, 100), fakes->content.darkColour) << "layer 0 is cleared to the dark colour";
    EXPECT_EQ(BackBufferAt(30, 150), fakes->content.darkColour) << "the bars";
    EXPECT_EQ(DrawCommandList::Instance().Count(), 0) << "the frame's text is discarded";
    EXPECT_TRUE(fakes->trace.Contains("DrawRunTimer")) << testing::PrintToString(fakes->trace.Calls());
    EXPECT_TRUE(fakes->trace.Contains("DrawTouchControls"));
}

// A target that nothing was drawn into adds no quad to the composition; drawn into again, it shows,
// and the next frame without it has it gone again.
TEST_F(GameRootDrawTest, BlankLayersAreLeftOutOfTheComposition) {
    PlayInPauseOptions();
    const auto spritesOfADraw = [&] {
        // The device's counter keeps running, so the cost of one frame is the difference across a
        // single Draw.
        const std::int64_t before = device->Counters().Sprites;
        Draw();
        return device->Counters().Sprites - before;
    };
    // Three sprite layers and three glyphs, and six composition quads.
    EXPECT_EQ(spritesOfADraw(), 3 + 3 + 6);
    EXPECT_EQ(Stripes(), Expected(6));
    fakes->floors.pauseOptionsOpen = false;
    fakes->floors.pauseOpen = false;
    // The first frame follows one that did fill layer 2, the second follows one that did not; the
    // count and the picture must be the same in both.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        // Layer 2 and its text are gone: two quads fewer in the composition, and layer 1's text
        // square shows where they were.
        EXPECT_EQ(spritesOfADraw(), 2 + 2 + 4);
        // Without layer 2, the text of layer 1 (x 120 to 319) stays on top at the last two
        // samples, 180 and 220.
        EXPECT_EQ(Stripes(), (std::vector<fw::PackedColor>{Colours[0], Colours[1], Colours[2], Colours[3],
                                                            Colours[3], Colours[3]}));
    }
    fakes->floors.pauseOpen = true;
    fakes->floors.pauseOptionsOpen = true;
    EXPECT_EQ(spritesOfADraw(), 3 + 3 + 6);
    EXPECT_EQ(Stripes(), Expected(6));
}

TEST_F(GameRootDrawTest, WhileCoveredOnlyTheTopLayerIsDrawn) {
    PlayInPauseOptions();
    fakes->transition.ShowLoadingOverlay();
    // Forgets the calls made on the way here, so that the loop below judges only the covered
    // frame. It tolerates DrawTouchControls but does not require it.
    fakes->trace.Clear();
    Draw();
    EXPECT_EQ(Stripes(), Expected(0));
    for (const std::string& call : fakes->trace.Calls()) {
        EXPECT_TRUE(call == "DrawTouchControls") << call << " drawn while covered";
    }
}

TEST_F(GameRootDrawTest, TheLoadingIndicatorShowsInPhaseTwoEvenWhenCovered) {
    // The step limit is 5, and reaching phase 2 is asserted because the indicator is expected only
    // there.
    ASSERT_TRUE(StepUntil([&] { return root->Phase() == 2; }, 5));
    fakes->transition.ShowLoadingOverlay();
    ASSERT_TRUE(fakes->transition.IsBusy());
    Draw();
    // Layer 0 alone: its sprites, then its text over them from x = 40 on.
    const fw::PackedColor c0 = Colours[0];
    const fw::PackedColor c1 = Colours[1];
    // The text square starts at x = 40 and ends at 240, so it covers every sample but the first,
    // at 20.
    EXPECT_EQ(Stripes(), (std::vector<fw::PackedColor>{c0, c1, c1, c1, c1, c1}));
    FinishTask();
}

TEST_F(GameRootDrawTest, TheBarsFlashLeftAndRight) {
    PlayInPauseOptions();
    // Full alpha turns the bars pure white; x = 30 lies in the left bar (0 to 59) and x = 570 in
    // the right one (540 to 599).
    fakes->floors.flashAlpha = 1.0f;
    Draw();
    EXPECT_EQ(BackBufferAt(30, 150), fw::PackedColor::White);
    EXPECT_EQ(BackBufferAt(570, 150), fw::PackedColor::White);
    EXPECT_EQ(GameAt(400, 100), fakes->content.darkColour) << "the image itself does not flash";
    // The flash must leave nothing behind: the next frame without it has dark bars again.
    fakes->floors.flashAlpha = 0.0f;
    Draw();
    EXPECT_EQ(BackBufferAt(30, 150), fakes->content.darkColour);
}

// Runs a whole host frame rather than calling Draw directly, then checks what the platform backend
// received. At the title only layer 0 is painted, so its two colours and the background are all
// there is to find.
TEST_F(GameRootDrawTest, TheFrameShowsThroughThePresentedFrame) {
    BootToTitle();
    // Waits out the transition, since a covered frame would show none of the menu.
    ASSERT_TRUE(StepUntil([&] { return fakes->transition.IsClear() && !fakes->transition.IsBusy(); }));
    StepFrame();
    const platform::PresentedFrame frame = backend->LastFrame();
    ASSERT_EQ(frame.Width, 600);
    // Presented pixels are 32-bit values with red in the highest byte and alpha in the lowest.
    const auto packed = [](fw::PackedColor c) {
        return (std::uint32_t{c.R()} << 24) | (std::uint32_t{c.G()} << 16) | (std::uint32_t{c.B()} << 8) | c.A();
    };
    EXPECT_EQ(frame.PixelAt(60 + 20, 15 + 100), packed(Colours[0]));
    EXPECT_EQ(frame.PixelAt(60 + 60, 15 + 100), packed(Colours[1]));
    EXPECT_EQ(frame.PixelAt(60 + 300, 15 + 100), packed(fakes->content.darkColour));
    EXPECT_EQ(frame.PixelAt(30, 100), packed(fakes->content.darkColour));
}

class GameRootDrawTallTest : public GameRootDrawTest {
protected:
    // At 480x320 the image fills the width at scale 1, which leaves (320 - 270) / 2 = 25 pixels
    // above and below.
    std::pair<double, double> ScreenSize() const override { return {480.0, 320.0}; }
};

TEST_F(GameRootDrawTallTest, TheBarsFlashAboveAndBelow) {
    PlayInPauseOptions();
    fakes->floors.flashAlpha = 0.5f;
    Draw();
    EXPECT_EQ(GameRoot::ScreenRect, IntRect(0, 25, 480, 270));
    const fw::PackedColor dark = fakes->content.darkColour;
    // Half-transparent white over the dark background.
    for (const auto& [x, y] : {std::pair{100, 10}, std::pair{100, 310}}) {
        const fw::PackedColor bar = BackBufferAt(x, y);
        // Half of 255 is about 127, to which half of the background is added; the tolerance of 2
        // allows for rounding in the blend.
        EXPECT_NEAR(bar.R(), 127 + dark.R() / 2, 2);
        EXPECT_NEAR(bar.B(), 127 + dark.B() / 2, 2);
    }
    EXPECT_EQ(BackBufferAt(5, 100), Colours[0]) << "no bars at the sides";
}

// The frame-rate number, in a font whose digit d is a 64x64 block of red 40 + 20 d.
class GameRootFrameRateTest : public GameRootDrawTest {
protected:
    void SetUp() override {
        GameRootDrawTest::SetUp();
        // One page of ten 64x64 blocks side by side. The red of digit d is 40 + 20 d, at most 220
        // for 9, so it fits a byte and identifies the digit when read back.
        std::vector<std::uint8_t> pixels(640 * 64 * 4);
        for (std::size_t i = 0; i < 640 * 64; ++i) {
            const std::size_t digit = (i % 640) / 64;
            pixels[4 * i] = static_cast<std::uint8_t>(40 + 20 * digit);
            pixels[4 * i + 3] = 255;
        }
        // The page has to be on disk under the bundle root before the font is parsed with the
        // root's content. Its path is built from "Digits", the same name the renderer is given
        // below.
        const std::filesystem::path page = std::filesystem::path(fw::BundleStreamOpener::RootPath()) /
                                           ContentNames::ContentRoot /
                                           (ContentNames::FontPageName("Digits", 0) + ".asset");
        std::filesystem::create_directories(page.parent_path());
        const std::vector<std::uint8_t> asset = testsupport::AssetWriter::BuildTexture2DAsset(0, 640, 64, {pixels}, {});
        std::ofstream(page, std::ios::binary)
            .write(reinterpret_cast<const char*>(asset.data()), static_cast<std::streamsize>(asset.size()));
        testsupport::FontFileWriter::Common common;
        common.lineHeight = 64;
        std::vector<testsupport::FontFileWriter::Char> chars;
        for (std::uint16_t d = 0; d < 10; ++d) {
            // Each character takes its own 64x64 block and advances by 64. That is 16 game units,
            // so the first two digits have their centres at x = 8 and x = 24.
            chars.push_back(
                {static_cast<std::uint32_t>('0' + d), static_cast<std::uint16_t>(64 * d), 0, 64, 64, 0, 0, 64, 0, 15});
        }
        const std::vector<std::uint8_t> bytes =
            testsupport::FontFileWriter().AddCommon(common).AddPages({"p"}).AddChars(chars).Bytes();
        auto font = std::make_shared<TextRenderer>("Digits");
        fw::BinaryReader reader(bytes);
        font->Parse(reader, &root->Content());
        fakes->content.font = font;
        GameRoot::ShowFrameRate = true;
    }
    // Red of the first digit, 8 game units in.
    std::uint8_t FirstDigitRed() { return GameAt(8, 8).R(); }
};

TEST_F(GameRootFrameRateTest, TheNumberShowsTwiceTheDrawsOfEachHalfSecond) {
    PlayInPauseOptions();
    // Without the painters no squares cover the corner where the number is read.
    fakes->trace.painters.clear();
    Draw(200'000);
    EXPECT_EQ(FirstDigitRed(), 40) << "0 before the first half-second";
    EXPECT_EQ(GameAt(24, 8), fakes->content.darkColour) << "one digit";
    // With the draw above this makes 24 draws, or 0.48 s, just short of the half-second, so the
    // rate is still 0.
    for (int i = 0; i < 23; ++i) {
        Draw(200'000);
    }
    EXPECT_EQ(root->DrawRate(), 0);
    Draw(200'000);
    // The 25th draw completes the half-second, and 25 x 2 = 50 draws per second.
    EXPECT_EQ(root->DrawRate(), 50) << "25 draws of 0.02 s";
    Draw(200'000);
    // Digit 5 has red 40 + 20 x 5 = 140.
    EXPECT_EQ(FirstDigitRed(), 40 + 20 * 5);
    EXPECT_EQ(GameAt(24, 8).R(), 40) << "the second digit, 0";
}

}  // namespace
}  // namespace game
