// The run-modifier board over the dimmed play: the title, the eleven nodes with their icons, pips
// and cursor, the score row, the selected modifier's plate, portrait and texts, and the two prompts
// (whose hovers the next step reads).
#include <algorithm>
#include <array>
#include <charconv>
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
constexpr float DimStrength = 0.85f;
constexpr std::int32_t BoardSheet = 3;
constexpr std::int32_t DimSheet = 0;
// The title image: its entry in a language's label list, and where its row starts in the sheet.
constexpr std::int32_t TitleEntry = 12;
constexpr std::int32_t TitleX = 17;
constexpr std::int32_t TitleTop = 29;
constexpr std::int32_t TitleRowBase = 1035;
// Rows follow at this step for the languages before LastLanguage. The formula would give 1035 + 32
// * 11 = 1387 for language 11, whose row starts at 1771 instead, so it has its own base.
constexpr std::int32_t TitleRowStep = 32;
constexpr std::int32_t LastLanguage = 11;
constexpr std::int32_t LastLanguageRowBase = 1771;
// Pieces of the tables.
constexpr std::size_t BandEntry = 1;
constexpr std::size_t BackdropEntry = 9;
constexpr std::size_t NodeBaseEntry = 0;
constexpr std::size_t NodeFrameEntry = 2;
constexpr std::size_t FadingCursorEntry = 3;
constexpr std::size_t IconOff = 0;
constexpr std::size_t IconOn = 1;
constexpr std::size_t IconSwitchingOff = 2;
constexpr std::size_t PipOff = 0;
constexpr std::size_t PipOn = 1;
constexpr std::size_t PipSelected = 2;
// These two index ModifierPipRects as well, sharing entries 1 and 0 with PipOn and PipOff.
constexpr std::size_t ScoreIconEntry = 1;
constexpr std::size_t BestIconEntry = 0;
// The score rows' right edge, and the row tops.
constexpr std::int32_t ScoreRight = 467;
constexpr std::int32_t ScoreTop = 17;
constexpr std::int32_t BestIconTop = 34;
constexpr std::int32_t BestTextTop = 32;
// Texts: section 3 labels, section 5 names and descriptions (4 entries per modifier from 60).
constexpr std::int32_t ActivateLabelEntry = 25;
constexpr std::int32_t BestLabelEntry = 26;
constexpr std::int32_t CloseLabelEntry = 27;
constexpr std::int32_t ModifierTextBase = 60;
constexpr std::int32_t ModifierTextStride = 4;
constexpr float TextBoxWidth = 352.0f;
constexpr std::int32_t CloseLeft = 17;
constexpr std::int32_t CloseTop = 33;
constexpr std::int32_t MaxLevel = 2;

// Without a font the width is 0, so callers can still lay out the rest of the board.
std::int32_t TextWidth(const TextRenderer* font, std::string_view text) {
    return font != nullptr
               ? fw::TruncateToInt32(font->MeasureString(text, 0, 0, false, TextRenderer::NoLimits, 1.0f).X)
               : 0;
}

void DrawText(const TextRenderer* font, std::string_view text, std::int32_t x, std::int32_t y, float boxWidth,
              fw::PackedColor colour) {
    if (font != nullptr) {
        font->DrawString(text, fw::Vec2f(static_cast<float>(x), static_cast<float>(y)), fw::Vec2f(boxWidth, 0.0f),
                         colour, TextRenderer::AlignLeft, -1.0f, 0.0f, 1.0f);
    }
}

// Draws a text with its right edge at x; answers its left edge.
std::int32_t DrawTextLeftOf(const TextRenderer* font, std::string_view text, std::int32_t x, std::int32_t y,
                            fw::PackedColor colour) {
    const std::int32_t left = x - TextWidth(font, text);
    DrawText(font, text, left, y, 0.0f, colour);
    return left;
}

// A number written into a buffer of the caller's, so that drawing it allocates nothing.
struct NumberText {
    // Twelve characters hold any 32-bit value, the longest being -2147483648 with eleven, so
    // to_chars cannot run out of room and its error code needs no test.
    std::array<char, 12> digits{};
    std::string_view text;
    // Copying is forbidden because text points into this object's own digits; a copied view would
    // still point into the source.
    NumberText(const NumberText&) = delete;
    NumberText& operator=(const NumberText&) = delete;
    explicit NumberText(std::int32_t value) {
        const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
        text = std::string_view(digits.data(), static_cast<std::size_t>(result.ptr - digits.data()));
    }
};

fw::IntPoint2 ShakeOffset(std::int32_t channel) {
    const fw::Vec2f offset = SmallSingletonD::Instance().GetOffset(channel);
    // Truncation keeps the shake on whole pixels and drops movements of less than one pixel in
    // either direction.
    return fw::IntPoint2(fw::TruncateToInt32(offset.X), fw::TruncateToInt32(offset.Y));
}

}  // namespace

