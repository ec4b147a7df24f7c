/*
 * Draws through QuadBatch into an offscreen framebuffer and compares single pixels and the
 * device's counters with the expected result. A test calls Make first, which builds the
 * framebuffer, device and batch together, then queues quads between Begin and End and reads the
 * picture with Probe. The counters run on from batch to batch within a test, so later expectations
 * include the earlier draws. The cases cover orientation, splitting into draw calls, sorting,
 * default states, failed flushes and text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/GlyphFont.h"
#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadBatchEffect.h"
#include "framework/graphics/QuadSortMode.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/BlendSettings.h"
#include "framework/resources/RasterizerSettings.h"
#include "framework/resources/SamplerSettings.h"
#include "framework/resources/SamplerSlotSet.h"
#include "framework/resources/Texture2DObject.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/OffscreenFramebuffer.h"

using namespace fw;

namespace {

// Red sits in the lowest byte and alpha in the highest, so 0xFF0000FF is opaque red and 0xFFFF0000
// opaque blue.
constexpr std::uint32_t Red = 0xFF0000FFu;
constexpr std::uint32_t Green = 0xFF00FF00u;
constexpr std::uint32_t Blue = 0xFFFF0000u;
constexpr std::uint32_t White = 0xFFFFFFFFu;
constexpr std::uint32_t Black = 0xFF000000u;
// A tint with all channels full leaves the texel colours as they are, so probes can compare with
// the texture's own colour.
const PackedColor Tint(0xFFFFFFFFu);

class QuadBatchOnGl : public testsupport::GlTest {
protected:
    // Not part of SetUp because the tests need different sizes. Until it has run, device_ and
    // batch_ are null.
    void Make(std::int32_t width, std::int32_t height) {
        auto settings = std::make_shared<BackBufferSettings>();
        settings->SetWidth(width);
        settings->SetHeight(height);
        framebuffer_ = std::make_unique<testsupport::OffscreenFramebuffer>(width, height);
        device_ = RenderDevice::Create(DisplayAdapter::GetDefault(), 0, false, settings);
        // The offscreen framebuffer stands in for the window's: binding a null target leads back
        // to it, and Probe reads from it.
        device_->DefaultFramebuffer = framebuffer_->Name();
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_->Name());
        device_->SetViewport(ViewportValue(0, 0, width, height, 0.0f, 1.0f));
        batch_ = std::make_shared<QuadBatch>(device_, 1024);
    }
    // The batch goes first, then the device is disposed while the fixture's GL context is still
    // there; the base TearDown comes last. The null check covers a test that stopped before Make
    // had created the device.
    void TearDown() override {
        batch_.reset();
        if (device_) {
            device_->Dispose();
        }
        device_.reset();
        framebuffer_.reset();
        GlTest::TearDown();
    }

    std::shared_ptr<Texture2DObject> Solid(std::uint32_t colour, std::int32_t size = 2) {
        auto texture = std::make_shared<Texture2DObject>(device_, size, size);
        const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size * size), colour);
        texture->WriteData(std::span<const std::uint32_t>(pixels));
        return texture;
    }
    // Quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
    std::shared_ptr<Texture2DObject> Quadrants() {
        auto texture = std::make_shared<Texture2DObject>(device_, 4, 4);
        std::vector<std::uint32_t> pixels(16);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                pixels[static_cast<std::size_t>(y * 4 + x)] = y < 2 ? (x < 2 ? Red : Green) : (x < 2 ? Blue : White);
            }
        }
        texture->WriteData(std::span<const std::uint32_t>(pixels));
        return texture;
    }
    // Reads a 1x1 rectangle. y counts from the top, the same way as the positions given to the
    // draw calls.
    std::uint32_t Probe(std::int32_t x, std::int32_t y) {
        std::uint32_t pixel = 0;
        device_->ReadBackBuffer(IntRect{x, y, 1, 1}, std::span(&pixel, 1), 0, 1);
        return pixel;
    }

    std::unique_ptr<testsupport::OffscreenFramebuffer> framebuffer_;
    std::shared_ptr<RenderDevice> device_;
    std::shared_ptr<QuadBatch> batch_;
};

TEST_F(QuadBatchOnGl, AFrameOfThreeLayersCompositesWithoutAVerticalFlip) {
    Make(960, 540);
    const auto quadrants = Quadrants();
    const auto red = Solid(Red);
    const auto blue = Solid(Blue);
    std::vector<std::shared_ptr<OffscreenTarget2D>> layers;
    for (int i = 0; i < 3; ++i) {
        layers.push_back(std::make_shared<OffscreenTarget2D>(device_, 480, 270));
    }
    // Nearest sampling keeps the enlarged texels hard-edged. Linear sampling would mix neighbours
    // and blur the exact colours the probes expect near edges.
    const auto nearest = SamplerSettings::PresetNearestEdge();
    const auto draw = [&](const std::shared_ptr<OffscreenTarget2D>& layer, auto&& body) {
        device_->BindTarget(layer);
        // Cleared to transparent, not black: the layers are stacked later, and an opaque
        // background would hide the layers below.
        device_->Clear(PackedColor(0));
        batch_->Begin(0, nullptr, nearest);
        body();
        batch_->End();
    };
    // Layer coordinates double on the way to the screen, so this 40x40 quad ends as 80x80 with
    // quadrants of 40 pixels.
    draw(layers[0], [&] { batch_->DrawToRectangleWhole(quadrants, IntRect{0, 0, 40, 40}, Tint); });
    draw(layers[1], [&] { batch_->DrawAtPositionWhole(red, Vec2f(100, 50), Tint); });
    draw(layers[2], [&] {
        // Ends at x 800 to 839 and y 400 to 459, around the probe at (810, 410).
        batch_->DrawToRectangle(blue, IntRect{400, 200, 20, 30}, std::nullopt, Tint);
        // The 4x4 texture scaled by 10 covers 40x40 at (300, 100), which becomes 80x80 at (600,
        // 200). The mirroring swaps the rows, so y 210 shows blue and y 270 red.
        batch_->DrawAtPosition(quadrants, Vec2f(300, 100), std::nullopt, Tint, 0.0f, Vec2f(0, 0), Vec2f(10, 10),
                               QuadFlip::MirrorY, 0.0f);
    });

    // The picture passes through a second target before it reaches the back buffer, so the
    // orientation is tested for targets used as textures more than once.
    const auto big = std::make_shared<OffscreenTarget2D>(device_, 960, 540);
    device_->BindTarget(big);
    device_->Clear(PackedColor(Black));
    batch_->Begin(0, nullptr, nearest);
    for (const auto& layer : layers) {
        batch_->DrawToRectangleWhole(layer, IntRect{0, 0, 960, 540}, Tint);
    }
    batch_->End();
    device_->BindTarget(nullptr);
    device_->Clear(PackedColor(Black));
    batch_->Begin(0, nullptr, nearest);
    batch_->DrawToRectangleWhole(big, IntRect{0, 0, 960, 540}, Tint);
    batch_->End();

    EXPECT_EQ(Probe(10, 10), Red);      // layer 0, top-left quadrant at the top
    EXPECT_EQ(Probe(70, 10), Green);
    EXPECT_EQ(Probe(10, 70), Blue);
    EXPECT_EQ(Probe(70, 70), White);
    EXPECT_EQ(Probe(203, 103), Red);    // layer 1: 2x2 texels at (100, 50), doubled
    // The doubled block covers x 200 to 203 and y 100 to 103: the probe before takes its last
    // pixel, this one the row just above it.
    EXPECT_EQ(Probe(200, 99), Black);
    EXPECT_EQ(Probe(810, 410), Blue);   // layer 2
    EXPECT_EQ(Probe(610, 210), Blue);   // mirrored vertically: blue on top
    EXPECT_EQ(Probe(610, 270), Red);
    EXPECT_EQ(Probe(950, 530), Black);
}

TEST_F(QuadBatchOnGl, DrawsSplitPerTextureRunAndAtTheQuadLimit) {
    Make(64, 64);
    const auto a = Solid(Red);
    const auto b = Solid(Green);
    batch_->Begin();
    batch_->DrawAtPositionWhole(a, Vec2f(0, 0), Tint);
    batch_->DrawAtPositionWhole(a, Vec2f(2, 0), Tint);
    batch_->DrawAtPositionWhole(b, Vec2f(4, 0), Tint);
    batch_->DrawAtPositionWhole(a, Vec2f(6, 0), Tint);
    batch_->End();
    // The runs are a a, b, a. The default mode keeps the queue order, so coming back to the first
    // texture costs a third draw.
    EXPECT_EQ(device_->Counters().Draws, 3);
    EXPECT_EQ(device_->Counters().Sprites, 4);

    batch_->Begin();
    // One texture throughout, so only the limit of quads per draw can split this: the 6000 quads
    // take two draws, and the count goes from 3 to 5.
    for (int i = 0; i < 6000; ++i) {
        batch_->DrawAtPositionWhole(a, Vec2f(0, 0), Tint);
    }
    batch_->End();
    EXPECT_EQ(device_->Counters().Draws, 5);
    // Two triangles a quad: 8 from the first batch's four quads and 12000 from these.
    EXPECT_EQ(device_->Counters().Primitives, 8 + 12000);
    // The queue grows by half from 1024 through 1536, 2304, 3456 and 5184. The next step, 7776,
    // comes out as 7808, the next multiple of 64, and holds all 6000.
    EXPECT_EQ(batch_->GetBatcher().Capacity(), 7808);
}

TEST_F(QuadBatchOnGl, SortModesOrderOverlappingQuads) {
    Make(16, 16);
    const auto red = Solid(Red);
    const auto green = Solid(Green);
    struct Case {
        std::int32_t mode;
        std::uint32_t top;
    };
    // Red is queued first at depth 0.9, green second at depth 0.1; the last drawn shows.
    for (const Case c : {Case{0, Green}, Case{4, Red}, Case{3, Green}, Case{5, Green}, Case{-1, Green}}) {
        // Cleared for each mode, so that a quad left from the mode before can't satisfy the probe.
        device_->Clear(PackedColor(Black));
        batch_->Begin(c.mode);
        batch_->DrawAtPosition(red, Vec2f(0, 0), std::nullopt, Tint, 0.0f, Vec2f(0, 0), Vec2f(8, 8), 0, 0.9f);
        batch_->DrawAtPosition(green, Vec2f(0, 0), std::nullopt, Tint, 0.0f, Vec2f(0, 0), Vec2f(8, 8), 0, 0.1f);
        batch_->End();
        // Red was queued first, so it can only be on top if the batch moved it behind green. Mode
        // 4 does so by drawing the greater depth, 0.9, last.
        EXPECT_EQ(Probe(4, 4), c.top) << c.mode;
    }
    // Grouping by texture draws the older texture first.
    device_->Clear(PackedColor(Black));
    batch_->Begin(QuadSortMode::GroupByTexture);
    // Green is queued first but was created after red. In queue order red would end on top, so a
    // green pixel shows that the quads were regrouped.
    batch_->DrawToRectangleWhole(green, IntRect{0, 0, 16, 16}, Tint);
    batch_->DrawToRectangleWhole(red, IntRect{0, 0, 16, 16}, Tint);
    batch_->End();
    EXPECT_EQ(Probe(4, 4), Green);
}

TEST_F(QuadBatchOnGl, DrawAtOnceDrawsBeforeEachCallReturns) {
    Make(16, 16);
    const auto red = Solid(Red);
    batch_->Begin(QuadSortMode::DrawAtOnce);
    batch_->DrawAtPositionWhole(red, Vec2f(0, 0), Tint);
    // Read before End, so the draw must have happened inside the call. Two quads of one texture
    // make two draws here, where a queued batch would join them.
    EXPECT_EQ(device_->Counters().Draws, 1);
    batch_->DrawAtPositionWhole(red, Vec2f(4, 0), Tint);
    EXPECT_EQ(device_->Counters().Draws, 2);
    batch_->End();
    EXPECT_EQ(device_->Counters().Draws, 2);
}

TEST_F(QuadBatchOnGl, StatesDefaultAndMisuseIsRefused) {
    Make(16, 16);
    const auto red = Solid(Red);
    // No batch is open either, but the null texture is reported first.
    EXPECT_THROW(batch_->DrawAtPositionWhole(nullptr, Vec2f(0, 0), Tint), ArgumentNullError);
    EXPECT_THROW(batch_->DrawAtPositionWhole(red, Vec2f(0, 0), Tint), InvalidOperationError);
    EXPECT_THROW(batch_->End(), InvalidOperationError);
    batch_->Begin();
    EXPECT_THROW(batch_->Begin(), InvalidOperationError);
    // The refused second Begin must leave the first batch open, or the End below would throw.
    EXPECT_TRUE(batch_->IsBegun());
    batch_->End();
    // Begin was given no states and nothing was queued, yet after End the device holds the
    // defaults while the draw count stays at zero.
    EXPECT_EQ(device_->GetBlendState(), BlendSettings::PresetPremultiplied());
    EXPECT_EQ(device_->GetRasterizerState(), RasterizerSettings::PresetCullCcw());
    EXPECT_EQ(device_->GetSamplers().Get(0), SamplerSettings::PresetLinearEdge());
    EXPECT_EQ(device_->Counters().Draws, 0);
}

TEST_F(QuadBatchOnGl, AFailedFlushEmptiesTheQueue) {
    Make(16, 16);
    const auto red = Solid(Red);
    // A clone, so that taking away its technique leaves the batch's own effect usable for the
    // plain Begin further down.
    auto effect = std::static_pointer_cast<ShaderEffect>(batch_->GetSpriteEffect()->Clone());
    effect->SelectTechnique(nullptr);
    batch_->Begin(0, nullptr, nullptr, nullptr, nullptr, effect);
    batch_->DrawAtPositionWhole(red, Vec2f(0, 0), Tint);
    // The flush fails for want of a technique, but the batch still counts as ended and its quad is
    // dropped. Otherwise the next batch would draw it.
    EXPECT_THROW(batch_->End(), InvalidOperationError);
    EXPECT_FALSE(batch_->IsBegun());
    EXPECT_EQ(batch_->GetBatcher().Count(), 0);
    batch_->Begin();
    batch_->End();
    EXPECT_EQ(device_->Counters().Draws, 0);

    effect->Dispose();
    // Begin accepts the disposed effect; the error only comes out at End.
    batch_->Begin(0, nullptr, nullptr, nullptr, nullptr, effect);
    batch_->DrawAtPositionWhole(red, Vec2f(0, 0), Tint);
    EXPECT_THROW(batch_->End(), ObjectDisposedError);
    EXPECT_EQ(batch_->GetBatcher().Count(), 1);  // refused before anything: still queued
}

TEST_F(QuadBatchOnGl, TextLinesAndMissingCharacters) {
    Make(32, 32);
    const auto sheet = Solid(White, 8);
    const std::vector<IntRect> bounds{IntRect{0, 0, 2, 2}, IntRect{2, 0, 2, 2}};
    const std::vector<IntRect> croppings{IntRect{0, 0, 2, 2}, IntRect{0, 0, 2, 2}};
    const std::vector<char16_t> characters{u'A', u'B'};
    const std::vector<Vec3f> kerning{Vec3f(-1, 2, 0), Vec3f(0, 2, 0)};
    // The 10 is the line spacing, which puts B at y = 4 + 10 = 14.
    const GlyphFont font(sheet, bounds, croppings, characters, 10, 0.0f, kerning, std::nullopt);
    device_->Clear(PackedColor(Black));
    batch_->Begin();
    batch_->DrawText(&font, "A\r\nB", Vec2f(4, 4), Tint);
    batch_->End();
    EXPECT_EQ(Probe(4, 4), White);    // A starts at 0 despite its negative bearing
    EXPECT_EQ(Probe(4, 14), White);   // B one line lower, at the line's start
    EXPECT_EQ(Probe(7, 4), Black);
    // The carriage return and the line feed move the pen but queue no quads.
    EXPECT_EQ(device_->Counters().Sprites, 2);

    batch_->Begin();
    try {
        batch_->DrawText(&font, "AZ", Vec2f(0, 0), Tint);
        ADD_FAILURE() << "a character the font lacks was drawn";
    } catch (const ArgumentError& error) {
        EXPECT_NE(std::string(error.what()).find("\"AZ\" holds character U+005A"), std::string::npos)
            << error.what();
    }
    // Characters are queued as the text is walked: A is already in the queue when Z is refused,
    // and it stays there for End.
    EXPECT_EQ(batch_->GetBatcher().Count(), 1);
    EXPECT_THROW(batch_->DrawText(nullptr, "A", Vec2f(0, 0), Tint), ArgumentNullError);
    batch_->End();
}

// Many quads in sixteen cells, each cell stacking quads of many textures at keys with ties (also
// 0 against -0): in every sorting mode each cell shows the quad that a stable sort by key draws
// last. The textures alternate from quad to quad and only the batch holds them by the flush.
TEST_F(QuadBatchOnGl, SortingModesDrawInStableKeyOrderWithManyTextures) {
    Make(16, 16);
    constexpr int Textures = 70;
    // Twenty quads for each of the 16 cells; with 70 textures, each one serves four or five quads.
    constexpr int Quads = 320;
    const float depths[] = {0.5f, 0.25f, 0.0f, 0.75f, -0.0f};
    for (const std::int32_t mode : {QuadSortMode::DepthAscending, QuadSortMode::DepthDescending, QuadSortMode::GroupByTexture}) {
        std::vector<std::shared_ptr<Texture2DObject>> textures;
        std::vector<std::uint32_t> colours;
        std::vector<float> textureKeys;
        for (int i = 0; i < Textures; ++i) {
            // i * 3 reaches at most 207, so no channel overflows into the next and each texture
            // gets its own colour.
            colours.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 3) | static_cast<std::uint32_t>(255 - i * 3) << 8 |
                              static_cast<std::uint32_t>((i * 7) % 256) << 16);
            textures.push_back(Solid(colours.back()));
            // Keys and colours are kept apart from the textures because these are released before
            // the flush.
            textureKeys.push_back(static_cast<float>(textures.back()->GetSortKey()));
        }
        device_->Clear(PackedColor(Black));
        batch_->Begin(mode);
        std::vector<float> keys;
        for (int q = 0; q < Quads; ++q) {
            const int cell = q % 16;
            // Within a cell q advances by 16, which moves the index by 112 % 5 = 2, so each cell
            // meets all five depths four times.
            const float depth = depths[(q * 7) % 5];
            batch_->DrawAtPosition(textures[static_cast<std::size_t>(q % Textures)],
                                   Vec2f(static_cast<float>(cell % 4 * 4), static_cast<float>(cell / 4 * 4)), std::nullopt, Tint,
                                   0.0f, Vec2f(0, 0), Vec2f(2, 2), 0, depth);
            // Negating the depth for the descending mode lets one ascending comparison below serve
            // all three modes.
            keys.push_back(mode == QuadSortMode::GroupByTexture ? textureKeys[static_cast<std::size_t>(q % Textures)]
                                                                : (mode == QuadSortMode::DepthAscending ? depth : -depth));
        }
        textures.clear();
        batch_->End();
        for (int cell = 0; cell < 16; ++cell) {
            int last = cell;
            for (int q = cell; q < Quads; q += 16) {
                // Not less means greater or equal, so a tie goes to the later quad, as in a stable
                // sort. In cell 0 with ascending depth, 0.75 occurs at q = 64, 144, 224 and 304;
                // 304 wins, which is texture 304 % 70 = 24. Descending, 0 and -0 tie and q = 272
                // wins.
                if (!(keys[static_cast<std::size_t>(q)] < keys[static_cast<std::size_t>(last)])) {
                    last = q;
                }
            }
            // Each quad is 2x2 texels scaled to a 4x4 cell; the added 1 keeps the probe off the
            // cell's edge.
            EXPECT_EQ(Probe(cell % 4 * 4 + 1, cell / 4 * 4 + 1), colours[static_cast<std::size_t>(last % Textures)])
                << "mode " << mode << ", cell " << cell;
        }
    }
}

}  // namespace
