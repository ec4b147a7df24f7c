/*
 * Draws the title card, the main list with its scene, and the dialogs, and leaves the story to
 * MenuSubPanel. Drawing also changes state: Draw and DrawEntry move Cursor with the pointer, and
 * DrawDialog refreshes the hover flags that OnConfirm reads, so a pointer press is judged by the
 * last drawn frame. FillDrawingTables must run before the title card or scene is drawn, as both
 * take their source rectangles from its tables. EntryTop and PlaceEntry hold the entry layout for
 * drawing and for EntryHitArea alike, which keeps the two in step.
 */
#include <cmath>
#include <string>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/ScreenTransition.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextOverlayPanel.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/interface/UiManager.h"
#include "game/menus/GameSettings.h"
#include "game/menus/MenuScreen.h"
#include "game/menus/MenuSubPanel.h"
#include "game/services/InputBindings.h"
#include "game/services/PlatformServices.h"
#include "game/services/PlayerProfile.h"

namespace game {

namespace {

constexpr std::int32_t ScreenWidth = 480;
constexpr std::int32_t ScreenHeight = 270;
constexpr float DialogDim = 0.85f;
// Together with the width below this centres the text block: (480 - 275) / 2 is 102.5, cut to 102.
constexpr std::int32_t DialogTextX = 102;
constexpr float DialogTextWidth = 275.0f;
constexpr std::int32_t TitlePromptY = 204;
constexpr std::int32_t EntryLeftX = 15;
constexpr std::int32_t ConfirmColumn = 0;
constexpr std::int32_t BackColumn = 1;

// Text section 7 strings.
constexpr std::int32_t TextPressAny = 9;
constexpr std::int32_t TextWaiting = 12;
constexpr std::int32_t TextOldSave = 15;
constexpr std::int32_t TextOldSaveReset = 16;
constexpr std::int32_t TextOldSaveKeep = 17;
constexpr std::int32_t TextNotice = 18;
constexpr std::int32_t TextNoticeAfterTutorial = 19;
constexpr std::int32_t TextNoticeConfirm = 20;
constexpr std::int32_t TextTapAny = 129;

// Languages with their own logo and the taller entry layout.
bool IsWideLanguage(std::int32_t language) {
    return language == 7 || language == 8 || language == 9 || language == 11;
}

// A piece at its own size.
void DrawPiece(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, const fw::IntRect& source,
               std::int32_t x, std::int32_t y, fw::PackedColor colour = fw::PackedColor::White) {
    batch.DrawToRectangle(texture, fw::IntRect(x, y, source.Width, source.Height), source, colour);
}

void DrawBar(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, const fw::IntRect& area,
             fw::PackedColor colour) {
    // The texel's rectangle is stretched over the area and tinted, so a plain bar comes from the
    // same sheet as the pieces.
    batch.DrawToRectangle(texture, area, SpriteAtlasCatalog::Instance().GetSolidTexel3(), colour);
}

std::optional<fw::IntPoint2> PointerOf(const InputDeviceInterface* device) {
    // No device and a device without a pointer position look the same to the callers.
    return device != nullptr ? device->GetPointerPosition() : std::nullopt;
}

}  // namespace

void MenuScreen::FillDrawingTables() {
    // DrawTitleCard relies on this order: 0 fills the screen, 6 is drawn over it for every
    // language, and 1 to 5 are the logos it picks by language.
    TitleArtRects = {fw::IntRect(0, 0, 480, 270),     fw::IntRect(481, 1, 222, 130),  fw::IntRect(1031, 226, 162, 136),
                     fw::IntRect(839, 660, 162, 134), fw::IntRect(1010, 668, 171, 124), fw::IntRect(1200, 681, 193, 95),
                     fw::IntRect(481, 209, 143, 143)};
    // Entry 0 is a strip 4 pixels wide that DrawScene repeats across the screen. Entries 1 and 2
    // stand on the bottom edge, and 3 covers the full screen.
    SceneRects = {fw::IntRect(1019, 101, 4, 270), fw::IntRect(0, 768, 480, 224), fw::IntRect(0, 540, 480, 228),
                  fw::IntRect(0, 270, 480, 270)};
    for (std::int32_t i = 0; i < 8; ++i) {
        SceneAnimA[static_cast<std::size_t>(i)] = fw::IntRect(485 + 48 * i, 171, 48, 36);
        SceneAnimB[static_cast<std::size_t>(i)] = fw::IntRect(481 + 16 * i, 146, 16, 12);
    }
    // The frames lie eight to a row. Frame 10 is in column 2 of row 1, so it starts at x 448, y
    // 1952.
    for (std::int32_t i = 0; i < 17; ++i) {
        SceneAnimC[static_cast<std::size_t>(i)] = fw::IntRect((i % 8) * 224, 1856 + (i / 8) * 96, 224, 96);
    }
    // Frames are 57 wide but 64 apart, so the step must not be taken from the width.
    for (std::int32_t i = 0; i < 16; ++i) {
        SceneAnimD[static_cast<std::size_t>(i)] = fw::IntRect(484 + 64 * i, 457, 57, 185);
    }
    SceneStaticRect = fw::IntRect(514, 353, 45, 90);
    // DripRects, DripPositions and DripAmplitudes are read with one index, along with DripPhases.
    // A piece added to or removed from one must be changed in the others at the same place.
    DripRects = {fw::IntRect(839, 135, 2, 4),  fw::IntRect(741, 115, 7, 10), fw::IntRect(791, 118, 3, 4),
                 fw::IntRect(706, 99, 11, 25), fw::IntRect(757, 99, 5, 10),  fw::IntRect(806, 118, 2, 3),
                 fw::IntRect(791, 102, 2, 5),  fw::IntRect(806, 103, 2, 3),  fw::IntRect(808, 136, 2, 3),
                 fw::IntRect(757, 114, 5, 12), fw::IntRect(724, 102, 8, 17), fw::IntRect(806, 119, 2, 2),
                 fw::IntRect(741, 99, 7, 11)};
    DripPositions = {fw::IntPoint2(138, 75), fw::IntPoint2(152, 75), fw::IntPoint2(160, 81), fw::IntPoint2(181, 56),
                     fw::IntPoint2(199, 74), fw::IntPoint2(208, 88), fw::IntPoint2(217, 81), fw::IntPoint2(257, 88),
                     fw::IntPoint2(265, 80), fw::IntPoint2(281, 71), fw::IntPoint2(294, 75), fw::IntPoint2(319, 81),
                     fw::IntPoint2(323, 81)};
    DripAmplitudes = {1.1f, 2.0f, 1.1f, 3.0f, 2.0f, 1.1f, 1.1f, 1.1f, 1.1f, 2.0f, 2.0f, 1.1f, 2.0f};
}

void MenuScreen::Draw(fw::QuadBatch& batch) {
    if (State == StateStory) {
        MenuSubPanel::Instance().Draw(batch);
        return;
    }
    // Without its sheet nothing is drawn in this frame, and the pointer and hover handling below
    // is skipped too.
    const std::shared_ptr<fw::Texture2DObject> texture = SpriteAtlasCatalog::Instance().GetTexture(SheetIndex, SheetSet);
    if (!texture) {
        return;
    }
    if (State == StateTitleCard) {
        DrawTitleCard(batch, texture);
        return;
    }
    DrawScene(batch, texture);

    // A mouse that moves takes the highlight away until it rests on an entry.
    const InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice();
    const std::optional<fw::IntPoint2> pointer = PointerOf(device);
    // The first position seen counts as a move, because LastPointer is still empty. A pointer
    // value also proves that device is not null, which the next test depends on.
    if (pointer && (!LastPointer || *LastPointer != *pointer)) {
        if (!IsSubViewOrDialogOpen() && device->GetActiveDeviceKind() == InputDeviceInterface::KindKeyboard) {
            Cursor = CursorNone;
        }
        // The position is stored even while a sub-view or dialog is open. Otherwise closing it
        // would make an old move look new and drop the highlight.
        LastPointer = pointer;
    }

    // The entries come after the cursor was cleared, so the one under the pointer takes the
    // highlight back within the same frame.
    for (std::int32_t entry = 0; entry < 3; ++entry) {
        DrawEntry(batch, texture, EntryTop(entry), EntryLeftX, entry, EntryColor, pointer);
    }

    if (OptionsOpen) {
        return;
    }
    if (!IsDialogOpen()) {
        if (CreditsOpen) {
            TextOverlayPanel::Instance().Draw(batch);
        }
        return;
    }
    DrawDialog(batch, texture, pointer);
}

void MenuScreen::DrawTitleCard(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture) {
    DrawPiece(batch, texture, TitleArtRects[0], 0, 0);
    DrawPiece(batch, texture, TitleArtRects[6], 168, 58);
    // The x values centre each logo to within a pixel or two. The default one is 222 wide at 129,
    // which puts its middle at 240.
    switch (GameSettings::Instance().Language()) {
    case 7:
        DrawPiece(batch, texture, TitleArtRects[2], 158, 60);
        break;
    case 8:
        DrawPiece(batch, texture, TitleArtRects[5], 144, 82);
        break;
    case 9:
        DrawPiece(batch, texture, TitleArtRects[4], 153, 70);
        break;
    case 11:
        DrawPiece(batch, texture, TitleArtRects[3], 158, 62);
        break;
    default:
        DrawPiece(batch, texture, TitleArtRects[1], 129, 65);
        break;
    }
    // The prompt is hidden in the off part of the blink and as soon as another state is pending.
    if (!BlinkOn || PendingState != NoPendingState) {
        return;
    }
    const std::shared_ptr<TextRenderer> font = SpriteAtlasCatalog::Instance().GetFont();
    if (!font) {
        return;
    }
    std::int32_t index = InputBindings::Instance().GetActiveDeviceFlag() ? TextTapAny : TextPressAny;
    // A pending sync replaces either prompt with the waiting text.
    if (PlatformServices::Instance().IsSyncPending()) {
        index = TextWaiting;
    }
    const std::string& text = TextTables::Instance().GetText(TextSection, index);
    const float width = font->MeasureString(text, 0, 0, false, fw::Vec2f(0.0f, 0.0f), 1.0f).X;
    // Cutting to a whole number keeps the text on the pixel grid: a width of 101 gives 189.5,
    // drawn at 189.
    const float x = static_cast<float>(fw::TruncateToInt32((static_cast<float>(ScreenWidth) - width) / 2.0f));
    const auto draw = [&](float dx, float dy, fw::PackedColor colour) {
        font->DrawString(text, fw::Vec2f(x + dx, static_cast<float>(TitlePromptY) + dy), fw::Vec2f(0.0f, 0.0f), colour,
                         0, -1.0f, 0.0f, 1.0f);
    };
    // The shadow is drawn one pixel to the right and one pixel down, and the white text must come
    // last to lie on top.
    draw(1.0f, 0.0f, PromptShadowColor);
    draw(0.0f, 1.0f, PromptShadowColor);
    draw(0.0f, 0.0f, fw::PackedColor::White);
}

// Pieces are laid from back to front, so the order of the calls decides what covers what.
// Animators 0 to 3 drive the tables A to D, and each Frame is used as an index unchecked: it must
// stay below 8, 8, 17 and 16 in that order.
void MenuScreen::DrawScene(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture) {
    // The 4-pixel strip is drawn 120 times, the last at x 476.
    for (std::int32_t x = 0; x <= ScreenWidth - 1; x += SceneRects[0].Width) {
        DrawPiece(batch, texture, SceneRects[0], x, 0);
    }
    DrawPiece(batch, texture, SceneRects[1], 0, ScreenHeight - SceneRects[1].Height);
    DrawPiece(batch, texture, SceneRects[2], 0, ScreenHeight - SceneRects[2].Height);
    // The negative y puts the top 39 of the frame's 96 rows above the screen.
    DrawPiece(batch, texture, SceneAnimC[static_cast<std::size_t>(Animators[2].Frame)], 129, -39);
    DrawPiece(batch, texture, SceneStaticRect, 218, 2);
    DrawPiece(batch, texture, SceneAnimD[static_cast<std::size_t>(Animators[3].Frame)], 212, 76);
    // The full-screen piece goes over all the layers so far; the A and B animations and the drips
    // go over it.
    DrawPiece(batch, texture, SceneRects[3], 0, 0);
    DrawPiece(batch, texture, SceneAnimA[static_cast<std::size_t>(Animators[0].Frame)], 70, 126);
    DrawPiece(batch, texture, SceneAnimB[static_cast<std::size_t>(Animators[1].Frame)], 67, 124);
    for (std::size_t i = 0; i < DripRects.size(); ++i) {
        // Truncation is toward zero, so an amplitude of 1.1 moves a drip by one pixel only near
        // the peaks of the sine and leaves it in place otherwise.
        const std::int32_t bob = fw::TruncateToInt32(std::sin(DripPhases[i]) * DripAmplitudes[i]);
        DrawPiece(batch, texture, DripRects[i], DripPositions[i].X, DripPositions[i].Y + bob);
    }
}

std::int32_t MenuScreen::EntryTop(std::int32_t entry) const {
    const std::int32_t language = GameSettings::Instance().Language();
    const bool touch = InputBindings::Instance().GetActiveDeviceFlag();
    const bool wide = IsWideLanguage(language);
    // The bases and steps are matched so that the last entry ends near the same height in each
    // layout. Without touch the tops are 205, 224 and 243, or 196, 220 and 244 for wide languages;
    // with touch the last is again 243 or 244.
    const std::int32_t base = touch ? (wide ? 115 : 129) : (wide ? 172 : 186);
    const std::int32_t step = touch ? (wide ? 43 : 38) : (wide ? 24 : 19);
    return base + step * (entry + 1);
}

std::optional<MenuScreen::EntryPlacement> MenuScreen::PlaceEntry(std::int32_t topY, std::int32_t leftX,
                                                                 std::int32_t entry) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    std::int32_t language = GameSettings::Instance().Language();
    const auto& rows = catalog.GetLanguageLabelFrames();
    // A language outside the table uses row 0. The local value is replaced, not just the index,
    // because rowBottom below is computed from it too.
    if (language < 0 || language >= static_cast<std::int32_t>(rows.size())) {
        language = 0;
    }
    // Entry 0 has two labels, column 0 before the tutorial is finished and column 1 after it.
    // Entries 1 and 2 therefore move on to columns 2 and 3.
    const std::int32_t column = entry == 0 ? (PlayerProfile::Instance().TutorialFinished() ? 1 : 0) : entry + 1;
    const FrameStrip& row = rows[static_cast<std::size_t>(language)];
    // A row without this column gives no placement, so the entry is neither drawn nor hit.
    if (column >= static_cast<std::int32_t>(row.size())) {
        return std::nullopt;
    }
    const fw::IntRect& source = row[static_cast<std::size_t>(column)];
    const bool touch = InputBindings::Instance().GetActiveDeviceFlag();
    const float scale = touch ? 2.0f : 1.0f;
    const std::int32_t width = fw::TruncateToInt32(scale * static_cast<float>(source.Width));
    const std::int32_t height = fw::TruncateToInt32(scale * static_cast<float>(source.Height));
    const std::int32_t rowBottom = language == 11 ? 1771 : 1035 + 32 * language;
    std::int32_t x = leftX + 2;
    // Labels are lined up by where they end in the sheet, not by their tops. For language 2
    // rowBottom is 1099: a label 14 high that ends there, with topY 205, is placed at 203, and one
    // that ends at 1101 sits two pixels lower.
    const std::int32_t y = topY + 12 - height + (source.Y + source.Height - rowBottom);
    if (touch) {
        // Touch mirrors the entry to the right side. With leftX 15 and a width of 100, x goes from
        // 17 to 363, which leaves the same 17 pixels at the right edge.
        x = ScreenWidth - x - width;
    }
    // The hit area is the label with a border of 2 pixels, and DrawEntry uses it as the highlight
    // bar as well.
    return EntryPlacement{source, fw::IntRect(x, y, width, height), fw::IntRect(x - 2, y - 2, width + 4, height + 4)};
}