// Draws back to front: dimming, title, band and backdrop, nodes, score, details, then the close
// prompt. It is also where the hovers of both prompts are renewed, so UpdateModifierBoard depends
// on the board having been drawn.
void UiManager::DrawModifierBoard(fw::QuadBatch& batch) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(BoardSheet, InterfaceSet);
    // Channel 4 moves the node last switched. Channel 5, which ActivateModifier triggers, moves
    // the plate, portrait and texts of the selected modifier and the switch-on animation.
    const fw::IntPoint2 shake4 = ShakeOffset(4);
    const fw::IntPoint2 shake5 = ShakeOffset(5);

    hud::DrawPiece(batch, catalog.GetTexture(DimSheet, InterfaceSet), fw::IntRect(0, 0, ScreenWidth, ScreenHeight),
                   catalog.GetSolidTexel1(), catalog.GetDarkColour() * DimStrength);

    // The title image keeps its place within its row of the sheet.
    const std::int32_t language = GameSettings::Instance().Language();
    const auto& titles = catalog.GetLanguageLabelFrames();
    // A language without a row, or a row without this entry, leaves the title out and the rest of
    // the board is drawn as usual.
    if (const auto* row = hud::EntryAt(titles, language)) {
        if (const fw::IntRect* title = hud::EntryAt(*row, TitleEntry)) {
            // For language 2 the row starts at 1035 + 64 = 1099; a title stored at Y 1103 lies 4
            // pixels into it and is drawn at 29 + 4 = 33.
            const std::int32_t rowBase =
                language == LastLanguage ? LastLanguageRowBase : TitleRowBase + TitleRowStep * language;
            hud::DrawPieceAt(batch, catalog.GetTexture(PromptSheet, InterfaceSet), TitleX,
                             TitleTop + (title->Y - rowBase), *title, Shared.HighlightColor);
        }
    }

    const fw::IntRect band = Board.ModifierBoardRects[BandEntry];
    const fw::IntRect backdrop = Board.ModifierBoardRects[BackdropEntry];
    hud::DrawPieceAt(batch, sheet, 113, 50, band, fw::PackedColor::White);
    hud::DrawPieceAt(batch, sheet, 146, 27, backdrop, fw::PackedColor::White);

    DrawModifierNodes(batch, sheet, shake4);
    DrawModifierScore(batch, sheet);
    const std::optional<fw::IntPoint2> pointer = activeinput::Pointer();
    DrawModifierDetails(batch, sheet, shake5, pointer);

    const std::string_view closeLabel = TextTables::Instance().GetSection3Text(CloseLabelEntry);
    // DrawButtonPrompt is placed by its right edge, so the measured width is added to keep the
    // left edge at 17 whatever the label's length: a prompt 60 wide gets its right edge at 77.
    const std::int32_t closeRight = MeasureButtonPrompt(1, closeLabel, false) + CloseLeft;
    Shared.Panels.PanelCloseHovered =
        DrawButtonPrompt(batch, closeRight, CloseTop, 1, closeLabel, pointer, false, false).second;
}

