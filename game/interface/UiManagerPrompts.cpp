/*
 * Lays out, draws and hit-tests prompts: a three-piece frame around a label and, outside touch
 * play, the glyph of the input to press. Button prompts name a glyph column and pass through
 * LayOutPrompt and PromptFrame; action prompts name an action id and take their frame from
 * ActionPromptHitArea. In both families the drawing code tests the pointer against the same
 * rectangle that the hit-area method returns. Nothing is cached: input device, bindings, settings
 * and atlas are read again on each call, so a measurement only fits a draw made under the same
 * device and settings.
 */
#include <memory>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/interface/UiManager.h"
#include "game/menus/GameSettings.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"

namespace game {

namespace {

// The three pieces of a frame: left cap, stretched middle, right cap.
struct FramePieces {
    fw::IntRect Left;
    fw::IntRect Middle;
    fw::IntRect Right;
};

// A strip with fewer than three pieces gives three default rectangles instead of an out-of-range
// read, so callers use the result without a check.
FramePieces PiecesOf(const FrameStrip& strip) {
    if (strip.size() < 3) {
        return {};
    }
    return {strip[0], strip[1], strip[2]};
}

// No pad in use: no glyphs, larger labels, prompts that are touch targets.
bool IsTouchPlay() { return InputBindings::Instance().GetActiveDeviceFlag(); }

// A null device counts as no pad.
bool IsPadActive() {
    const InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice();
    return device != nullptr && device->GetActiveDeviceKind() == InputDeviceInterface::KindPad;
}

// Both ends are inclusive. This check is what makes actionId - FirstActionId a usable index into
// PadBindings and KeyBindings, so it has to come before either lookup.
bool IsActionId(std::int32_t actionId) noexcept {
    return actionId >= UiManager::FirstActionId && actionId <= UiManager::LastActionId;
}

// The glyph of a pad button in the settings' glyph style. A button number or style past the
// table (a bindings file or a capture can hold any number) has no glyph: the empty rectangle.
fw::IntRect PadGlyph(std::int32_t button) {
    const std::int32_t style = GameSettings::Instance().PromptStyle();
    const auto& rows = SpriteAtlasCatalog::Instance().GetPromptGlyphRows();
    // The last row holds other glyphs and is no style.
    if (style < 0 || style > 2 || static_cast<std::size_t>(style) >= rows.size()) {
        return fw::IntRect::Empty;
    }
    const FrameStrip& row = rows[static_cast<std::size_t>(style)];
    if (button < 0 || static_cast<std::size_t>(button) >= row.size()) {
        return fw::IntRect::Empty;
    }
    return row[static_cast<std::size_t>(button)];
}

// The index is not checked here: the id must already have passed IsActionId. FirstActionId itself
// reads entry 0.
std::int32_t BoundPadButton(std::int32_t actionId) {
    return InputBindings::Instance().PadBindings[static_cast<std::size_t>(actionId - UiManager::FirstActionId)].GetCode();
}

// A label's width (truncated) and height at a scale, without wrapping; nothing without a font.
struct LabelSize {
    std::int32_t Width = 0;
    // Kept fractional, because the frame's growth is truncated only after this height has been
    // halved.
    float Height = 0.0f;
};

LabelSize MeasureLabel(const TextRenderer* font, std::string_view label, float scale) {
    if (font == nullptr) {
        return {};
    }
    const fw::Vec2f size = font->MeasureString(label, 0, 0, false, TextRenderer::NoLimits, scale);
    // Dropping the fraction keeps the horizontal layout in whole units: a width of 17.9 counts as
    // 17.
    return {fw::TruncateToInt32(size.X), size.Y};
}

void DrawLabel(const TextRenderer* font, std::string_view label, std::int32_t x, std::int32_t y, float scale) {
    if (font != nullptr) {
        font->DrawString(label, fw::Vec2f(static_cast<float>(x), static_cast<float>(y)), TextRenderer::NoLimits,
                         SpriteAtlasCatalog::Instance().GetDarkColour(), TextRenderer::AlignLeft, -1.0f, 0.0f, scale);
    }
}

// A frame piece at (x, y), extra units taller than its source; nothing while the sheet is not loaded.
void DrawPiece(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet, const fw::IntRect& source,
               std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t extra, fw::PackedColor colour) {
    if (sheet) {
        batch.DrawToRectangle(sheet, fw::IntRect(x, y, width, source.Height + extra), source, colour);
    }
}

// What a prompt shows and how wide it is; DrawButtonPrompt and MeasureButtonPrompt share it so that
// the drawn width is always the measured one.
struct PromptLayout {
    bool Touch = false;
    // Left at its default in touch play and for NoGlyphColumn, and empty when the glyph table has
    // no entry for the column.
    fw::IntRect Glyph;
    float Scale = 1.0f;
    LabelSize Label;
    // From the outer edge of the left cap to the outer edge of the right cap.
    std::int32_t Total = 0;
};

// Decides the input mode once and derives the glyph, the label scale and the total width from it,
// so the three cannot disagree within one prompt.
PromptLayout LayOutPrompt(const TextRenderer* font, std::int32_t column, std::string_view label, bool compact) {
    PromptLayout layout;
    layout.Touch = IsTouchPlay();
    if (!layout.Touch && column != UiManager::NoGlyphColumn) {
        // A pad player who asked for it gets confirm and back exchanged.
        if (IsPadActive() && GameSettings::Instance().IsConfirmBackSwapped() && (column == 0 || column == 1)) {
            // Only columns 0 and 1 reach this line, so the subtraction turns 0 into 1 and 1 into
            // 0; other columns keep their own glyph.
            column = 1 - column;
        }
        layout.Glyph = PadGlyph(column);
    }
    // A compact prompt keeps the small label even in touch play. PromptFrame compares against
    // exactly 2.0f to recognise a large label, so both places must use the same value.
    layout.Scale = layout.Touch && !compact ? 2.0f : 1.0f;
    layout.Label = MeasureLabel(font, label, layout.Scale);
    const FramePieces pieces = PiecesOf(SpriteAtlasCatalog::Instance().GetPromptJoinGlyphs());
    // With a glyph 10 wide, a label 30 wide and caps of 4, the total is 10 + 30 + 4 + 4 + 2 = 50.
    layout.Total = layout.Glyph.Width + layout.Label.Width + pieces.Left.Width + pieces.Right.Width + 2;
    return layout;
}

// The frame of a prompt right-aligned at x: where it is drawn and where it takes the pointer. A large
// label makes every piece taller; raised, the frame grows upward instead.
fw::IntRect PromptFrame(const PromptLayout& layout, const FramePieces& pieces, std::int32_t x, std::int32_t y,
                        bool raised) {
    const bool large = layout.Scale == 2.0f;
    // A large label 17 high adds (17 + 1) * 0.5 = 9 units to the height of the frame.
    const std::int32_t extra = large ? fw::TruncateToInt32((layout.Label.Height + 1.0f) * 0.5f) : 0;
    // With those 9 extra units a raised frame starts at y - 4 - 6, that is 10 units above y. A
    // small label ignores the raised flag.
    const std::int32_t frameY = large && raised ? y - extra / 2 - 6 : y;
    return fw::IntRect(x - layout.Total, frameY, layout.Total, pieces.Right.Height + extra);
}

}  // namespace

// Returns the prompt's total width and whether the pointer lies inside its frame. A missing font
// or sheet only drops the parts that need it; the width and the hover result are still worked out.
std::pair<std::int32_t, bool> UiManager::DrawButtonPrompt(fw::QuadBatch& batch, std::int32_t x, std::int32_t y,
                                                          std::int32_t column, std::string_view label,
                                                          std::optional<fw::IntPoint2> pointer, bool raised,
                                                          bool compact) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<TextRenderer> font = catalog.GetFont();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(PromptSheet, InterfaceSet);
    const FramePieces pieces = PiecesOf(catalog.GetPromptJoinGlyphs());
    const PromptLayout layout = LayOutPrompt(font.get(), column, label, compact);
    const std::int32_t total = layout.Total;
    const std::int32_t gw = layout.Glyph.Width;
    const fw::IntRect area = PromptFrame(layout, pieces, x, y, raised);
    const std::int32_t frameY = area.Y;
    // PromptFrame added the growth to the right cap's height, so subtracting that height recovers
    // it and the formula stays in one place.
    const std::int32_t extra = area.Height - pieces.Right.Height;
    const bool hovered = pointer.has_value() && area.ContainsPoint(*pointer);
    const fw::PackedColor frameColour = hovered ? fw::PackedColor::White : Shared.AlertColor;