std::optional<fw::IntRect> MenuScreen::EntryHitArea(std::int32_t entry) const {
    // Cursor values outside the three drawn entries have no area here.
    if (entry < CursorPlay || entry > CursorCredits) {
        return std::nullopt;
    }
    const std::optional<EntryPlacement> placement = PlaceEntry(EntryTop(entry), EntryLeftX, entry);
    return placement ? std::optional<fw::IntRect>(placement->Hit) : std::nullopt;
}

void MenuScreen::DrawEntry(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, std::int32_t topY,
                           std::int32_t leftX, std::int32_t entry, fw::PackedColor colour,
                           std::optional<fw::IntPoint2> pointer) {
    PlayerProfile& profile = PlayerProfile::Instance();
    const std::optional<EntryPlacement> placement = PlaceEntry(topY, leftX, entry);
    if (!placement) {
        return;
    }
    const fw::IntRect& source = placement->Source;
    const fw::IntRect& destination = placement->Destination;
    const fw::IntRect& hit = placement->Hit;
    // The pointer takes the cursor only when no sub-view or dialog covers the list, so hovering
    // behind one changes nothing.
    if (Cursor != entry && pointer && hit.ContainsPoint(*pointer) && !IsSubViewOrDialogOpen()) {
        Cursor = entry;
    }
    if (Cursor == entry) {
        // The flash runs through shapes before it settles. For a hit area of 104 by 18, frame 1
        // shows only the white label, frame 2 a bar of 116 by 12, and frame 3 one of 102 by 20.
        // Other values show the bar with the label on it.
        switch (SelectFlashFrame) {
        case 1:
            batch.DrawToRectangle(texture, destination, source, fw::PackedColor::White);
            break;
        case 2:
            DrawBar(batch, texture, fw::IntRect(hit.X - 6, hit.Y + 3, hit.Width + 12, hit.Height - 6),
                    fw::PackedColor::White);
            break;
        case 3:
            DrawBar(batch, texture, fw::IntRect(hit.X + 1, hit.Y - 1, hit.Width - 2, hit.Height + 2),
                    fw::PackedColor::White);
            break;
        default:
            DrawBar(batch, texture, hit, fw::PackedColor::White);
            batch.DrawToRectangle(texture, destination, source, EntryHighlightTextColor);
            break;
        }
    } else {
        batch.DrawToRectangle(texture, destination, source, colour);
    }
    // A saved row outside the table shows no marker.
    const std::int32_t savedRow = profile.Snapshot.GameMode;
    // The range is tested before savedRow reaches GetTitleIconRect. The marker belongs to the play
    // entry alone and needs a run that can be resumed.
    if (entry == 0 && savedRow >= 0 && savedRow < ScreenTransition::ModeCount && profile.CanResumeRun()) {
        const fw::IntRect marker = ScreenTransition::Instance().GetTitleIconRect(savedRow);
        // A rectangle without width means there is no icon to draw for this row.
        if (marker.Width > 0) {
            DrawPiece(batch, texture, marker, destination.X + destination.Width + 4, destination.Y);
        }
    }
}