// Each node is built up in layers: base, frame, icon, pips, cursor. The values are read from the
// profile on each draw, so a switch shows at once.
void UiManager::DrawModifierNodes(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet,
                                  fw::IntPoint2 shake) const {
    const PlayerProfile& profile = PlayerProfile::Instance();
    const std::int32_t step = Board.ModifierCursorStep;
    // The animation step doubles as the index of the cursor piece. At CursorMoveStep and below
    // there is no piece, and the selected node shows no cursor yet.
    const fw::IntRect* cursorFrame = step > ModifierBoardGroup::CursorMoveStep ? hud::EntryAt(Board.ModifierNodeRects, step)
                                                                               : nullptr;
    for (std::int32_t n = 0; n < ModifierBoardGroup::ModifierCount; ++n) {
        const auto node = static_cast<std::size_t>(n);
        fw::IntPoint2 p = Board.ModifierNodePositions[node];
        // Only the node last switched shakes, even if the cursor has since moved elsewhere.
        if (n == Board.ModifierAnimNode) {
            p = fw::IntPoint2(p.X + shake.X, p.Y + shake.Y);
        }
        const std::int32_t value = profile.GetOptionSelection(n);
        const bool on = value > 0;
        const bool selected = n == Board.ModifierCursor;
        hud::DrawPieceAt(batch, sheet, p.X, p.Y, Board.ModifierNodeRects[NodeBaseEntry], fw::PackedColor::White);
        hud::DrawPieceAt(batch, sheet, p.X, p.Y, Board.ModifierNodeRects[NodeFrameEntry], fw::PackedColor::White);
        // The switching-off icon replaces the others for just one frame of the off animation,
        // frame 2, and only on the node being switched.
        const std::size_t icon = n == Board.ModifierAnimNode && Board.ModifierOffFrame == 2 ? IconSwitchingOff
                                 : on                                                        ? IconOn
                                                                                             : IconOff;
        hud::DrawPieceAt(batch, sheet, p.X, p.Y, Board.ModifierIconRects[node][icon], fw::PackedColor::White);

        // Selection changes the look of lit pips only; an unlit pip is the same on a selected node
        // as on the others.
        const std::size_t lit = selected ? PipSelected : PipOn;
        // Node 0 carries its pip near its top, 3 pixels down, where the others have theirs 24
        // down.
        const std::int32_t firstPipY = n == 0 ? p.Y + 3 : p.Y + 24;
        hud::DrawPieceAt(batch, sheet, p.X + 24, firstPipY, Board.ModifierPipRects[on ? lit : PipOff],
                         fw::PackedColor::White);
        // Nodes 1 to 6 have a second pip, 6 pixels below the first, lit only at level 2. Node 3 at
        // value 1 therefore lights its first pip alone, and at value 2 both.
        if (n >= 1 && n <= 6) {
            hud::DrawPieceAt(batch, sheet, p.X + 24, p.Y + 30, Board.ModifierPipRects[value == MaxLevel ? lit : PipOff],
                             fw::PackedColor::White);
        }

        if (selected && cursorFrame != nullptr) {
            hud::DrawPieceAt(batch, sheet, p.X, p.Y, *cursorFrame, fw::PackedColor::White);
        } else if (n == Board.ModifierPrevCursor && step == ModifierBoardGroup::CursorMoveStep) {
            hud::DrawPieceAt(batch, sheet, p.X, p.Y, Board.ModifierNodeRects[FadingCursorEntry], fw::PackedColor::White);
        }
    }
}

// Both rows are laid out from the right edge leftwards, because the widths of the numbers vary and
// each piece starts from the left edge of the one before.
void UiManager::DrawModifierScore(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet) const {
    const std::shared_ptr<TextRenderer> font = SpriteAtlasCatalog::Instance().GetFont();
    const PlayerProfile& profile = PlayerProfile::Instance();

    const fw::IntRect scoreIcon = Board.ModifierPipRects[ScoreIconEntry];
    const std::int32_t scoreLeft = ScoreRight - scoreIcon.Width;
    hud::DrawPieceAt(batch, sheet, scoreLeft, ScoreTop, scoreIcon, fw::PackedColor::White);
    const NumberText total(ModifierScoreTotal);
    const NumberText sum(profile.ComputeOptionScore());
    // With an icon 15 wide, scoreLeft is 452; a total 20 wide then starts at 432, and the
    // separator ends at 430. Read from left to right, the row gives the sum, the separator and the
    // total.
    std::int32_t x = DrawTextLeftOf(font.get(), total.text, scoreLeft, ScoreTop, Shared.HighlightColor);
    x = DrawTextLeftOf(font.get(), ModifierScoreSeparatorText, x - 2, ScoreTop, Shared.HighlightColor);
    DrawTextLeftOf(font.get(), sum.text, x - 1, ScoreTop, Shared.HighlightColor);

    const fw::IntRect bestIcon = Board.ModifierPipRects[BestIconEntry];
    const std::int32_t bestLeft = ScoreRight - bestIcon.Width;
    hud::DrawPieceAt(batch, sheet, bestLeft, BestIconTop, bestIcon, fw::PackedColor::White);
    const NumberText best(profile.BestOptionScore);
    x = DrawTextLeftOf(font.get(), best.text, bestLeft, BestTextTop, Shared.AlertColor);
    DrawTextLeftOf(font.get(), TextTables::Instance().GetSection3Text(BestLabelEntry), x - 5, BestTextTop,
                   Shared.AlertColor);
}