    DrawPiece(batch, sheet, pieces.Right, x - pieces.Right.Width, frameY, pieces.Right.Width, extra, frameColour);
    // The middle piece runs under both caps and stops 2 units short of the outer edges: for x =
    // 100 and a total of 50 it covers 52 to 98.
    DrawPiece(batch, sheet, pieces.Middle, x - total + 2, frameY, total - 4, extra, frameColour);
    // With x = 100, caps of 4, a label of 30 and a glyph of 10, the text starts at 100 - 4 - 30 +
    // 1 = 67 and the glyph at 67 - 3 - 10 = 54, just where the left cap (50 to 54) ends. Without a
    // glyph the total is 40, the cap covers 60 to 64, and taking off the unused gap of 3 starts
    // the text at 64.
    const std::int32_t textX = x - pieces.Right.Width - layout.Label.Width + 1 - (gw == 0 ? 3 : 0);
    DrawLabel(font.get(), label, textX, frameY - 1, layout.Scale);
    if (!layout.Touch && sheet && !layout.Glyph.IsEmpty()) {
        // The glyph keeps the unraised top.
        batch.DrawToRectangle(sheet, fw::IntRect(textX - 3 - gw, y, gw, layout.Glyph.Height), layout.Glyph,
                              catalog.GetDarkColour());
    }
    DrawPiece(batch, sheet, pieces.Left, x - total, frameY, pieces.Left.Width, extra, frameColour);
    return {total, hovered};
}

