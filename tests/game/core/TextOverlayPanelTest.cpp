/*
 * Checks a roll of text and pictures that holds for a second, scrolls up, and starts over once it
 * has run through. The first tests drive Reset and Update alone, needing no device, and one counts
 * the distinct roll texts. The drawing tests then run the roll on a device and read its output
 * from two places: sprites from the quad batch, text from the shared DrawCommandList. Text
 * positions there are four times the sprite units, so expected values are multiplied by 4.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Utf8.h"
#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/ContentNames.h"
#include "game/core/DrawCommandList.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextOverlayPanel.h"
#include "game/core/TextRenderer.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tests/support/QueuedQuads.h"
#include "tools/writers/AssetWriter.h"
#include "tools/writers/FontFileWriter.h"

namespace game {
namespace {

using testsupport::QueuedQuad;

TEST(TextOverlayPanel, HoldsForASecondThenScrollsAtTwentyFourUnits) {
    TextOverlayPanel roll;
    roll.Reset(false);
    // 0.5 and 0.4 make 0.9 s, still inside the hold.
    roll.Update(0.5f);
    roll.Update(0.4f);
    EXPECT_EQ(roll.ScrollY(), 0.0f);
    // The update on which the hold ends moves by its whole step.
    roll.Update(0.2f);
    // The timer stops at 1.0 although 1.1 s have passed, yet the scroll takes the full last step:
    // 0.2 x 24 = 4.8.
    EXPECT_EQ(roll.HoldTimer(), 1.0f);
    EXPECT_FLOAT_EQ(roll.ScrollY(), -4.8f);
    for (int i = 0; i < 60; ++i) {
        roll.Update(1.0f / 60.0f);
    }
    // One more second adds 24 units to the 4.8; the tolerance covers the rounding of sixty small
    // steps.
    EXPECT_NEAR(roll.ScrollY(), -28.8f, 1e-3f);
    EXPECT_FALSE(roll.IsFinished());
}

TEST(TextOverlayPanel, WrapsToTwoHundredFiftyAndReportsFinished) {
    for (const bool panel : {false, true}) {
        SCOPED_TRACE(panel);
        TextOverlayPanel roll;
        roll.Reset(panel);
        EXPECT_EQ(roll.ScrollY(), panel ? 270.0f : 0.0f);
        // Whole seconds: the first one already moves (the hold ends on it).
        const int updates = panel ? 178 : 167;
        for (int i = 0; i < updates - 1; ++i) {
            roll.Update(1.0f);
        }
        EXPECT_FALSE(roll.IsFinished());
        // Whole steps of 24 are exact in a float, so plain equality is enough.
        EXPECT_EQ(roll.ScrollY(), (panel ? 270.0f : 0.0f) - 24.0f * static_cast<float>(updates - 1));
        roll.Update(1.0f);
        EXPECT_TRUE(roll.IsFinished());
        // The wrap sets 250 in both modes, whatever the starting position was.
        EXPECT_EQ(roll.ScrollY(), 250.0f);
        roll.Update(1.0f);
        EXPECT_EQ(roll.ScrollY(), 226.0f) << "it keeps scrolling from 250";
        // The flag stays set while the roll goes round again; Reset clears it.
        EXPECT_TRUE(roll.IsFinished());
        roll.Reset(panel);
        EXPECT_FALSE(roll.IsFinished());
    }
}

TEST(TextOverlayPanel, EveryResetSwapsTheOpeningRows) {
    TextOverlayPanel roll;
    // Read from the roll, so the test does not depend on which order a new one starts with.
    const bool first = roll.AlternateOrder();
    roll.Reset(false);
    EXPECT_NE(roll.AlternateOrder(), first);
    // The order flips whichever mode is asked for.
    roll.Reset(true);
    EXPECT_EQ(roll.AlternateOrder(), first);
    EXPECT_TRUE(roll.PanelMode());
}

TEST(TextOverlayPanel, RollTextsMatchTheirCounts) {
    // Sets of std::string compare the contents and drop repeats, so these are counts of distinct
    // texts.
    std::set<std::string> lines(ContentNames::RollLines.begin(), ContentNames::RollLines.end());
    std::set<std::string> labels;
    std::set<std::string> values;
    for (const ContentNames::RollRow& row : ContentNames::RollRows) {
        labels.insert(row.label);
        values.insert(row.value);
    }
    EXPECT_EQ(lines.size(), 36u);
    EXPECT_EQ(labels.size(), 132u);
    EXPECT_EQ(values.size(), 91u);
    std::set<std::string> all = lines;
    all.insert(labels.begin(), labels.end());
    all.insert(values.begin(), values.end());
    // 36 + 132 + 91 is 259, so exactly one text appears in two of the groups.
    EXPECT_EQ(all.size(), 258u);
}

// The roll drawn with a font of the roll's own characters (each 5x8 texels, advance 6, line height
// 32: eight units a line) on a real device; sprites read back from the batch, text from the command
// list.
class TextOverlayPanelDrawTest : public testsupport::ContentDeviceFixture {
protected:
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        // The set drops repeated characters and yields the rest in ascending code order.
        std::set<char32_t> characters = {U'?'};
        auto add = [&](const char* text) {
            // Decoding first makes a character of several bytes one glyph.
            for (const char32_t c : fw::utf8::Decode(text)) {
                characters.insert(c);
            }
        };
        for (const char* line : ContentNames::RollLines) {
            add(line);
        }
        for (const ContentNames::RollRow& row : ContentNames::RollRows) {
            add(row.label);
            add(row.value);
        }
        std::vector<testsupport::FontFileWriter::Char> chars;
        for (const char32_t c : characters) {
            // The glyphs share one block of texels, since these tests compare positions and not
            // shapes.
            chars.push_back({static_cast<std::uint32_t>(c), 0, 0, 5, 8, 0, 0, 6, 0, 15});
        }
        bundle_.Write(ContentNames::FontPageName("Roll", 0) + ".asset",
                      testsupport::AssetWriter::BuildTexture2DAsset(0, 16, 16,
                                                                    {std::vector<std::uint8_t>(16 * 16 * 4, 255)}, {}));
        testsupport::FontFileWriter::Common common;
        common.lineHeight = 32;
        const std::vector<std::uint8_t> bytes =
            testsupport::FontFileWriter().AddCommon(common).AddPages({"p"}).AddChars(chars).Bytes();
        font = std::make_shared<TextRenderer>("Roll");
        fw::BinaryReader reader(bytes);
        font->Parse(reader, manager_.get());
        // Large enough to contain the source rectangles that the tests look for; its texels don't
        // matter.
        sheet = std::make_shared<fw::Texture2DObject>(device_, 2048, 2048);
        batch = std::make_unique<fw::QuadBatch>(device_, 1024);
        // The roll draws into the 480x270 sprite layer.
        layer = std::make_shared<fw::OffscreenTarget2D>(device_, 480, 270);
        device_->BindTarget(layer);
        // The list is a singleton, so commands left by an earlier test would otherwise be counted
        // here.
        DrawCommandList::Instance().Clear();
    }
    void TearDown() override {
        DrawCommandList::Instance().Clear();
        batch.reset();
        // The layer is unbound before it is released, and the device resources go before the base
        // class tears down.
        device_->BindTarget(std::shared_ptr<fw::OffscreenTarget2D>());
        layer.reset();
        sheet.reset();
        font.reset();
        ContentDeviceFixture::TearDown();
    }

    std::vector<QueuedQuad> Draw(TextOverlayPanel& roll) {
        DrawCommandList::Instance().Clear();
        batch->Begin();
        roll.Draw(*batch, sheet, font.get());
        // Quads are read while the batch is still open. The command list is left filled, so a test
        // can inspect the text after this returns.
        std::vector<QueuedQuad> quads = testsupport::ReadQueuedQuads(*batch);
        batch->End();
        return quads;
    }
    // The roll at scroll s: reset and moved by whole updates after the hold.
    static void ScrollTo(TextOverlayPanel& roll, bool panel, float distance) {
        // The two steps add up to one second, so the hold ends on the second step, which moves by
        // its whole length. For a distance of 30 they are -0.25 s and 1.25 s, and 1.25 x 24 = 30.
        roll.Reset(panel);
        roll.Update(1.0f - distance / 24.0f);
        roll.Update(distance / 24.0f);
    }
    // Answers the first quad with this source, or null. The pointer leads into the caller's vector
    // and is good only as long as that vector is.
    static const QueuedQuad* Find(const std::vector<QueuedQuad>& quads, const fw::IntRect& source) {
        for (const QueuedQuad& quad : quads) {
            if (quad.Source() == source) {
                return &quad;
            }
        }
        return nullptr;
    }

    std::shared_ptr<TextRenderer> font;
    std::shared_ptr<fw::Texture2DObject> sheet;
    std::unique_ptr<fw::QuadBatch> batch;
    std::shared_ptr<fw::OffscreenTarget2D> layer;
};

TEST_F(TextOverlayPanelDrawTest, TheMenuRollDrawsItsDimBackgroundFirst) {
    TextOverlayPanel roll;
    roll.Reset(false);
    const std::vector<QueuedQuad> quads = Draw(roll);
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads[0].Destination(), fw::IntRect(0, 0, 480, 270));
    // One texel is stretched over the whole layer; an alpha of 204 out of 255 is 80 percent.
    EXPECT_EQ(quads[0].Source(), fw::IntRect(1052, 156, 1, 1));
    EXPECT_EQ(quads[0].Colour, fw::PackedColor::FromRgbaBytes(24, 19, 40, 204));
    roll.Reset(true);
    const std::vector<QueuedQuad> panel = Draw(roll);
    EXPECT_EQ(Find(panel, fw::IntRect(1052, 156, 1, 1)), nullptr) << "the panel screen draws its own";
}

TEST_F(TextOverlayPanelDrawTest, TheOpeningElementsSitWhereTheTableSays) {
    TextOverlayPanel roll;
    roll.Reset(false);
    const std::vector<QueuedQuad> quads = Draw(roll);
    // Size and source come from the catalog's own table, so the positions below follow the title's
    // size.
    const fw::IntRect title = SpriteAtlasCatalog::Instance().GetLanguageLabelFrames()[0][3];
    const QueuedQuad* label = Find(quads, title);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Destination(), fw::IntRect((480 - title.Width) / 2, 30, title.Width, title.Height));
    EXPECT_EQ(label->Colour, fw::PackedColor::FromRgbaBytes(255, 173, 59, 255));
    const std::int32_t separatorTop = 30 + title.Height + 5;
    const QueuedQuad* separator = Find(quads, fw::IntRect(1024, 186, 284, 2));
    ASSERT_NE(separator, nullptr);
    // Centred: (480 - 284) / 2 = 98.
    EXPECT_EQ(separator->Destination(), fw::IntRect(98, separatorTop, 284, 2));
    // The first centred line 15 below, one text line (8 units) high, then the pictures, right one first.
    const std::int32_t lineTop = separatorTop + 2 + 15;
    const fw::Vec2f size = font->MeasureString(ContentNames::RollLines[0], 0, 0, false, TextRenderer::NoLimits, 1);
    ASSERT_GT(DrawCommandList::Instance().Count(), 0);
    const DrawCommand& first = DrawCommandList::Instance().Commands()[0];
    EXPECT_EQ(first.position, fw::Vec2f(4.0f * static_cast<float>(static_cast<std::int32_t>((480 - size.X) * 0.5f)),
                                        4.0f * static_cast<float>(lineTop)));
    const std::int32_t picturesTop = lineTop + 8 + 15;
    const QueuedQuad* right = Find(quads, fw::IntRect(582, 353, 159, 89));
    const QueuedQuad* left = Find(quads, fw::IntRect(741, 353, 159, 89));
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    // Both pointers lead into the same vector, so the lower address is the quad queued first.
    EXPECT_LT(right, left);
    EXPECT_EQ(right->Destination(), fw::IntRect(240, picturesTop, 159, 89));
    // The pictures meet at the centre line: 240 - 159 = 81.
    EXPECT_EQ(left->Destination(), fw::IntRect(81, picturesTop, 159, 89));
}

TEST_F(TextOverlayPanelDrawTest, TheOpeningRowsSwapWithTheOrder) {
    // The first row sits 15 below the pictures; its label ends 2 units left of the centre line.
    TextOverlayPanel roll;
    const fw::IntRect title = SpriteAtlasCatalog::Instance().GetLanguageLabelFrames()[0][3];
    // The gaps and heights above the first row add up to 179 plus the title's height.
    const std::int32_t rowTop = 30 + title.Height + 5 + 2 + 15 + 8 + 15 + 89 + 15;
    // Reset flips the order, so two showings cover both opening rows.
    for (int showing = 0; showing < 2; ++showing) {
        roll.Reset(false);
        Draw(roll);
        const ContentNames::RollRow& expected = ContentNames::RollRows[roll.AlternateOrder() ? 1 : 0];
        const float w = font->MeasureString(expected.label, 0, 0, false, TextRenderer::NoLimits, 1).X;
        bool label = false;
        bool value = false;
        for (const DrawCommand& command : DrawCommandList::Instance().Commands()) {
            // Both sides are four times a whole number, so exact comparison picks out the commands
            // of this row.
            if (command.position.Y != 4.0f * static_cast<float>(rowTop)) {
                continue;
            }
            // Labels are aligned right: one 60 wide starts at 238 - 60 = 178, or 712 in the list.
            // Values start at 243, or 972.
            label = label || command.position.X == 4.0f * static_cast<float>(static_cast<std::int32_t>(238.0f - w));
            value = value || (command.position.X == 4.0f * 243.0f && command.colour == TextOverlayPanel::ValueColour);
        }
        EXPECT_TRUE(label && value) << expected.label;
    }
}

TEST_F(TextOverlayPanelDrawTest, VisibleFromTopAt270ToBottomAt0) {
    const fw::IntRect title = SpriteAtlasCatalog::Instance().GetLanguageLabelFrames()[0][3];
    struct Case {
        bool panel;
        float distance;
        bool shown;
    };
    // From 270 (panel mode) the title's top is at 300 - distance.
    const std::vector<Case> cases = {
        {true, 30.0f, true},
        {true, 24.0f, false},
        {true, 300.0f + static_cast<float>(title.Height), true},
        {true, 301.0f + static_cast<float>(title.Height), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        TextOverlayPanel roll;
        ScrollTo(roll, c.panel, c.distance);
        // The temporary vector lasts to the end of this statement, long enough for the null test.
        EXPECT_EQ(Find(Draw(roll), title) != nullptr, c.shown);
    }
}

}  // namespace
}  // namespace game