// The order of drawing matters here: the portrait and the name go over the plate, so the plate
// comes first. Much of the layout depends on the cursor's animation step, which lets the details
// arrive piece by piece after each move.
void UiManager::DrawModifierDetails(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet,
                                    fw::IntPoint2 shake, std::optional<fw::IntPoint2> pointer) {
    const std::int32_t c = Board.ModifierCursor;
    if (c < 0 || c >= ModifierBoardGroup::ModifierCount) {
        // No modifier is shown, so neither is its prompt.
        Shared.Panels.PanelActivateHovered = false;
        return;
    }
    const auto node = static_cast<std::size_t>(c);
    const std::shared_ptr<TextRenderer> font = SpriteAtlasCatalog::Instance().GetFont();
    const TextTables& texts = TextTables::Instance();
    // Limiting the value to 0 to 2 keeps the description index below within this modifier's own
    // entries.
    const std::int32_t value = std::clamp(PlayerProfile::Instance().GetOptionSelection(c), 0, MaxLevel);
    const std::int32_t step = Board.ModifierCursorStep;
    // Turns the animation step into the plate's stage: step 3 gives 1, step 4 gives 2, step 5 and
    // later give 3. Earlier steps give 0 or less. The cap at 3 also keeps the last portrait in
    // place once the animation has moved on.
    const std::int32_t w = std::min(step - 2, 3);
    // On the first frame of the switch-on animation the plate and portrait turn white, and the
    // level piece is left out.
    const bool flashing = Board.ModifierOnFrame == 0;
    const fw::PackedColor plateColour = flashing ? fw::PackedColor::White : Board.PanelPlateColor;
    // Each modifier has its name first, then one description for each level: modifier 3 at value 2
    // has its name at 60 + 12 = 72 and its description at 72 + 1 + 2 = 75.
    const std::string_view name = texts.GetSection5Text(ModifierTextStride * c + ModifierTextBase);
    const std::string_view description = texts.GetSection5Text(ModifierTextStride * c + ModifierTextBase + 1 + value);

    // The name plate settles as the cursor animation runs: lower and shorter, then taller, then at rest.
    fw::IntRect plate(shake.X + 52, 207 + shake.Y, TextWidth(font.get(), name) + 21, 15);
    if (w == 1) {
        plate = fw::IntRect(plate.X, plate.Y + 1, plate.Width + 1, plate.Height - 2);
    } else if (w == 2) {
        plate = fw::IntRect(plate.X, plate.Y - 1, plate.Width + 1, plate.Height + 2);
    }
    const fw::IntRect pixel = Board.PanelPlatePixelRect;
    hud::DrawPiece(batch, sheet, plate, pixel, plateColour);
    // The two right-hand corner pixels are painted over in the shade colour, which takes the sharp
    // corners off the plate.
    const std::int32_t cornerX = plate.X + plate.Width - 1;
    hud::DrawPiece(batch, sheet, fw::IntRect(cornerX, plate.Y, 1, 1), pixel, Board.PanelShadeColor);
    hud::DrawPiece(batch, sheet, fw::IntRect(cornerX, plate.Y + plate.Height - 1, 1, 1), pixel, Board.PanelShadeColor);

    // The level piece only tells off from on, so levels 1 and 2 share the same one.
    if (w > 1 && !flashing) {
        hud::DrawPieceAt(batch, sheet, shake.X + 15, 190 + shake.Y, Board.ModifierLevelRects[node][value == 0 ? 0 : 1],
                         fw::PackedColor::White);
    }
    // The stage is also the portrait's index; a stage below 0 has no entry and draws no portrait.
    if (const fw::IntRect* portrait = hud::EntryAt(Board.ModifierPortraitRects, w)) {
        hud::DrawPieceAt(batch, sheet, shake.X + 7, 182 + shake.Y, *portrait, plateColour);
    }
    // During the cooldown the prompt is not drawn and its hover is cleared, so a click in touch
    // play cannot act on a prompt that is not on the screen.
    if (Shared.Panels.PanelCooldown <= 0.0f) {
        Shared.Panels.PanelActivateHovered =
            DrawButtonPrompt(batch, ScoreRight, 207, 0, texts.GetSection3Text(ActivateLabelEntry), pointer, false,
                             false)
                .second;
    } else {
        Shared.Panels.PanelActivateHovered = false;
    }
    // The animation belongs to the switched node, not to the selected one. No entry exists for
    // NoNode, so nothing is drawn when it is idle, and the clamp keeps the position lookup in
    // range whatever ModifierAnimNode holds.
    if (const fw::IntRect* frame = hud::EntryAt(Board.SwitchOnFrames, Board.ModifierOnFrame)) {
        const fw::IntPoint2 corner = Board.ModifierNodePositions[static_cast<std::size_t>(
            std::clamp(Board.ModifierAnimNode, 0, ModifierBoardGroup::ModifierCount - 1))];
        hud::DrawPieceAt(batch, sheet, corner.X - 16 + shake.X, corner.Y - 48 + shake.Y, *frame,
                         fw::PackedColor::White);
    }
    // The description waits for step 5, when the plate has come to rest; the name below already
    // appears one step earlier, at stage 2.
    if (step >= 5) {
        DrawText(font.get(), description, shake.X + 64, shake.Y + 225, TextBoxWidth, Board.PanelPlateColor);
    }
    if (w > 1) {
        DrawText(font.get(), name, shake.X + 68, shake.Y + 207, TextBoxWidth,
                 SpriteAtlasCatalog::Instance().GetDarkColour());
    }
}

}  // namespace game