// Gives the rectangle that DrawButtonPrompt tests for the same arguments, without drawing.
fw::IntRect UiManager::ButtonPromptHitArea(std::int32_t x, std::int32_t y, std::int32_t column, std::string_view label,
                                           bool raised, bool compact) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    return PromptFrame(LayOutPrompt(catalog.GetFont().get(), column, label, compact),
                       PiecesOf(catalog.GetPromptJoinGlyphs()), x, y, raised);
}

// The single source of an action prompt's frame: DrawActionPrompt reads its right edge, width and
// growth back from this rectangle. An id outside the action range gives a default rectangle.
fw::IntRect UiManager::ActionPromptHitArea(std::int32_t x, std::int32_t y, std::int32_t actionId,
                                           std::string_view label) const {
    if (!IsActionId(actionId)) {
        return fw::IntRect();
    }
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const FramePieces pieces = PiecesOf(catalog.GetPromptJoinGlyphs());
    const bool touch = IsTouchPlay();
    const LabelSize text = MeasureLabel(catalog.GetFont().get(), label, touch ? 1.3f : 1.0f);
    // A touch label 15 high adds (15 - 9) * 0.5 = 3 units; one lower than 9 makes the value
    // negative and the frame shorter than its source piece.
    const std::int32_t extra = touch ? fw::TruncateToInt32((text.Height - 9.0f) * 0.5f) : 0;
    const std::int32_t gw = touch ? 0 : MeasureActionGlyph(actionId, false);
    // In touch play the prompt moves right by its label's width.
    const std::int32_t right = touch ? x + text.Width : x;
    // In touch play with x = 100, a label of 30 and caps of 4, the right edge is 130 and the total
    // 40, so the frame covers 90 to 130.
    const std::int32_t total = gw + text.Width + pieces.Left.Width + pieces.Right.Width + 2;
    return fw::IntRect(right - total, y, total, pieces.Right.Height + extra);
}

// Prompts are right-aligned, so a caller that wants a given left edge adds this width to it and
// passes the sum as x, as DrawUpgradePanel does for its close prompt.
std::int32_t UiManager::MeasureButtonPrompt(std::int32_t column, std::string_view label, bool compact) const {
    return LayOutPrompt(SpriteAtlasCatalog::Instance().GetFont().get(), column, label, compact).Total;
}

