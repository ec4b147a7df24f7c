/*
 * Draws two HUD indicators, the multiplier with its badge and the floor progress chart, both
 * placed from the right edge of the screen. Each call reads the current numbers from
 * ModifierRegistry and the atlas pieces from Indicators, and keeps nothing for the next call. The
 * multiplier picks one glyph row for the whole number and, on the plain row only, lays a partial
 * fill over it. The chart either draws one fixed shape for its kind or stacks the registry's marks
 * upward.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/interface/ActiveInput.h"
#include "game/interface/HudPieces.h"
#include "game/interface/UiManager.h"
#include "game/services/ModifierRegistry.h"

namespace game {

namespace {

constexpr std::int32_t ScreenWidth = 480;
// The two signs follow the ten digits in each row of LargeDigitRects, so these indices depend on
// that order.
constexpr std::int32_t PointGlyph = 10;
constexpr std::int32_t TimesGlyph = 11;
// Style rows of the large digits: plain, fill, the two pulse rows, the drop row and the fill's edge.
constexpr std::int32_t PlainRow = 0;
constexpr std::int32_t FillRow = 1;
constexpr std::int32_t FillEdgeRow = 5;

// The clamp keeps the index on a digit glyph: 12 shows as 9, where an unclamped 10 would pick the
// point.
std::int32_t Digit(std::int32_t value) { return std::clamp(value, 0, 9); }

// The style row and nudge of the multiplier's glyphs for an animation frame.
struct GlyphStyle {
    std::int32_t Row = PlainRow;
    std::int32_t Dx = 0;
    std::int32_t Dy = 0;
};

// Frames 1 and 2 slide the plain glyphs back from the right, 13 lifts them by one, and unlisted
// frames show them at rest.
GlyphStyle StyleOfFrame(std::int32_t frame) {
    switch (frame) {
        case 1: return {PlainRow, 2, 0};
        case 2: return {PlainRow, 1, 0};
        case 13: return {2, 0, -1};
        case 14: return {3, 0, 0};
        case 20: return {4, 0, 0};
        default: return {};
    }
}

}  // namespace

void UiManager::DrawMultiplierIndicator(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                                        std::int32_t rightMargin, std::int32_t y, std::int32_t whole,
                                        std::int32_t tenths, std::int32_t frame, float remainingFactor) {
    GlyphStyle style = StyleOfFrame(frame);
    // From 1 up, the phase can replace the frame's row but leaves its nudge; phase 2 keeps the
    // frame's row too.
    const std::int32_t cycle = ModifierRegistry::Instance().GetCapPhase();
    if (cycle == 1) {
        style.Row = PlainRow;
    } else if (cycle >= 3) {
        const std::int32_t r = (cycle - 3) % 3;
        // Phases 3, 4 and 5 give rows 0, 2 and 3, then repeat; the + 1 steps over the fill row.
        style.Row = r == 0 ? PlainRow : r + 1;
    }
    const auto& row = Indicators.LargeDigitRects[static_cast<std::size_t>(style.Row)];
    const std::int32_t top = y + style.Dy;

    // Right to left: tenths, point, whole, then the multiplication sign.
    const std::array<std::int32_t, 3> glyphs = {Digit(tenths), PointGlyph, Digit(whole)};
    std::array<std::int32_t, 3> lefts{};
    // With a margin of 10 and no nudge, the edge goes from 470 to 460, 456 and 446 as tenths,
    // point and whole are placed.
    std::int32_t edge = ScreenWidth - rightMargin + style.Dx;
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        const fw::IntRect glyph = row[static_cast<std::size_t>(glyphs[k])];
        edge -= glyph.Width;
        lefts[k] = edge;
        hud::DrawPieceAt(batch, texture, edge, top, glyph, fw::PackedColor::White);
    }
    if (cycle >= 1) {
        // Phases above 3 keep the third badge, at x 1686 in the atlas.
        const std::int32_t c = std::min(cycle, 3);
        const fw::IntRect badge(1608 + 26 * c, 665, 25, 25);
        const std::int32_t raise = c == 3 ? 2 : (c == 2 ? 1 : 0);
        // The badge hangs from y, not top, so it follows the sideways nudge through lefts but not
        // the vertical one.
        const std::int32_t badgeTop = (activeinput::IsTouchPlay() ? y + 21 : y - 9) - raise;
        hud::DrawPieceAt(batch, texture, lefts[2], badgeTop, badge, fw::PackedColor::White);
    }
    // This sign has no entry in lefts, so the fill below leaves it alone.
    const fw::IntRect times = row[TimesGlyph];
    hud::DrawPieceAt(batch, texture, edge - times.Width, top, times, fw::PackedColor::White);

    if (style.Row != PlainRow) {
        return;
    }
    // The glyphs fill from the top as the floors pass, with a softer edge row past a half line.
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        const auto g = static_cast<std::size_t>(glyphs[k]);
        const fw::IntRect fill = Indicators.LargeDigitRects[FillRow][g];
        const float filled = remainingFactor * static_cast<float>(fill.Height);
        // For a 17-high glyph, a factor of 0.45 gives 7.65: 7 full rows, and a fraction that calls
        // for the edge.
        const std::int32_t rows = fw::TruncateToInt32(filled);
        const float fraction = filled - std::floor(filled);
        if (fraction > 0.5f) {
            const fw::IntRect softer = Indicators.LargeDigitRects[FillEdgeRow][g];
            // One row taller than the fill and drawn before it, so its last row shows beneath.
            const fw::IntRect cut(softer.X, softer.Y, softer.Width, std::min(rows + 1, softer.Height));
            hud::DrawPieceAt(batch, texture, lefts[k], top, cut, fw::PackedColor::White);
        }
        const fw::IntRect cut(fill.X, fill.Y, fill.Width, std::min(rows, fill.Height));
        hud::DrawPieceAt(batch, texture, lefts[k], top, cut, fw::PackedColor::White);
    }
}

void UiManager::DrawFloorProgressIndicator(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                                           std::int32_t rightMargin, std::int32_t y, std::int32_t kind) {
    const ModifierRegistry& registry = ModifierRegistry::Instance();
    const fw::IntRect pixel = SpriteAtlasCatalog::Instance().GetSolidTexel1();
    const auto rect = [&](std::int32_t rx, std::int32_t ry, std::int32_t w, std::int32_t h, fw::PackedColor colour) {
        hud::DrawPiece(batch, texture, fw::IntRect(rx, ry, w, h), pixel, colour);
    };
    const fw::PackedColor white = fw::PackedColor::White;
    const auto& palette = Shared.Palette;

    // Kind 8 mixes the two sources: it takes entry A, but becomes k 1 and so stacks the B marks.
    const std::int32_t entry = kind == 0 || kind == 8 ? registry.GetFloorEntryA() : registry.GetFloorEntryB();
    const std::int32_t k = kind == 8 ? 1 : kind;
    const std::int32_t count = k == 1 ? registry.SumCountsB() : registry.SumCountsA();
    const std::int32_t o = ScreenWidth - rightMargin;
    const std::int32_t l = o + 5;
    const std::int32_t b = y + 18;
    const std::int32_t v = registry.GetLastTotal();

    switch (k) {
        case 2:
        case 4:
            rect(o + 4, b - v - 1, 1, v - 1, white);
            rect(l, b - v, 1, v - 1, white);
            rect(o + 6, b - v + 1, 1, v - 1, white);
            rect(o + 7, b - v + 2, 1, v - 1, white);
            if (v >= 1) {
                rect(o + 3, b + v - 4, 1, 1, white);
            }
            return;
        case 3:
            rect(l, b - v, 1, v - 1, white);
            rect(o + 6, b - v + 1, 1, v - 1, white);
            rect(o + 4, b + v - 3, 1, 1, white);
            return;
        case 5:
        case 6:
            rect(l, b - v, 1, v - 1, white);
            rect(o + 6, b - v + 1, 1, v - 1, white);
            if (k == 5) {
                // With v at 20, the white column is 19 high and this one 11, leaving 4 white at
                // each end.
                rect(l, b - v + 4, 1, v - 9, palette[5]);
                rect(o + 6, b - v + 5, 1, v - 9, palette[5]);
            } else {
                rect(l, b - v + 1, 1, v - 3, palette[4]);
                rect(o + 6, b - v + 1, 1, v - 3, palette[4]);
            }
            if (v >= 1) {
                rect(o + 4, b + v - 3, 1, 1, white);
            }
            return;
        default: break;
    }

    // Without an entry there is no chart, except for k 1, which still stacks its marks.
    if (k != 1 && entry < 1) {
        return;
    }
    if (entry > 0) {
        rect(l, b - entry, 1, entry - 1, palette[4]);
        rect(o + 6, b - entry + 1, 1, entry - 1, palette[4]);
    }
    // The marks stack upward from the baseline.
    const fw::IntRect flagPiece = Indicators.ProgressFlagPieceRect;
    // The marks start at the same baseline as the entry columns, so they are drawn over them.
    std::int32_t base = b;
    for (std::int32_t i = 0; i < count; ++i) {
        const GainRecord mark = k == 1 ? registry.SummarizeB(i) : registry.SummarizeA(i);
        const std::int32_t h = mark.Amount;
        // A kind outside the palette falls back to white instead of indexing past its ends.
        const fw::PackedColor colour = mark.Kind >= 0 && mark.Kind < static_cast<std::int32_t>(palette.size())
                                           ? palette[static_cast<std::size_t>(mark.Kind)]
                                           : white;
        switch (mark.Frame) {
            // A flat line takes no height, so base stays and the next mark starts at the same
            // level.
            case 1: rect(o + 1, base - 1, 10, 1, colour); break;
            case 2:
                // Only the lower half is painted, but base moves by the full amount: 7 paints 3
                // and climbs 7.
                rect(o + 3, base - h / 2, 6, h / 2, colour);
                base -= h;
                break;
            case 3: {
                const std::int32_t top = base - h;
                // These columns are a full h high and reach one unit further up than the
                // default's, closing the gap to the next mark.
                rect(l, top - 1, 1, h, colour);
                rect(o + 6, top, 1, h, colour);
                if (mark.Doubled) {
                    hud::DrawPiece(batch, texture, fw::IntRect(o + 10, top + (h - 4) / 2, 1, 2), flagPiece, colour);
                }
                base = top;
                break;
            }
            default: {
                const std::int32_t top = base - h;
                // With base 100 and h 10, the left column covers 90 to 98 and the right 91 to 99,
                // which leaves a gap between stacked marks.
                rect(l, top, 1, h - 1, colour);
                rect(o + 6, top + 1, 1, h - 1, colour);
                if (i == 0) {
                    rect(o + 4, base - 3, 1, 1, colour);
                }
                if (mark.Doubled) {
                    // The 4 is the flag's height, so it sits midway up the mark: 3 below the top
                    // when h is 10.
                    hud::DrawPieceAt(batch, texture, o + 8, top + (h - 4) / 2, flagPiece, colour);
                }
                base = top;
                break;
            }
        }
    }
}

}  // namespace game
