/*
 * Paints the upgrade tree panel on a 480 by 270 screen from the cursor, animation and highlight
 * state that the panel's update keeps, and from the option bits in PlayerProfile. DrawUpgradePanel
 * works from back to front: backdrop, title, bands, wires, nodes, previews, root, counter,
 * details, share and close prompt. Drawing also feeds the logic: the hover results of the close
 * and activation prompts are stored in Shared.Panels, where the next update reads them. Optional
 * pieces are looked up through Entry, and a null result leaves that piece out.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/interface/ActiveInput.h"
#include "game/interface/HudPieces.h"
#include "game/interface/UiManager.h"
#include "game/menus/GameSettings.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonD.h"

namespace game {

namespace {

constexpr std::int32_t ScreenWidth = 480;
constexpr std::int32_t ScreenHeight = 270;
constexpr std::int32_t Root = UpgradeTreeGroup::RootCursor;
constexpr std::int32_t TreeSheet = 3;
constexpr std::int32_t TitleSheet = 2;
constexpr std::int32_t TitleEntry = 9;
constexpr std::int32_t LastLanguage = 11;

// Pieces of the board's tables the tree draws.
constexpr std::size_t TopBand = 0;
constexpr std::size_t BottomBand = 1;
// The lit piece is drawn in the same place as the unlit one, at the top of the tree.
constexpr std::size_t TopWireUnlit = 6;
constexpr std::size_t TopWireLit = 7;
constexpr std::size_t RootStem = 8;
// From here to FadingRootCursor the numbers index ModifierNodeRects rather than
// ModifierBoardRects. The cursor pieces between and after them are reached by cursor step: 4 to 6
// for a node, 9 to 11 for the root.
constexpr std::size_t NodeBase = 0;
constexpr std::size_t NodeFrameLocked = 1;
constexpr std::size_t NodeFrameBought = 2;
constexpr std::size_t FadingCursor = 3;
constexpr std::size_t RootFrame = 7;
constexpr std::size_t FadingRootCursor = 8;
// These three pick the state within one option's set of icons.
constexpr std::size_t IconOff = 0;
constexpr std::size_t IconOn = 1;
constexpr std::size_t IconSwitchingOff = 2;
// Rows of the digit sheet: the node under the cursor shows its price in a different row from the
// rest.
constexpr std::int32_t NormalPriceRow = 2;
constexpr std::int32_t CursorPriceRow = 3;
// A node's icon and badge rows stop at the locked icon.
constexpr std::int32_t LockedIcon = UpgradeTreeGroup::RootOption;

// Texts: section 3 (the root's caption, the buy and switch labels, the locked tiers' hints), section 1
// (the close label), section 5 (names and descriptions by option bit).
constexpr std::int32_t RootCaption = 55;
constexpr std::int32_t BuyLabel = 15;
constexpr std::int32_t SwitchOffLabel = 24;
constexpr std::int32_t SwitchOnLabel = 23;
constexpr std::int32_t FirstLockedTierHint = 16;
constexpr std::int32_t CloseLabel = 56;
// The program's own texts: the name of a node of a locked tier, the share's sign, the hint's joint.
constexpr std::string_view LockedName = "???";
constexpr std::string_view PercentText = "%";
constexpr std::string_view HintJoinText = "+";
constexpr std::int32_t HintSecondAction = 27;

struct WireRow {
    // Both index ModifierBoardRects.
    std::size_t Unlit, Lit;
    std::int32_t X, Y;
    bool Mirrored;
};
// Must stay in tier order: DrawUpgradeWires compares a row's position with the upgrade capacity
// and passes it to CountLockedAtRowEnd as the row number.
constexpr std::array<WireRow, 6> Wires = {{
    {2, 3, 96, 154, true},
    {2, 3, 238, 139, false},
    {4, 5, 80, 124, true},
    {4, 5, 238, 109, false},
    {2, 3, 96, 94, true},
    {2, 3, 238, 79, false},
}};
// The length of wire that belongs to one node, so every locked node at a row's end shortens the
// lit stretch by this much.
constexpr std::int32_t NodePitch = 32;
// The price digits' pitch on their sheet.
constexpr std::int32_t DigitAdvance = 7;

// The game action whose glyph the plate of an option shows in controller play; 0 for none.
constexpr std::int32_t HintAction(std::int32_t option) noexcept {
    // The cases are option bits, not node numbers. An option of -1, for a node without one, falls
    // to the default and shows no hint.
    switch (option) {
        case 7: return 30;
        case 11: return 26;
        case 0: return 21;
        default: return 0;
    }
}

// Truncation means that a shake of less than one unit, such as 0.9, moves nothing.
fw::IntPoint2 ShakeOffset(std::int32_t channel) {
    const fw::Vec2f offset = SmallSingletonD::Instance().GetOffset(channel);
    return fw::IntPoint2(fw::TruncateToInt32(offset.X), fw::TruncateToInt32(offset.Y));
}

// Callers pass indices that may be -1, such as an animation frame that is not playing or a node
// without an option, and test the pointer before using it.
template <typename Table>
const auto* Entry(const Table& table, std::int64_t i) {
    return hud::EntryAt(table, i);
}

// A price's digits: the tens (for 10 and more) at tensX, the units at unitsX.
void DrawPrice(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet, std::int32_t price,
               std::int32_t row, std::int32_t tensX, std::int32_t unitsX, std::int32_t y) {
    const FrameStrip* digits = Entry(SpriteAtlasCatalog::Instance().GetUpgradeDigits(), row);
    // A node without an option has price 0 and so shows no digits.
    if (digits == nullptr || price <= 0) {
        return;
    }
    if (price >= 10) {
        // The remainder keeps the digit index between 0 and 9. A price of 25 draws digit 2 here
        // and 5 below.
        if (const fw::IntRect* tens = Entry(*digits, (price / 10) % 10)) {
            hud::DrawPieceAt(batch, sheet, tensX, y, *tens, fw::PackedColor::White);
        }
    }
    if (const fw::IntRect* units = Entry(*digits, price % 10)) {
        hud::DrawPieceAt(batch, sheet, unitsX, y, *units, fw::PackedColor::White);
    }
}

void DrawText(const TextRenderer* font, std::string_view text, std::int32_t x, std::int32_t y, float boxWidth,
              fw::PackedColor colour) {
    if (font != nullptr) {
        font->DrawString(text, fw::Vec2f(static_cast<float>(x), static_cast<float>(y)), fw::Vec2f(boxWidth, 0.0f),
                         colour, TextRenderer::AlignLeft, -1.0f, 0.0f, 1.0f);
    }
}

// Zero without a font, so plates and alignment can still be computed.
std::int32_t TextWidth(const TextRenderer* font, std::string_view text) {
    return font == nullptr
               ? 0
               : fw::TruncateToInt32(font->MeasureString(text, 0, 0, false, TextRenderer::NoLimits, 1.0f).X);
}

}  // namespace

// Later passes go over earlier ones, so their order matters: the details come after the nodes
// because they hold the switch-on animation, which covers a node.
void UiManager::DrawUpgradePanel(fw::QuadBatch& batch) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(TreeSheet, InterfaceSet);
    const ModifierBoardGroup& board = Board;

    // A single solid texel stretched over the screen dims what lies behind the panel.
    hud::DrawPiece(batch, catalog.GetTexture(CounterSheet, InterfaceSet), fw::IntRect(0, 0, ScreenWidth, ScreenHeight),
                   catalog.GetSolidTexel1(), catalog.GetDarkColour() * 0.85f);

    // The title of the settings' language keeps its place within its row of the sheet.
    const auto language = GameSettings::Instance().Language();
    if (const FrameStrip* titles = Entry(catalog.GetLanguageLabelFrames(), language)) {
        if (const fw::IntRect* title = Entry(*titles, TitleEntry)) {
            // Language rows are 32 units apart, except the last, which has its own start. For
            // language 2 the row starts at 1035 + 64 = 1099, so a title at 1103 on the sheet is
            // drawn at 29 + 4 = 33.
            const std::int32_t rowTop = language == LastLanguage ? 1771 : 1035 + 32 * language;
            hud::DrawPieceAt(batch, catalog.GetTexture(TitleSheet, InterfaceSet), 17, 29 + title->Y - rowTop, *title,
                             Shared.AccentColor);
        }
    }

    hud::DrawPieceAt(batch, sheet, 113, 19, board.ModifierBoardRects[TopBand], fw::PackedColor::White);
    hud::DrawPieceAt(batch, sheet, 113, 182, board.ModifierBoardRects[BottomBand], fw::PackedColor::White);
    DrawUpgradeWires(batch, sheet);
    DrawUpgradeNodes(batch, sheet);
    DrawUpgradePreviews(batch);
    DrawUpgradeRoot(batch, sheet);

    const fw::IntPoint2 shake4 = ShakeOffset(4);
    // The counter follows the refusal channel, so it shakes when a purchase fails for lack of
    // points.
    DrawCurrencyCounter(batch, sheet, shake4.X + 12, shake4.Y + 246, 1, Hud.BankingFrame, true);
    DrawUpgradeDetails(batch, sheet);

    const std::shared_ptr<TextRenderer> font = catalog.GetFont();
    const TextTables& texts = TextTables::Instance();
    if (font) {
        // The share and its sign centred as one line; the number needs no allocation.
        std::array<char, 16> buffer{};
        // Only 12 of the 16 characters are offered to the number, which leaves room for the sign
        // appended below. Should the conversion fail, the length stays 0 and the sign stands
        // alone.
        const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + 12, BoughtUpgradeShare());
        std::int32_t length = error == std::errc() ? static_cast<std::int32_t>(end - buffer.data()) : 0;
        for (const char c : PercentText) {
            buffer[static_cast<std::size_t>(length++)] = c;
        }
        const std::string_view share(buffer.data(), static_cast<std::size_t>(length));
        DrawText(font.get(), share, (ScreenWidth - TextWidth(font.get(), share)) / 2, 175, 0.0f,
                 board.PanelShadeColor);
    }

    const std::string_view closeLabel = texts.GetSection1Text(CloseLabel);
    // The prompt is right-aligned, so its measured width plus 17 puts its left edge at 17. Column,
    // label and compact flag must be the same in both calls for that to hold.
    Shared.Panels.PanelCloseHovered =
        DrawButtonPrompt(batch, MeasureButtonPrompt(1, closeLabel, false) + 17, 33, 1, closeLabel,
                         activeinput::Pointer(), false, false)
            .second;
}

// Lays each wire down unlit and then draws the lit part over it, so whatever is cut from the lit
// part shows as unlit.
void UiManager::DrawUpgradeWires(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet) const {
    const ModifierBoardGroup& board = Board;
    const std::int32_t tiers = PlayerProfile::Instance().UpgradeCapacity;
    for (std::size_t r = 0; r < Wires.size(); ++r) {
        const WireRow& wire = Wires[r];
        const auto draw = wire.Mirrored ? hud::DrawPieceMirroredAt : hud::DrawPieceAt;
        draw(batch, sheet, wire.X, wire.Y, board.ModifierBoardRects[wire.Unlit], fw::PackedColor::White);
        // Row r belongs to tier r: a capacity of 3 lets rows 0 to 2 light up.
        if (static_cast<std::int32_t>(r) >= tiers) {
            continue;
        }
        // The lit stretch stops at the outermost bought node: the locked ones past it are cut from the
        // outer end, which is the left one on mirrored rows.
        const fw::IntRect lit = board.ModifierBoardRects[wire.Lit];
        // Two locked nodes cut 2 * 32 = 64 units. A lit piece 128 wide keeps 64, and on a mirrored
        // row at X 96 it starts at 160, so its inner end stays in place.
        const std::int32_t cut = NodePitch * CountLockedAtRowEnd(static_cast<std::int32_t>(r));
        const fw::IntRect stretch(lit.X, lit.Y, lit.Width - cut, lit.Height);
        // With enough locked nodes the cut can use up the whole piece, and then nothing is drawn.
        if (stretch.Width > 0) {
            draw(batch, sheet, wire.Mirrored ? wire.X + cut : wire.X, wire.Y, stretch, fw::PackedColor::White);
        }
    }
    // The top wire lights as a whole once the capacity reaches 7, which is when tier 6 opens.
    hud::DrawPieceAt(batch, sheet, 239, 53, board.ModifierBoardRects[tiers >= 7 ? TopWireLit : TopWireUnlit],
                     fw::PackedColor::White);
    hud::DrawPieceAt(batch, sheet, 217, 153, board.ModifierBoardRects[RootStem], fw::PackedColor::White);
}

// Builds a node from layers: base, frame, icon, cursor, switch-off frame and, until it is bought,
// its price.
void UiManager::DrawUpgradeNodes(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet) const {
    const UpgradeTreeGroup& tree = Upgrades;
    const ModifierBoardGroup& board = Board;
    const PlayerProfile& profile = PlayerProfile::Instance();
    const fw::IntPoint2 shake = ShakeOffset(4);
    const std::int32_t step = tree.UpgradeCursorStep;
    const fw::PackedColor white = fw::PackedColor::White;
    for (std::int32_t n = 0; n < UpgradeTreeGroup::NodeCount; ++n) {
        fw::IntPoint2 p = tree.UpgradeNodePositions[static_cast<std::size_t>(n)];
        // Only the node of the latest switch or refusal follows the shake, so the movement points
        // at the node that was refused.
        if (n == tree.UpgradeAnimNode) {
            p = fw::IntPoint2(p.X + shake.X, p.Y + shake.Y);
        }
        const std::uint32_t mask = UpgradeNodeMask(n);
        const bool bought = IsUpgradeBought(n);
        hud::DrawPieceAt(batch, sheet, p.X, p.Y, board.ModifierNodeRects[NodeBase], white);
        hud::DrawPieceAt(batch, sheet, p.X, p.Y, board.ModifierNodeRects[bought ? NodeFrameBought : NodeFrameLocked],
                         white);

        // A node that cannot be bought yet shows the locked icon whatever its option. An available
        // node without an option passes -1 on to the lookup.
        const std::int32_t option = IsUpgradeNodeAvailable(n) ? UpgradeOptionOf(n) : LockedIcon;
        std::size_t state = bought && (profile.EnabledOptions & mask) != 0 ? IconOn : IconOff;
        // The third frame of the switch-off animation replaces the icon with its switching state.
        if (n == tree.UpgradeAnimNode && tree.UpgradeOffFrame == 2) {
            state = IconSwitchingOff;
        }
        if (const auto* icons = Entry(tree.UpgradeIconRects, option)) {
            hud::DrawPieceAt(batch, sheet, p.X, p.Y, (*icons)[state], white);
        }

        // The step doubles as the index of the cursor piece. At step 3 the new node has no cursor
        // yet and the node just left shows the fading one instead.
        if (n == tree.UpgradeCursor && step >= 4) {
            if (const fw::IntRect* cursor = Entry(board.ModifierNodeRects, step)) {
                hud::DrawPieceAt(batch, sheet, p.X, p.Y, *cursor, white);
            }
        } else if (n == tree.UpgradePrevCursor && step == 3) {
            hud::DrawPieceAt(batch, sheet, p.X, p.Y, board.ModifierNodeRects[FadingCursor], white);
        }
        if (n == tree.UpgradeAnimNode) {
            // The frame is -1 while no switch-off is playing.
            if (const fw::IntRect* frame = Entry(board.SwitchOffFrames, tree.UpgradeOffFrame)) {
                hud::DrawPieceAt(batch, sheet, p.X, p.Y, *frame, white);
            }
        }
        if (!bought) {
            // From the lower half's left: one digit, or the tens and then the units.
            const std::int32_t price = UpgradePriceOf(n);
            // The price also shows on nodes of locked tiers. A single digit takes the tens' place
            // at X + 8; for 25 the 2 stands there and the 5 at X + 15.
            DrawPrice(batch, sheet, price, n == tree.UpgradeCursor ? CursorPriceRow : NormalPriceRow, p.X + 8,
                      price >= 10 ? p.X + 8 + DigitAdvance : p.X + 8, p.Y + 24);
        }
    }
}

// Walks the nodes for their position and tier, but highlight, frame and texture are kept per
// option.
void UiManager::DrawUpgradePreviews(fw::QuadBatch& batch) const {
    const UpgradeTreeGroup& tree = Upgrades;
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::int32_t tiers = PlayerProfile::Instance().UpgradeCapacity;
    // The root option's slot holds the texture of the border that is drawn around the previews.
    const std::int32_t frameTexture = tree.UpgradePreviewTextures[UpgradeTreeGroup::RootOption];
    for (std::int32_t n = 0; n < UpgradeTreeGroup::NodeCount; ++n) {
        const std::int32_t k = UpgradeOptionOf(n);
        if (k < 0 || UpgradeTierOf(n) >= tiers) {
            continue;
        }
        const auto option = static_cast<std::size_t>(k);
        const float highlight = tree.UpgradeHighlights[option];
        const fw::IntRect* frame = Entry(tree.UpgradePreviewSheets[option], tree.UpgradeFrames[option]);
        const std::int32_t texture = tree.UpgradePreviewTextures[option];
        // The 0.5 has to match the threshold in the update: below it the fade factor would be
        // negative.
        if (highlight < 0.5f || frame == nullptr || texture < 0) {
            continue;
        }
        // A node on the left half shows its preview on the right, and the other way round.
        const bool left = tree.UpgradeNodePositions[static_cast<std::size_t>(n)].X < 241;
        // Turns the highlight's range of 0.5 to 0.75 into an opacity of 0 to 1: 0.625 gives 0.125
        // * 4 = 0.5.
        const fw::PackedColor fade = fw::PackedColor::White * ((highlight - 0.5f) * 4.0f);
        hud::DrawPieceAt(batch, catalog.GetTexture(texture, InterfaceSet), left ? 260 : 60, left ? 67 : 71, *frame,
                         fade);
        if (frameTexture >= 0) {
            // On both sides the border starts 4 units left of the preview and 2 above it, so move
            // the two together.
            hud::DrawPieceAt(batch, catalog.GetTexture(frameTexture, InterfaceSet), left ? 256 : 56, left ? 65 : 69,
                             tree.UpgradePreviewFrameRect, fade);
        }
    }
}

// Uses the same cursor steps as the nodes, with the root's own pieces. The root has no option, so
// it shows a caption instead of the details.
void UiManager::DrawUpgradeRoot(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet) const {
    const UpgradeTreeGroup& tree = Upgrades;
    const ModifierBoardGroup& board = Board;
    const std::int32_t step = tree.UpgradeCursorStep;
    hud::DrawPieceAt(batch, sheet, 216, 159, board.ModifierNodeRects[RootFrame], fw::PackedColor::White);
    if (tree.UpgradeCursor == Root && step > 3) {
        // The offset leads past the root's frame and fading cursor: steps 4, 5 and 6 pick pieces
        // 9, 10 and 11.
        if (const fw::IntRect* cursor = Entry(board.ModifierNodeRects, step + 5)) {
            hud::DrawPieceAt(batch, sheet, 216, 159, *cursor, fw::PackedColor::White);
        }
    } else if (tree.UpgradePrevCursor == Root && step == 3) {
        hud::DrawPieceAt(batch, sheet, 216, 159, board.ModifierNodeRects[FadingRootCursor], fw::PackedColor::White);
    }
    if (tree.UpgradeCursor == Root) {
        const std::shared_ptr<TextRenderer> font = SpriteAtlasCatalog::Instance().GetFont();
        const std::string_view caption = TextTables::Instance().GetSection3Text(RootCaption);
        // Subtracting the width makes the caption end at 467, the right edge that the activation
        // prompt uses as well.
        DrawText(font.get(), caption, 467 - TextWidth(font.get(), caption), 225, 0.0f, board.PanelShadeColor);
    }
}

// Draws the plate, portrait, price, texts and activation prompt of the node under the cursor, all
// moved by shake channel 5. It also writes PanelActivateHovered, which touch play needs before a
// click may activate the node.
void UiManager::DrawUpgradeDetails(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet) {
    const UpgradeTreeGroup& tree = Upgrades;
    const ModifierBoardGroup& board = Board;
    PanelMemory& memory = Shared.Panels;
    const std::int32_t n = tree.UpgradeCursor;
    const std::int32_t tier = UpgradeTierOf(n);
    if (tier < 0) {
        // Cleared for the root too; otherwise the flag of the node shown before would stay set
        // with no prompt on screen.
        memory.PanelActivateHovered = false;
        return;
    }
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<TextRenderer> font = catalog.GetFont();
    const TextTables& texts = TextTables::Instance();
    const PlayerProfile& profile = PlayerProfile::Instance();
    const fw::IntPoint2 shake = ShakeOffset(5);
    const std::int32_t sx = shake.X;
    const std::int32_t sy = shake.Y;
    const std::int32_t step = tree.UpgradeCursorStep;
    // Three settling phases: step 3 gives 1, step 4 gives 2, and steps 5 and up give 3. The
    // plate's size, the portrait and the moment the name appears follow from it.
    const std::int32_t w = std::clamp(step - 2, 1, 3);
    const std::int32_t k = UpgradeOptionOf(n);
    const bool unlockedTier = tier < profile.UpgradeCapacity;
    const bool bought = IsUpgradeBought(n);
    const bool available = IsUpgradeNodeAvailable(n);
    const bool touch = activeinput::IsTouchPlay();

    // An option past the text rows has neither name nor description.
    std::string_view name;
    std::string_view description;
    // A locked tier hides the name. Its hint starts at tier 2, so tier 4 reads text 16 + 4 - 2 =
    // 18, while tiers 0 and 1 have no hint.
    if (!unlockedTier) {
        name = LockedName;
        if (tier >= 2) {
            description = texts.GetSection3Text(FirstLockedTierHint + tier - 2);
        }
    } else if (k >= 0) {
        // Names and descriptions alternate in the section: option 7 has its name at 14 and its
        // description at 15.
        name = texts.GetSection5Text(2 * k);
        description = texts.GetSection5Text(2 * k + 1);
    }
    const std::int32_t nameWidth = TextWidth(font.get(), name);
    const std::int32_t hintAction = !touch && unlockedTier ? HintAction(k) : 0;
    const std::int32_t firstGlyph = hintAction != 0 ? MeasureActionGlyph(hintAction, true) : 0;
    const std::int32_t secondGlyph = hintAction != 0 ? MeasureActionGlyph(HintSecondAction, true) : 0;
    const std::int32_t joinWidth = hintAction != 0 ? TextWidth(font.get(), HintJoinText) : 0;
    // The same gaps as the x steps that draw the hint below. Glyphs of 12 and a joint of 6 give 3
    // + 12 + 2 + 6 + 2 + 12 = 37; change one place and the hint no longer fits its plate.
    const std::int32_t hintWidth = hintAction != 0 ? 3 + firstGlyph + 2 + joinWidth + 2 + secondGlyph : 0;

    // The plate behind the name, narrower and wider by a unit while the cursor settles.
    const bool flash = tree.UpgradeOnFrame == 0;
    // On the first frame of a switch-on the plate and the portrait turn white, and the badge is
    // left out.
    const fw::PackedColor plateColour = flash ? fw::PackedColor::White : board.PanelPlateColor;
    // A name 60 wide without a hint gives a plate from 52 to 133; the name itself runs from 68 to
    // 128.
    fw::IntRect plate(sx + 52, 207 + sy, nameWidth + 21 + hintWidth, 15);
    if (w == 1) {
        // The height goes from 13 to 17 and settles at 15, around the same centre line.
        plate = fw::IntRect(plate.X, plate.Y + 1, plate.Width + 1, plate.Height - 2);
    } else if (w == 2) {
        plate = fw::IntRect(plate.X, plate.Y - 1, plate.Width + 1, plate.Height + 2);
    }
    hud::DrawPiece(batch, sheet, plate, board.PanelPlatePixelRect, plateColour);
    // The last column inside the plate; its top and bottom units are painted in the shade colour.
    const std::int32_t plateRight = plate.X + plate.Width - 1;
    hud::DrawPiece(batch, sheet, fw::IntRect(plateRight, plate.Y, 1, 1), board.PanelPlatePixelRect,
                   board.PanelShadeColor);
    hud::DrawPiece(batch, sheet, fw::IntRect(plateRight, plate.Y + plate.Height - 1, 1, 1), board.PanelPlatePixelRect,
                   board.PanelShadeColor);
    if (hintAction != 0) {
        const fw::PackedColor dark = catalog.GetDarkColour();
        const std::int32_t centreY = plate.Y + plate.Height / 2;
        std::int32_t x = sx + 68 + nameWidth + 3;
        DrawActionGlyph(batch, hintAction, x + firstGlyph / 2, centreY, fw::PackedColor::White, dark, false);
        x += firstGlyph + 2;
        DrawText(font.get(), HintJoinText, x, sy + 207, 0.0f, dark);
        x += joinWidth + 2;
        DrawActionGlyph(batch, HintSecondAction, x + secondGlyph / 2, centreY, fw::PackedColor::White, dark, false);
    }

    if (const fw::IntRect* portrait = Entry(board.ModifierPortraitRects, w)) {
        hud::DrawPieceAt(batch, sheet, sx + 7, 182 + sy, *portrait, plateColour);
    }
    if (w > 1 && !flash) {
        if (const auto* badges = Entry(tree.UpgradeBadgeRects, k)) {
            hud::DrawPieceAt(batch, sheet, sx + 15, 190 + sy, (*badges)[bought ? 1 : 0], fw::PackedColor::White);
        }
    }
    if (!bought && available) {
        const std::int32_t price = UpgradePriceOf(n);
        // For 25 the tens stand at sx + 27 and the units at sx + 34, one digit pitch further. A
        // single digit goes to sx + 30, and the currency icon follows the units in either case.
        const std::int32_t unitsX = sx + 30 + (price >= 10 ? 4 : 0);
        DrawPrice(batch, sheet, price, NormalPriceRow, sx + 27, unitsX, 244 + sy);
        hud::DrawPieceAt(batch, sheet, unitsX + DigitAdvance + 1, 244 + sy, Currency.AltCurrencyIconRect,
                         fw::PackedColor::White);
    }

    // Reset before the condition, so the flag stays false while the pause after a switch runs or
    // the node cannot be bought, and no prompt is shown.
    memory.PanelActivateHovered = false;
    // Matches what the update accepts: the pause must be over and the node bought or available.
    // The price is not tested, so a node that costs too much still offers its prompt and the
    // attempt gets the refusal feedback.
    if (tree.UpgradeOpenTimer <= 0.0f && (bought || available)) {
        const bool on = bought && (profile.EnabledOptions & UpgradeNodeMask(n)) != 0;
        const std::string_view label =
            texts.GetSection3Text(!bought ? BuyLabel : on ? SwitchOffLabel : SwitchOnLabel);
        // Raising only affects the large touch label, whose taller frame then grows upward from
        // 207.
        memory.PanelActivateHovered = DrawButtonPrompt(batch, 467, 207, 0, label, activeinput::Pointer(), true, false).second;
    }

    // Placed by the node that was switched, which need not be the one under the cursor. The frame
    // starts 16 units left of that node's corner and 48 above it.
    if (const fw::IntRect* frame = Entry(board.SwitchOnFrames, tree.UpgradeOnFrame)) {
        if (const fw::IntPoint2* corner = Entry(tree.UpgradeNodePositions, tree.UpgradeAnimNode)) {
            hud::DrawPieceAt(batch, sheet, corner->X - 16 + sx, corner->Y - 48 + sy, *frame, fw::PackedColor::White);
        }
    }
    // The texts appear in turn as the cursor settles: the name from step 4 and the description
    // from step 5.
    if (step >= 5) {
        DrawText(font.get(), description, sx + 64, sy + 225, 330.0f, board.PanelPlateColor);
    }
    if (w > 1) {
        DrawText(font.get(), name, sx + 68, sy + 207, 330.0f, catalog.GetDarkColour());
    }
}

}  // namespace game