// Returns whether the pointer is over the frame; an invalid id draws nothing and returns false.
// The scale and glyph width computed here repeat those of ActionPromptHitArea and must change
// together with them, or label and frame drift apart.
bool UiManager::DrawActionPrompt(fw::QuadBatch& batch, std::int32_t x, std::int32_t y, std::int32_t actionId,
                                 std::string_view label, fw::PackedColor frameColour,
                                 std::optional<fw::IntPoint2> pointer) {
    if (!IsActionId(actionId)) {
        return false;
    }
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<TextRenderer> font = catalog.GetFont();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(PromptSheet, InterfaceSet);
    const FramePieces pieces = PiecesOf(catalog.GetPromptJoinGlyphs());
    const bool touch = IsTouchPlay();
    const float scale = touch ? 1.3f : 1.0f;
    const LabelSize text = MeasureLabel(font.get(), label, scale);
    const std::int32_t gw = touch ? 0 : MeasureActionGlyph(actionId, false);
    const fw::IntRect area = ActionPromptHitArea(x, y, actionId, label);
    const std::int32_t extra = area.Height - pieces.Right.Height;
    // This edge already includes the shift to the right in touch play, so x itself is not used
    // again below.
    const std::int32_t right = area.X + area.Width;
    const std::int32_t total = area.Width;
    const bool hovered = pointer.has_value() && area.ContainsPoint(*pointer);
    const fw::PackedColor colour = hovered ? fw::PackedColor::White : frameColour;

    DrawPiece(batch, sheet, pieces.Right, right - pieces.Right.Width, y, pieces.Right.Width, extra, colour);
    DrawPiece(batch, sheet, pieces.Middle, right - total + 2, y, total - 4, extra, colour);
    const std::int32_t labelX = right - pieces.Right.Width - text.Width + (touch ? -1 : 1);
    DrawLabel(font.get(), label, labelX, y - 1, scale);
    // Outside touch play the cap ends where the glyph's space begins: with the right edge at 100,
    // caps of 4, a label of 30 and a glyph of 10, the label starts at 67 and the cap ends at 54.
    const std::int32_t leftCapEnd = touch ? labelX - 2 : labelX - 3 - gw;
    DrawPiece(batch, sheet, pieces.Left, leftCapEnd - pieces.Left.Width, y, pieces.Left.Width, extra, colour);
    if (!touch) {
        // DrawActionGlyph takes a centre, so half of the glyph's width is added to its left edge
        // here and taken off again there.
        DrawActionGlyph(batch, actionId, labelX - 3 - gw + gw / 2, y + 6, catalog.GetDarkColour(), colour, true);
    }
    return hovered;
}

// Centres the glyph of the action's bound pad button on (cx, cy). Halves round down, so a glyph 13
// wide at cx = 100 starts at 94. An empty glyph or a missing sheet draws nothing.
void UiManager::DrawActionGlyph(fw::QuadBatch& batch, std::int32_t actionId, std::int32_t cx, std::int32_t cy,
                                fw::PackedColor glyphColour, [[maybe_unused]] fw::PackedColor keyTextColour,
                                bool noShadow) const {
    // Only pad glyphs are drawn here, so the key text colour has nothing to colour.
    if (!IsActionId(actionId) || IsTouchPlay()) {
        return;
    }
    const fw::IntRect glyph = PadGlyph(BoundPadButton(actionId));
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(PromptSheet, InterfaceSet);
    if (glyph.IsEmpty() || !sheet) {
        return;
    }
    const std::int32_t left = cx - glyph.Width / 2;
    const std::int32_t top = cy - glyph.Height / 2;
    const auto draw = [&](std::int32_t dx, std::int32_t dy, fw::PackedColor colour) {
        batch.DrawToRectangle(sheet, fw::IntRect(left + dx, top + dy, glyph.Width, glyph.Height), glyph, colour);
    };
    if (!noShadow) {
        // The shadow is the same glyph in the dark colour, moved right, diagonally and down by one
        // unit. It is drawn first so that the real glyph goes over it, and it reaches one unit
        // past the glyph's right and bottom edges.
        const fw::PackedColor shadow = catalog.GetDarkColour();
        draw(1, 0, shadow);
        draw(1, 1, shadow);
        draw(0, 1, shadow);
    }
    draw(0, 0, glyphColour);
}

// With a pad active this is the width of the bound button's glyph, plus one on request, though a
// missing glyph stays 0. Otherwise it is the width of the framed key name, and plusOne has no
// effect. Touch play gets no zero here: the action prompts and DrawUpgradeDetails skip the call
// themselves.
std::int32_t UiManager::MeasureActionGlyph(std::int32_t actionId, bool plusOne) const {
    if (!IsActionId(actionId)) {
        return 0;
    }
    if (IsPadActive()) {
        const fw::IntRect glyph = PadGlyph(BoundPadButton(actionId));
        return glyph.IsEmpty() ? 0 : glyph.Width + (plusOne ? 1 : 0);
    }
    // The keyboard key frame around the key's name.
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<TextRenderer> font = catalog.GetFont();
    const std::string& name =
        InputBindings::Instance().KeyBindings[static_cast<std::size_t>(actionId - FirstActionId)].DisplayName;
    const FramePieces key = PiecesOf(catalog.GetPromptSmallGlyphs());
    // A key name 12 wide between caps of 4 measures 12 + 4 + 4 - 1 = 19.
    return MeasureLabel(font.get(), name, 1.0f).Width + key.Left.Width + key.Right.Width - 1;
}

// The position is fixed; only the size comes from the shared rectangle.
fw::IntRect UiManager::GetCornerButtonRect() const noexcept {
    return fw::IntRect(413, 14, Shared.CornerButtonRect.Width, Shared.CornerButtonRect.Height);
}

}  // namespace game
