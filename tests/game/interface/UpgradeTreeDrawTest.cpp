/*
 * Draws the upgrade tree into a quad batch and checks what was queued: where each quad lands,
 * which atlas rectangle and sheet it came from, its colour and its mirroring. A test sets the
 * profile and the interface state, calls Tree to run the draw, then searches the returned quads by
 * source rectangle. Drawing also has a side effect that the panel's update depends on: it records
 * which prompt lies under the pointer, and the next update acts on that record. The catalog, text
 * tables and input bindings are shared instances, so the fixture prepares them for each test and
 * restores the sound hook afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/TextTables.h"
#include "game/interface/UiManager.h"
#include "game/services/PlayerProfile.h"
#include "tests/game/interface/HudDrawFixture.h"

namespace game::interfacetest {
namespace {

using testsupport::QueuedQuad;
// Shifts an unsigned value, so bit 31 is well defined too; k has to stay within 0 to 31.
constexpr std::uint32_t Bit(std::int32_t k) { return std::uint32_t{1} << k; }

// The upgrade tree's draw over the HUD's sheets, with the preview sheets (3, 4) and (3, 5) loaded
// as well; every sheet is one texel, so a quad's source reads back as the atlas rectangle.
class UpgradeTreeDrawTest : public HudDrawTest {
protected:
    // The base has to run first, since it provides the bundle and the content set-up that
    // EnsureTexture loads through. The sound player is replaced by one that does nothing, so a
    // purchase made by a test does not reach real audio.
    void SetUp() override {
        HudDrawTest::SetUp();
        const std::string root = std::string(ContentNames::ContentRoot) + "/";
        for (const std::int32_t index : {4, 5}) {
            bundle_.Write(root + ContentNames::AtlasSheetName(UiManager::InterfaceSet, index) + ".asset",
                          testsupport::AssetWriter::BuildTexture2DAsset(0, 1, 1, {{255, 255, 255, 255}}, {}));
            SpriteAtlasCatalog::Instance().EnsureTexture(index, UiManager::InterfaceSet);
        }
        UiManager::SetPanelSoundPlayer([](std::int32_t) {});
        UsePad();
    }
    // Removes the hook before the base is torn down, so the stub does not carry over into other
    // tests.
    void TearDown() override {
        UiManager::SetPanelSoundPlayer(nullptr);
        HudDrawTest::TearDown();
    }

    std::vector<QueuedQuad> Tree() {
        return Queued([&](fw::QuadBatch& b) { ui.DrawUpgradePanel(b); });
    }
    // The active pad with its pointer at a place.
    testsupport::FakeInputDevice& PadPointingAt(std::optional<fw::IntPoint2> at, bool touch = false) {
        auto device = std::make_unique<FakeInputDevice>(touch, InputDeviceInterface::KindPad);
        device->pointer = at;
        FakeInputDevice& ref = *device;
        InputBindings::Instance().SetActiveDevice(std::move(device));
        return ref;
    }
    // The lit stretch of the wire row drawn at this y.
    std::optional<QueuedQuad> LitWireAt(const std::vector<QueuedQuad>& quads, std::int32_t y) const {
        for (const QueuedQuad& q : quads) {
            const fw::IntRect source = q.Source();
            for (const std::size_t piece : {3u, 5u}) {
                const fw::IntRect lit = ui.Board.ModifierBoardRects[piece];
                if (source.X == lit.X && source.Y == lit.Y && q.Destination().Y == y) {
                    return q;
                }
            }
        }
        return std::nullopt;
    }
};

// The wire is cut by 32 units for each node beyond the outermost bought one. In a 146-unit row of
// four nodes, buying the first two leaves two dark: 2 * 32 = 64, so 82 units are lit. On the left
// side the X also moves by that amount, 96 + 64 = 160, which keeps the inner end at 160 + 82 =
// 242. On the right side X stays at 238 and only the width changes.
TEST_F(UpgradeTreeDrawTest, LitWiresEndAtTheOutermostBoughtNode) {
    struct Case {
        std::string name;
        std::uint32_t unlocked;
        std::int32_t y;
        std::optional<fw::IntRect> destination;
        bool mirrored;
    };
    const Case cases[] = {
        // Nothing bought: each lit wire reaches its row's first node alone.
        {"row 0", 0, 154, fw::IntRect(96 + 96, 154, 146 - 96, 19), true},
        {"row 1", 0, 139, fw::IntRect(238, 139, 146 - 96, 19), false},
        {"row 2", 0, 124, fw::IntRect(80 + 128, 124, 162 - 128, 19), true},
        {"row 3", 0, 109, fw::IntRect(238, 109, 162 - 128, 19), false},
        // Each purchase outward lights 32 units more.
        {"row 0, two bought", Bit(0) | Bit(1), 154, fw::IntRect(96 + 64, 154, 146 - 64, 19), true},
        {"row 1, all bought", Bit(4) | Bit(5) | Bit(6) | Bit(7), 139, fw::IntRect(238, 139, 146, 19), false},
        {"row 5, one past the first", Bit(23) | Bit(24), 79, fw::IntRect(238, 79, 146 - 64, 19), false},
    };
    for (const Case& c : cases) {
        profile().UnlockedOptions = c.unlocked;
        const std::vector<QueuedQuad> quads = Tree();
        const std::optional<QueuedQuad> lit = LitWireAt(quads, c.y);
        ASSERT_TRUE(lit.has_value()) << c.name;
        EXPECT_EQ(lit->Destination(), *c.destination) << c.name;
        // Equal source and destination widths show that the piece is cropped at its natural scale,
        // not squeezed into the shorter stretch.
        EXPECT_EQ(lit->Source().Width, c.destination->Width) << c.name << ": the inner end of the piece";
        EXPECT_EQ(lit->MirroredX(), c.mirrored) << c.name;
    }

    // Rows of tiers not yet reached stay unlit, and so does the top wire below seven tiers.
    profile().UpgradeCapacity = 2;
    std::vector<QueuedQuad> quads = Tree();
    EXPECT_TRUE(LitWireAt(quads, 154).has_value());
    EXPECT_FALSE(LitWireAt(quads, 124).has_value());
    // Rectangle 6 is drawn once below seven tiers, and rectangle 7, the lit top wire, has to be
    // absent until the capacity reaches seven.
    EXPECT_EQ(From(quads, ui.Board.ModifierBoardRects[6]).size(), 1u);
    EXPECT_TRUE(From(quads, ui.Board.ModifierBoardRects[7]).empty());
    profile().UpgradeCapacity = 7;
    quads = Tree();
    EXPECT_EQ(Destinations(From(quads, ui.Board.ModifierBoardRects[7])), (std::vector{fw::IntRect(239, 53, 3, 30)}));
}

// Sets up three neighbouring nodes in different states in a single draw. Nodes of this row step 32
// units to the left, from X 176 for node 0 to 144 for node 1.
TEST_F(UpgradeTreeDrawTest, NodesShowTheirStateIconCursorAndPrice) {
    profile().UnlockedOptions = Bit(0);
    profile().EnabledOptions = 0;
    ui.Upgrades.UpgradeCursor = 1;
    ui.Upgrades.UpgradeCursorStep = 6;
    const std::vector<QueuedQuad> quads = Tree();
    // Collects all destinations of one source rectangle, so comparing with a one-element vector
    // also proves that the piece is drawn nowhere else.
    const auto at = [&](const fw::IntRect& source) { return Destinations(From(quads, source)); };
    const auto& icons = ui.Upgrades.UpgradeIconRects;
    // Node 0 bought and switched off, node 1 available, node 2 locked.
    EXPECT_EQ(at(icons[0][0]), (std::vector{fw::IntRect(176, 139, 32, 32)}));
    EXPECT_EQ(at(icons[1][0]), (std::vector{fw::IntRect(144, 139, 32, 32)}));
    EXPECT_TRUE(at(icons[2][0]).empty());
    EXPECT_FALSE(at(icons[29][0]).empty()) << "unavailable nodes show the locked icon";
    EXPECT_EQ(at(ui.Board.ModifierNodeRects[2]), (std::vector{fw::IntRect(176, 139, 32, 32)}));
    EXPECT_EQ(at(ui.Board.ModifierNodeRects[6]), (std::vector{fw::IntRect(144, 139, 32, 32)}));

    // Node 1's price (1) from the highlighted digit row; node 0, bought, shows none.
    const auto& digits = SpriteAtlasCatalog::Instance().GetUpgradeDigits();
    EXPECT_EQ(at(digits[3][1]), (std::vector{fw::IntRect(144 + 8, 139 + 24, 8, 8)}));
}

TEST_F(UpgradeTreeDrawTest, APreviewShowsOnTheOtherHalfAndFadesIn) {
    struct Case {
        std::string name;
        std::int32_t option;
        float highlight;
        std::int32_t tiers;
        std::optional<fw::IntPoint2> at;
        std::int32_t sheet;
    };
    const Case cases[] = {
        {"left node, right preview", 2, 0.6f, 6, fw::IntPoint2(260, 67), 4},
        {"right node, left preview", 7, 0.75f, 6, fw::IntPoint2(60, 71), 4},
        {"below the threshold", 2, 0.49f, 6, std::nullopt, 4},
        {"a tier not reached", 27, 0.75f, 6, std::nullopt, 5},
        {"the top tier once reached", 27, 0.5f, 7, fw::IntPoint2(260, 67), 5},
    };
    for (const Case& c : cases) {
        profile().UpgradeCapacity = c.tiers;
        // Clears what the previous case left behind, so at most one option is highlighted. Frame
        // 13 exists for each option used here, the shortest list being the 24 frames of option 27.
        ui.Upgrades.UpgradeHighlights.fill(0.0f);
        ui.Upgrades.UpgradeHighlights[static_cast<std::size_t>(c.option)] = c.highlight;
        ui.Upgrades.UpgradeFrames[static_cast<std::size_t>(c.option)] = 13;
        const fw::IntRect frame = ui.Upgrades.UpgradePreviewSheets[static_cast<std::size_t>(c.option)][13];
        const std::vector<QueuedQuad> quads = Tree();
        const std::vector<QueuedQuad> shown = From(quads, frame);
        const std::vector<QueuedQuad> framing = From(quads, ui.Upgrades.UpgradePreviewFrameRect);
        if (!c.at) {
            EXPECT_TRUE(shown.empty()) << c.name;
            EXPECT_TRUE(framing.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].Destination(), fw::IntRect(c.at->X, c.at->Y, 160, 96)) << c.name;
        EXPECT_EQ(shown[0].Texture, Sheet(c.sheet)) << c.name;
        const fw::PackedColor fade = fw::PackedColor::White * ((c.highlight - 0.5f) * 4.0f);
        EXPECT_EQ(shown[0].Colour, fade) << c.name;
        ASSERT_EQ(framing.size(), 1u) << c.name;
        // The surround adds 4 units on the left and right and 2 above and below: 160 + 8 by 96 +
        // 4.
        EXPECT_EQ(framing[0].Destination(), fw::IntRect(c.at->X - 4, c.at->Y - 2, 168, 100)) << c.name;
        // The surround comes from sheet 4 even when the preview itself is on sheet 5.
        EXPECT_EQ(framing[0].Texture, Sheet(4)) << c.name;
    }
}

// Follows the handover between draw and update: Tree records the hover flags and the next
// UpdateUpgradePanel reads them, so a test that moves the pointer has to draw again before
// stepping.
TEST_F(UpgradeTreeDrawTest, ThePromptsHoverUnderTheScriptedPointerAndTheNextStepActsOnIt) {
    profile().UpgradeCurrency = 50;
    ui.Upgrades.UpgradeCursor = 0;
    ui.Upgrades.UpgradeOpenTimer = 0.0f;
    // The prompt's width depends on its text, so its right edge is measured instead of hard-coded.
    // The pointer then goes 2 units inside that edge.
    const std::int32_t closeRight = ui.MeasureButtonPrompt(1, TextTables::Instance().GetSection1Text(56), false) + 17;

    PadPointingAt(fw::IntPoint2(closeRight - 2, 36));
    Tree();
    EXPECT_TRUE(ui.Shared.Panels.PanelCloseHovered);
    EXPECT_FALSE(ui.Shared.Panels.PanelActivateHovered);
    EXPECT_TRUE(ui.UpdateUpgradePanel(false, false, false, false, true, true, false, 1.0f / 60.0f));

    // Touch play: a click on the hovered activate prompt buys the node.
    PadPointingAt(fw::IntPoint2(465, 209), true);
    ui.UpdateUpgradePanel(false, false, false, false, false, false, false, 1.0f / 60.0f);
    Tree();
    EXPECT_FALSE(ui.Shared.Panels.PanelCloseHovered);
    EXPECT_TRUE(ui.Shared.Panels.PanelActivateHovered);
    // The click is the last flag before the time step. The step that buys returns false, whereas
    // the earlier one over the close prompt returned true.
    EXPECT_FALSE(ui.UpdateUpgradePanel(false, false, false, false, false, false, true, 1.0f / 60.0f));
    EXPECT_EQ(profile().UnlockedOptions, Bit(0));

    // During the pause that follows no activate prompt is drawn, so none is hovered.
    Tree();
    EXPECT_FALSE(ui.Shared.Panels.PanelActivateHovered);
}

// Sets all 32 bits, including ones that stand for no upgrade, so a share taken from a raw bit
// count could come out above 100.
TEST_F(UpgradeTreeDrawTest, TheShareOfBoughtUpgradesIsCentredAndNeverPassesAHundred) {
    profile().UnlockedOptions = 0xFFFFFFFFu;
    profile().UpgradeCapacity = 7;
    ui.Upgrades.UpgradeCursor = 28;  // its option bit has no icon, badge or text rows
    Tree();
    std::vector<TextRun> share;
    // Glyphs are recorded one run at a time, so the line is picked out by its Y and joined in
    // drawing order.
    for (const TextRun& run : Glyphs()) {
        if (run.y == 175.0f) {
            share.push_back(run);
        }
    }
    std::string text;
    for (const TextRun& run : share) {
        text += run.text;
    }
    EXPECT_EQ(text, "100%");
    ASSERT_FALSE(share.empty());
    // '1' 3 units, '0' 5 each, '%' 7: 20 units centred on 240.
    EXPECT_FLOAT_EQ(share[0].x, 230.0f);
}

// The highlight of 0.75 would bring up a preview if the sheets were loaded, so an empty batch
// shows that the draw stops for want of textures and not for want of anything to show.
TEST_F(UpgradeTreeDrawTest, WithNothingLoadedTheTreeDrawsNothingAndKeepsItsState) {
    SpriteAtlasCatalog::Instance().UnloadContent(true);
    ui.Upgrades.UpgradeCursor = UpgradeTreeGroup::RootCursor;
    ui.Upgrades.UpgradeHighlights[2] = 0.75f;
    ui.Upgrades.UpgradeOnFrame = 4;
    PadPointingAt(fw::IntPoint2(20, 36));
    EXPECT_TRUE(Tree().empty());
    EXPECT_TRUE(DrawnText().empty());
    EXPECT_FALSE(ui.Shared.Panels.PanelActivateHovered);
}

}  // namespace
}  // namespace game::interfacetest
