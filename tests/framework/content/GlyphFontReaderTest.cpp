/*
 * Builds tiny font assets in memory, loads them through the content manager and checks the font's
 * tables as well as the pixels it draws. Source supplies a valid font description, which the tests
 * alter before the asset is built. The fixture points the device at an offscreen framebuffer, so
 * Draw can render a string there and read single pixels back. Solid glyph colours make one pixel
 * enough to tell which glyph was drawn.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/GlyphFontReader.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/BackBufferSettings.h"
#include "framework/graphics/GlyphFont.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/resources/DisplayAdapter.h"
#include "framework/resources/SamplerSettings.h"
#include "framework/resources/Texture2DObject.h"
#include "framework/resources/ViewportValue.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tests/support/OffscreenFramebuffer.h"
#include "tools/writers/ResourceAssetWriters.h"

namespace fw {
namespace {

using Bytes = std::vector<std::uint8_t>;
using FontPtr = std::shared_ptr<GlyphFont>;
using testsupport::AssetWriter;
using testsupport::ResourceAssetWriters;

// Red sits in the lowest byte and alpha in the highest, so 0xFF0000FF is opaque red.
constexpr std::uint32_t Red = 0xFF0000FFu;
constexpr std::uint32_t Green = 0xFF00FF00u;
constexpr std::uint32_t Blue = 0xFFFF0000u;
constexpr std::uint32_t Black = 0xFF000000u;
constexpr std::int32_t kSize = 32;

// Splits the colours low byte first by shifting, so Red becomes FF 00 00 FF whatever the byte
// order of the host.
Bytes Pixels(const std::vector<std::uint32_t>& colours) {
    Bytes bytes;
    for (const std::uint32_t c : colours) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(c >> shift));
        }
    }
    return bytes;
}

// A 6x2 sheet of three 2x2 glyphs: 'A' red, 'B' green, '?' blue; each advances 2 pixels.
ResourceAssetWriters::GlyphFontSource Source(std::optional<char16_t> defaultCharacter) {
    ResourceAssetWriters::GlyphFontSource font;
    font.width = 6;
    font.height = 2;
    const std::vector<std::uint32_t> row{Red, Red, Green, Green, Blue, Blue};
    std::vector<std::uint32_t> sheet(row);
    // Both rows of the sheet are the same, so a glyph has one colour over its full height.
    sheet.insert(sheet.end(), row.begin(), row.end());
    font.levels = {Pixels(sheet)};
    // The tables run in parallel and follow ascending character codes. '?' therefore has index 0,
    // although its pixels are the last in the sheet, at x = 4.
    font.characters = {u'?', u'A', u'B'};
    font.bounds = {IntRect{4, 0, 2, 2}, IntRect{0, 0, 2, 2}, IntRect{2, 0, 2, 2}};
    font.croppings = {IntRect{0, 0, 2, 2}, IntRect{0, 0, 2, 2}, IntRect{0, 0, 2, 2}};
    font.kerning = {Vec3f(0, 2, 0), Vec3f(0, 2, 0), Vec3f(0, 2, 0)};
    font.lineSpacing = 3;
    font.spacing = 0.0f;
    font.defaultCharacter = defaultCharacter;
    return font;
}

class GlyphFontReaders : public testsupport::ContentDeviceFixture {
protected:
    // The framebuffer is made first because its name is then handed to the device.
    std::shared_ptr<RenderDevice> MakeDevice() override {
        auto settings = std::make_shared<BackBufferSettings>();
        settings->SetWidth(kSize);
        settings->SetHeight(kSize);
        framebuffer_ = std::make_unique<testsupport::OffscreenFramebuffer>(kSize, kSize);
        auto device = RenderDevice::Create(DisplayAdapter::GetDefault(), 0, false, settings);
        // With this name as the default framebuffer, ReadBackBuffer in Probe sees what Draw has
        // rendered.
        device->DefaultFramebuffer = framebuffer_->Name();
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_->Name());
        device->SetViewport(ViewportValue(0, 0, kSize, kSize, 0.0f, 1.0f));
        return device;
    }
    // Frees the framebuffer in the fixture's release hook instead of leaving it to the member's
    // destructor, which runs later.
    void ReleaseGlObjects() override { framebuffer_.reset(); }

    // Draws the text at (4, 4) on black and answers the colours of the pixels at x = 4, 6, 8 of row 4.
    std::array<std::uint32_t, 3> Draw(const GlyphFont& font, const std::string& text) {
        // Glyph n covers x = 4 + 2n and the pixel after it, so the three probes hit the left
        // column of three neighbouring glyphs. Nearest sampling keeps adjacent sheet colours from
        // blending, and the white tint leaves them unchanged.
        QuadBatch batch(device_, 64);
        device_->Clear(PackedColor(Black));
        batch.Begin(0, nullptr, SamplerSettings::PresetNearestEdge());
        batch.DrawText(&font, text, Vec2f(4, 4), PackedColor(0xFFFFFFFFu));
        batch.End();
        return {Probe(4, 4), Probe(6, 4), Probe(8, 4)};
    }
    std::uint32_t Probe(std::int32_t x, std::int32_t y) {
        std::uint32_t pixel = 0;
        device_->ReadBackBuffer(IntRect{x, y, 1, 1}, std::span(&pixel, 1), 0, 1);
        return pixel;
    }

    // Owned here; the device is given just its name.
    std::unique_ptr<testsupport::OffscreenFramebuffer> framebuffer_;
};

TEST_F(GlyphFontReaders, AFontWithADefaultCharacterDrawsItForMissingOnes) {
    const auto font = Load<FontPtr>("fonts/with", ResourceAssetWriters::BuildGlyphFontAsset(Source(u'?')));
    EXPECT_EQ(font->GetDefaultCharacter(), std::optional<char16_t>(u'?'));
    EXPECT_EQ(font->GetLineSpacing(), 3);
    EXPECT_EQ(font->GetCharacters(), (std::vector<char16_t>{u'?', u'A', u'B'}));
    EXPECT_EQ(font->GetTexture()->Width(), 6);
    // Two glyphs leave the third probe on the cleared background, hence Black.
    EXPECT_EQ(Draw(*font, "AB"), (std::array<std::uint32_t, 3>{Red, Green, Black}));
    // 'Z' is not in the font, so the blue '?' takes its place and still advances 2 pixels, which
    // puts 'A' at x = 8.
    EXPECT_EQ(Draw(*font, "BZA"), (std::array<std::uint32_t, 3>{Green, Blue, Red}));
}

TEST_F(GlyphFontReaders, AFontWithoutADefaultCharacterRefusesMissingOnes) {
    const auto font = Load<FontPtr>("fonts/without", ResourceAssetWriters::BuildGlyphFontAsset(Source(std::nullopt)));
    EXPECT_EQ(font->GetDefaultCharacter(), std::nullopt);
    // '?' is an ordinary glyph here: it is drawn when the text names it, but does not stand in for
    // others.
    EXPECT_EQ(Draw(*font, "BA?"), (std::array<std::uint32_t, 3>{Green, Red, Blue}));
    QuadBatch batch(device_, 16);
    batch.Begin();
    EXPECT_THROW(batch.DrawText(font.get(), "Z", Vec2f(0, 0), PackedColor(0xFFFFFFFFu)), ArgumentError);
    // The failed DrawText leaves the batch begun, so End still closes it.
    batch.End();
}

TEST_F(GlyphFontReaders, RereadingIntoAFontRefreshesOnlyItsSheet) {
    const auto font = Load<FontPtr>("fonts/live", ResourceAssetWriters::BuildGlyphFontAsset(Source(u'?')));
    // Holding the sheet and a copy of the records allows a check that the same texture object
    // survives the reread.
    const std::shared_ptr<Texture2DObject> sheet = font->GetTexture();
    const std::vector<GlyphRecord> glyphs = font->GetGlyphRecords();

    // The new asset differs in default character, pixels, line spacing and the bounds of 'A', yet
    // just the pixels may reach the live font.
    ResourceAssetWriters::GlyphFontSource changed = Source(std::nullopt);
    // 12 is the 6 x 2 texels of the sheet, so its size stays the same.
    changed.levels = {Pixels(std::vector<std::uint32_t>(12, Blue))};
    changed.lineSpacing = 40;
    changed.bounds[1] = IntRect{0, 0, 1, 1};
    bundle_.Write("fonts/live.asset", ResourceAssetWriters::BuildGlyphFontAsset(changed));
    manager_->RereadAsset("fonts/live", font);

    EXPECT_EQ(font->GetTexture(), sheet);
    EXPECT_EQ(font->GetLineSpacing(), 3);
    EXPECT_EQ(font->GetDefaultCharacter(), std::optional<char16_t>(u'?'));
    EXPECT_EQ(font->GetGlyphRecords().size(), glyphs.size());
    EXPECT_EQ(font->GetGlyphRecords()[1].BoundsInTexture, glyphs[1].BoundsInTexture);
    // Both glyphs come out blue, so the new pixels went into the existing texture.
    EXPECT_EQ(Draw(*font, "AB"), (std::array<std::uint32_t, 3>{Blue, Blue, Black}));
}

// Each case breaks one rule: characters in ascending order, bounds and kerning as long as the
// character list, a default character that is in the font, and a bounds list that is present.
TEST_F(GlyphFontReaders, FontsWhoseTablesDoNotFitFailToLoad) {
    auto unsorted = Source(std::nullopt);
    unsorted.characters = {u'A', u'?', u'B'};
    auto shortBounds = Source(std::nullopt);
    shortBounds.bounds.pop_back();
    auto shortKerning = Source(std::nullopt);
    shortKerning.kerning.pop_back();
    auto strangerDefault = Source(u'Q');

    // A font whose glyph bounds list is missing (reader index 0).
    AssetWriter missing;
    const auto readers = ResourceAssetWriters::AddGlyphFontReaders(missing);
    // The font starts with its texture, here 1 x 1 with four bytes of pixel data; the 0 written
    // next stands where the bounds list should begin.
    missing.WriteVarInt(readers.font).WriteVarInt(readers.texture).WriteTexture2D(0, 1, 1, {Bytes(4, 0)});
    missing.WriteVarInt(0);

    const std::vector<std::pair<const char*, Bytes>> cases{
        {"unsorted", ResourceAssetWriters::BuildGlyphFontAsset(unsorted)},
        {"short bounds", ResourceAssetWriters::BuildGlyphFontAsset(shortBounds)},
        {"short kerning", ResourceAssetWriters::BuildGlyphFontAsset(shortKerning)},
        {"default not in the font", ResourceAssetWriters::BuildGlyphFontAsset(strangerDefault)},
        {"no bounds list", missing.Build()},
    };
    int n = 0;
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        // A fresh name per case makes sure that no load can be answered by an earlier asset.
        const std::string asset = "fonts/broken" + std::to_string(++n);
        bundle_.Write(asset + ".asset", file);
        EXPECT_THROW(manager_->Load<FontPtr>(asset), ContentLoadError);
    }

    Bytes truncated = ResourceAssetWriters::BuildGlyphFontAsset(Source(u'?'));
    // Cutting 3 bytes leaves the tables well formed up to the cut, so running out of data is
    // reported instead of a table error.
    truncated.resize(truncated.size() - 3);
    bundle_.Write("fonts/cut.asset", truncated);
    EXPECT_THROW(manager_->Load<FontPtr>("fonts/cut"), EndOfDataError);
}

}  // namespace
}  // namespace fw
