/*
 * Draws the weapon gauge of the HUD: an upright bar with a number and icon beside it, a fill, a
 * threshold mark and short animations. DrawGaugeForLevel turns the profile's gauge values into a
 * pixel length and fractions, compares the item value and threshold with those last shown, and
 * starts an animation in the shared Hud state when they differ. It then hands everything to
 * DrawGauge, which paints the layers in order and picks shapes by the animation frame. The frames
 * are counted down by StepWeaponDisplay, so drawing starts an animation and the update step moves
 * it on.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "framework/base/FloatConvert.h"
#include "framework/math/Vec2f.h"
#include "game/core/EasingDispatcher.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/data/WeaponTemplate.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "game/interface/HudPieces.h"
#include "game/interface/UiManager.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/ConstantTables.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/world/Player.h"

namespace game {

namespace {

constexpr std::int32_t TutorialMode = 4;
constexpr std::int32_t GaugeX = 24;
constexpr std::int32_t FullLength = 155;
constexpr std::int32_t TouchFullLength = 103;
constexpr float DropHold = 0.24f;
constexpr float FlashTime = 0.2f;
// Row of the cap table that holds the outline; rows 0 to 2 hold the fill's looks.
constexpr std::size_t FrameRow = 3;
constexpr std::size_t ValueIcon = 5;
constexpr std::size_t ValueColour = 1;
constexpr std::int32_t SheetSet = 3;
constexpr std::int32_t ObjectSheet = 3;

using CapPieces = std::array<fw::IntRect, 3>;

// The largest shot interval of the weapons the gauge is measured against (0 when none is known).
float LargestGaugeInterval() {
    const WeaponTemplateDatabase& weapons = WeaponTemplateDatabase::Instance();
    float largest = 0.0f;
    for (const std::int32_t id : ConstantTables::Instance().GetWeaponTemplateTable()) {
        // Ids outside the database are skipped, so a table of unknown ids leaves the result at 0.
        if (id >= 0 && id < weapons.Count()) {
            largest = std::max(largest, weapons.Get(id).Interval);
        }
    }
    return largest;
}

// A fraction of the capacity, within 0..1; empty without a capacity.
float Fraction(float value, float capacity, float empty) {
    // Written as a negation so that a NaN capacity also counts as no capacity.
    if (!(capacity > 0.0f)) {
        return empty;
    }
    const float fraction = value / capacity;
    return std::isnan(fraction) ? empty : std::clamp(fraction, 0.0f, 1.0f);
}

// The gauge's geometry in its narrow or wide form.
struct GaugeForm {
    std::int32_t length = 0;   // L'
    std::int32_t top = 0;      // y''
    std::size_t set = 0;       // s
    std::int32_t inset = 0;    // c
    std::int32_t minimum = 0;  // mn
    std::int32_t x = 0;
    std::int32_t bottom = 0;  // B

    // A fraction as a length, raised to the minimum when it is shorter but not zero.
    std::int32_t Units(float fraction) const {
        std::int32_t n = fw::TruncateToInt32(static_cast<double>(fraction) * static_cast<double>(length));
        // At length 100 a fraction of 0.01 gives 1 unit, raised to 3 in the narrow form; 0.005
        // truncates to 0 and stays invisible. Fractions above 1 give more than the length, so
        // callers cap the result.
        if (n >= 1 && n < minimum) {
            n = minimum;
        }
        return n;
    }
};

}  // namespace

// Works out the bar's size and fractions, then updates the shown values. It must see each change
// of the item value once, because the comparison with ShownItemValue is what starts the drop and
// rise animations.
void UiManager::DrawGaugeForLevel(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                                  std::int32_t baseY, const Player* player) {
    const PlayerProfile& profile = PlayerProfile::Instance();
    // The largest interval corresponds to the full length: a capacity of 2 against a largest of 4
    // gives 155 * 2 / 4 = 77 units after truncation.
    const float largest = LargestGaugeInterval();
    const float full =
        static_cast<float>(InputBindings::Instance().GetActiveDeviceFlag() ? TouchFullLength : FullLength);
    // No capacity or no known weapon: an empty gauge.
    const std::int32_t length =
        largest > 0.0f && Hud.GaugeCapacity > 0.0f ? fw::TruncateToInt32(full * Hud.GaugeCapacity / largest) : 0;
    const float fill = Fraction(profile.Gauge, Hud.GaugeCapacity, 0.0f);
    // Without a capacity the threshold becomes 1, which DrawGauge treats as no mark.
    const float threshold = Fraction(profile.GetGaugeThreshold(), Hud.GaugeCapacity, 1.0f);

    // Without a player the last shown value is reused, so no animation starts.
    const std::int32_t value = player != nullptr ? player->ItemSecondaryValue() : Hud.ShownItemValue;
    // A drop restarts the long animation at frame 8, even in the middle of another one. The frames
    // run down 8, 7, 6, rest at 5 while the hold lasts, then pass 4 and 3 to 0.
    if (value < Hud.ShownItemValue) {
        Hud.ItemValueHold = DropHold;
        Hud.ItemValueFrame = 8;
        Hud.ItemValueCountdown = 0;
        Hud.ItemValueFrameTimer = 0.0f;
    } else if (value > Hud.ShownItemValue && Hud.ItemValueFrame == 0) {
        // A rise uses only frames 2 and 1, and only from rest, so it can't cut a running drop
        // short.
        Hud.ItemValueFrame = 2;
        Hud.ItemValueCountdown = 2;
        Hud.ItemValueFrameTimer = 0.0f;
    }
    Hud.ShownItemValue = value;
    // Gain markers are held back while a drop animation is on frames 3 to 8.
    const float gain = Hud.GaugeGain > 0.0f && Hud.ItemValueFrame < 3 ? Hud.GaugeGain : 0.0f;
    if (threshold != Hud.ShownThreshold) {
        Hud.GaugeFlashFrame = 1;
        Hud.GaugeFlashTimer = FlashTime;
    }
    Hud.ShownThreshold = threshold;
    float ease = 0.0f;
    if (Hud.ItemValueFrame >= 6) {
        // Adding 1 to the fill makes the bar full for frames 6 to 8, whatever the gauge holds.
        ease = 1.0f;
    } else if (Hud.ItemValueFrame == 5) {
        // The hold runs from 0.24 down to 0 and serves as the ease's time, so the extra share
        // shrinks as the hold runs out.
        ease = std::min(EasingDispatcher::Ease(EasingDispatcher::Circ, EasingDispatcher::In, Hud.ItemValueHold, 0.0f,
                                               1.0f, DropHold),
                        1.0f);
    }
    // Subtracting the length keeps the bottom edge at baseY + 107 for every length.
    DrawGauge(batch, texture, baseY + 107 - length, length, fill, threshold, gain, ease, value, Hud.ItemValueFrame);
}

// Paints from back to front: outline, number and icon, fill with gain markers, threshold mark, and
// at frame 5 the held share. Here y is the bar's top, and fill, threshold, gain and ease are
// fractions of its length.
void UiManager::DrawGauge(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, std::int32_t y,
                          std::int32_t length, float fill, float threshold, float gain, float ease, std::int32_t value,
                          std::int32_t frame) {
    const PlayerProfile& profile = PlayerProfile::Instance();
    if (length < 1 || (profile.GameMode == TutorialMode && !GuidePresenter::Instance().IsPast22())) {
        return;
    }
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const fw::PackedColor white = fw::PackedColor::White;
    // Frame 3 raises the bar by one pixel; the number is placed from y and doesn't follow it.
    const std::int32_t lifted = y - (frame == 3 ? 1 : 0);

    const CapPieces& outline = Level.GaugeCapRects[0][FrameRow];
    hud::DrawPiece(batch, texture, fw::IntRect(GaugeX, lifted + 2, outline[1].Width, length - 4), outline[1], white);
    hud::DrawPieceAt(batch, texture, GaugeX, lifted + length - outline[0].Height, outline[0], white);
    hud::DrawPieceAt(batch, texture, GaugeX, lifted, outline[2], white);

    // The number and its icon hop one pixel right and up on these frames.
    const std::int32_t jolt = frame == 1 || frame == 2 || frame == 8 ? 1 : 0;
    if (const std::shared_ptr<TextRenderer> font = catalog.GetFont()) {
        const std::int32_t textY = y - jolt + (length - 3 - font->GetLineHeight() / 4) / 2;
        font->DrawNumber(value, fw::Vec2f(static_cast<float>(29 + jolt), static_cast<float>(textY)),
                         catalog.GetObjectColours()[ValueColour], 1.0f);
        if (const fw::IntRect* icon = hud::EntryAt(catalog.GetGaugeValueIconRects(), ValueIcon)) {
            hud::DrawPieceAt(batch, catalog.GetTexture(ObjectSheet, SheetSet),
                             28 + jolt + fw::TruncateToInt32(font->MeasureNumber(value, 1.0f)), textY + 1, *icon,
                             white);
        }
    }
    // Frame 6 shows the outline empty, a blink between the solid frame 7 and the held frame 5.
    if (frame == 6) {
        return;
    }

    // The wide form reaches one pixel past the outline at both ends: the top moves up 1 and the
    // length grows by 2.
    const bool wide = frame == 8 || frame == 2;
    GaugeForm form;
    form.length = wide ? length + 2 : length;
    form.top = wide ? lifted - 1 : lifted;
    form.set = wide ? 1 : 0;
    form.inset = wide ? 4 : 2;
    // Each minimum is one more than the inset, so the shortest raised segment still has a middle
    // one pixel high.
    form.minimum = wide ? 5 : 3;
    form.x = GaugeX - static_cast<std::int32_t>(form.set);
    form.bottom = form.top + form.length;

    // A segment of n units rising from the bottom: its middle, its bottom cap cropped to fit, and
    // either a tick on its top or, when full, the top cap. Answers the segment's top.
    const auto segment = [&](std::int32_t x, const CapPieces& pieces, std::int32_t n, bool belowFull,
                             const fw::IntRect& tick) {
        // Near the full length the middle starts lower, leaving room for the top cap. Its lower
        // end stays at bottom - inset in either case: with length 100 and inset 2, n = 99 covers
        // 97 down to 2 units above the bottom.
        const std::int32_t overlap = n > form.length - form.inset ? form.inset : 0;
        const std::int32_t middleTop = form.bottom - n + overlap;
        const std::int32_t middleHeight = n - form.inset - overlap;
        std::int32_t top = form.bottom - std::min(n, pieces[0].Height);
        if (middleHeight >= 1) {
            hud::DrawPiece(batch, texture, fw::IntRect(x, middleTop, pieces[1].Width, middleHeight), pieces[1], white);
            top = std::min(top, middleTop);
        }
        const std::int32_t rows = std::min(n, pieces[0].Height);
        // Keeps the lowest rows of the cap: 3 units of a cap 5 high start 2 rows down in the
        // source.
        const fw::IntRect capSource(pieces[0].X, pieces[0].Y + pieces[0].Height - rows, pieces[0].Width, rows);
        hud::DrawPieceAt(batch, texture, x, form.bottom - rows, capSource, white);
        if (belowFull) {
            hud::DrawPieceAt(batch, texture, x, top, tick, white);
        } else {
            hud::DrawPieceAt(batch, texture, x, form.top, pieces[2], white);
            top = form.top;
        }
        return top;
    };

    // raw may exceed the length because of the ease; it is kept beside the capped value to tell a
    // full bar from a partial one.
    const std::int32_t raw = form.Units(fill + ease);
    const std::int32_t filled = std::min(raw, form.length);
    // Row 2 is the look of frames 8 and 4; otherwise row 1 is a partial bar and row 0 a full one.
    const std::size_t row = frame == 8 || frame == 4 ? 2 : (raw < form.length ? 1 : 0);
    if (frame == 7) {
        // One solid block inside the outline. DrawGaugeForLevel passes an ease of 1 at this frame,
        // so filled equals the length.
        hud::DrawPiece(batch, texture, fw::IntRect(25, form.top + 1, Shared.SolidPixelRect.Width, filled - 2),
                       Shared.SolidPixelRect, white);
    } else if (filled >= 1) {
        const std::int32_t top = segment(form.x, Level.GaugeCapRects[form.set][row], filled, raw < form.length,
                                         Level.GaugeTickRects[form.set]);
        if (frame <= 2 && gain > 0.0f) {
            const fw::IntRect& marker = Level.GaugeMarkerRects[form.set];
            // At least the minimum, but no more than the fill itself, so the markers stay on the
            // filled part.
            const std::int32_t markers =
                std::min({std::max(fw::TruncateToInt32(gain * static_cast<float>(form.length)), form.minimum),
                          form.length, filled});
            for (std::int32_t j = -1; j <= markers; ++j) {
                const std::int32_t markY = top + j;
                // Drops the rows that would touch the bar's top or bottom edge, including the row
                // at j = -1 when the fill is near full.
                if (form.top < markY && markY < y + form.length - marker.Height) {
                    hud::DrawPieceAt(batch, texture, form.x, markY, marker, white);
                }
            }
        }
    }

    if (threshold < 1.0f) {
        const std::int32_t mark = std::min(form.Units(threshold), form.length);
        const fw::PackedColor colour =
            Level.GaugeValueColors[static_cast<std::size_t>(std::clamp(Hud.GaugeFlashFrame, 0, 2))];
        // Five strips, each one pixel further right and up, form a slanted mark that starts left
        // of the bar.
        for (std::int32_t i = 0; i < 5; ++i) {
            const fw::IntRect place(23 - static_cast<std::int32_t>(form.set) + i, form.top + form.length - 1 - mark - i,
                                    1, 2);
            hud::DrawPiece(batch, texture, place, catalog.GetSolidTexel1(), colour);
        }
    }

    if (frame == 5) {
        // The hold of a drop: the share given up, drawn with the frame's own pieces.
        const std::int32_t heldRaw = form.Units(std::min(ease, 1.0f));
        const std::int32_t held = std::min(heldRaw, form.length);
        if (held >= 1) {
            // Painted over the lower end of the main segment, which already includes the ease:
            // with length 100, fill 0.5 and ease 0.25 the main one reaches 75 units and this one
            // covers the lowest 25. Tick entries 2 and 3 belong to this segment, 0 and 1 to the
            // two forms.
            segment(GaugeX, outline, held, heldRaw < form.length, Level.GaugeTickRects[row + 2]);
        }
    }
}

}  // namespace game