void MenuScreen::DrawDialog(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                            std::optional<fw::IntPoint2> pointer) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    DrawBar(batch, texture, fw::IntRect(0, 0, ScreenWidth, ScreenHeight), catalog.GetDarkColour() * DialogDim);
    std::int32_t textIndex = TextOldSave;
    // Both dialogs may be flagged open. The notice wins here just as in OnConfirm and OnBack, so
    // the text shown is the one being answered.
    if (NoticeOpen) {
        textIndex = PlayerProfile::Instance().TutorialFinished() ? TextNoticeAfterTutorial : TextNotice;
    }
    if (const std::shared_ptr<TextRenderer> font = catalog.GetFont()) {
        const std::string& text = TextTables::Instance().GetText(TextSection, textIndex);
        const fw::Vec2f box(DialogTextWidth, 0.0f);
        // The text is measured in the same box it is drawn in, so the height includes the wrapped
        // lines. A height of 60 puts the top at 105.
        const float height = font->MeasureString(text, 0, 0, false, box, 1.0f).Y;
        const std::int32_t y = fw::TruncateToInt32((static_cast<float>(ScreenHeight) - height) / 2.0f);
        font->DrawString(text, fw::Vec2f(static_cast<float>(DialogTextX), static_cast<float>(y)), box, EntryColor, 1,
                         -1.0f, 0.0f, 1.0f);
    }
    // The prompts are outside the font test, so the hover flags are refreshed even when there is
    // no font.
    if (NoticeOpen) {
        DrawCentredPrompt(batch, 207, ConfirmColumn, TextNoticeConfirm, pointer, DialogConfirmHover);
        // The notice has a single prompt. The other flag is cleared because OnConfirm reads both,
        // and a value left from an earlier draw would count as a hover.
        DialogBackHover = false;
        return;
    }
    DrawCentredPrompt(batch, 207, ConfirmColumn, TextOldSaveReset, pointer, DialogConfirmHover);
    DrawCentredPrompt(batch, 231, BackColumn, TextOldSaveKeep, pointer, DialogBackHover);
}

std::int32_t MenuScreen::DrawCentredPrompt(fw::QuadBatch& batch, std::int32_t topY, std::int32_t column,
                                           std::int32_t textIndex, std::optional<fw::IntPoint2> pointer, bool& hover) {
    UiManager& ui = UiManager::Instance();
    const std::string& label = TextTables::Instance().GetText(TextSection, textIndex);
    const std::int32_t width = ui.MeasureButtonPrompt(column, label, false);
    // The prompt is placed by its right edge. A width of 100 gives 290, so it spans 190 to 290,
    // the middle of the screen.
    const std::int32_t right = width + (ScreenWidth - width) / 2;
    const auto [drawn, over] = ui.DrawButtonPrompt(batch, right, topY, column, label, pointer, false, false);
    // Each draw writes the flag, true or false, so it also drops when the pointer leaves.
    hover = over;
    return drawn;
}

}  // namespace game
