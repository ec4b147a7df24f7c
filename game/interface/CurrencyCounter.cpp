/*
 * Draws one of two currency counters: an icon, five digits, and a small signed amount still to be
 * banked. ShowValues turns the banking timer into the numbers and marker for this frame, and the
 * draw then lays everything out leftward from the icon. Drawing also changes state: it starts
 * digit bumps, plays their sounds and remembers the last marker in Currency. The end of a transfer
 * is seen by comparing the current timer with Hud.PreviousBankingTimer, so the caller must update
 * that field only after the counters are drawn.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

#include "framework/base/FloatConvert.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/interface/HudPieces.h"
#include "game/interface/UiManager.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/MathUtil.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {

constexpr std::int32_t TutorialMode = 4;
constexpr std::int32_t CounterDigits = 5;
constexpr std::int32_t CurrencyLimit = 99999;
constexpr std::int32_t DimmedRow = 0;
constexpr std::int32_t BumpRow = 3;
constexpr std::int32_t FirstShortFrame = 7;
constexpr std::size_t PlusGlyph = 10;
constexpr std::size_t MinusGlyph = 11;
constexpr float HalfTransfer = 0.5f;

// The other value arrives as 64 bits because base plus gain can exceed 32 bits; it is clamped back
// into range before the digits are compared.
std::int32_t DifferingDigit(std::int32_t base, std::int64_t other) noexcept {
    const auto clamped = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        other, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    return MathUtil::HighestDifferingDigit(base, clamped);
}

// What a counter shows this frame: the banked value S, the pending value Q, the bump marker a and
// the transfer width d.
struct CounterValues {
    std::int32_t shown = 0;
    std::int32_t pending = 0;
    std::int32_t marker = 0;
    std::int32_t width = 0;
};

// The timer falls from 1 to 0 over a transfer. With base 250, gain 100 and timer 0.75, a quarter
// has elapsed, so moved is 100 * 0.25 / 0.5 = 50: the counter shows 300 and 50 is still pending.
// From the halfway point on, the banked and pending values passed in are shown as they are.
CounterValues ShowValues(std::int32_t banked, std::int32_t pending, std::int32_t gain, std::int32_t base, float timer,
                         float previousTimer) {
    CounterValues v{banked, pending, 0, 0};
    if (gain != 0 && timer > HalfTransfer) {
        // First half: the amount moves across.
        const float t = 1.0f - timer;
        const std::int32_t moved = fw::TruncateToInt32(static_cast<float>(gain) * t / HalfTransfer);
        v.pending = static_cast<std::int32_t>(std::int64_t{gain} - moved);
        // Only the displayed total is limited to 0-99999; the pending amount keeps the full
        // remainder of the gain, which may be negative.
        v.shown = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{base} + moved, 0, CurrencyLimit));
        v.marker = MathUtil::HighestDifferingDigit(base, v.shown);
        v.width = DifferingDigit(base, std::int64_t{base} + gain);
    } else if (gain != 0 && timer > 0.0f) {
        // Second half: the bump marker sweeps from the units to the highest changed digit.
        v.width = DifferingDigit(base, std::int64_t{base} + gain);
        // With width 3, timer 0.25 gives 1.5, cut to 1, so the marker is -1; timer 0.1 gives 2.4,
        // so it is -2. While the timer is above 0 the product stays below the width, which leaves
        // the last position to the branch below.
        const std::int32_t k = fw::TruncateToInt32((HalfTransfer - timer) * 2.0f * static_cast<float>(v.width));
        v.marker = k <= 1 ? -1 : -k;
    } else if (gain >= 1 && previousTimer > 0.0f) {
        // The transfer ended this frame: the remaining positions bump.
        v.width = DifferingDigit(base, std::int64_t{base} + gain);
        v.marker = -v.width;
    }
    // Keeps -marker - 1 within 0-4, the valid indices of the per-digit arrays.
    v.marker = std::clamp(v.marker, -CounterDigits, CounterDigits);
    v.width = std::clamp(v.width, -CounterDigits, CounterDigits);
    return v;
}

// Moves the pen past a glyph of width w, leftward: one unit of gap, or in panel style one unit of
// overlap.
std::int32_t StepLeft(std::int32_t pen, std::int32_t width, bool panelStyle) noexcept {
    // From pen 100, a glyph 6 wide moves the pen to 93, or to 95 in panel style.
    return panelStyle ? pen + 1 - width : pen - 1 - width;
}

}  // namespace

void UiManager::DrawCurrencyCounter(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                                    std::int32_t rightMargin, std::int32_t y, std::int32_t counter,
                                    std::int32_t bankingFrame, bool panelStyle) {
    const PlayerProfile& profile = PlayerProfile::Instance();
    // The range test has to come before the cast below, since the counter indexes arrays of two.
    if ((profile.GameMode == TutorialMode && !GuidePresenter::Instance().IsPast27()) || counter < 0 || counter > 1) {
        return;
    }
    const auto c = static_cast<std::size_t>(counter);
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const fw::PackedColor white = fw::PackedColor::White;
    const bool first = counter == 0;
    // Counter 0 pairs BonusCurrency as the banked value with Currency as the pending one; counter
    // 1 does the same with UpgradePoints and UpgradeCurrency.
    const CounterValues v = ShowValues(
        first ? profile.BonusCurrency : profile.UpgradePoints, first ? profile.Currency : profile.UpgradeCurrency,
        first ? Hud.FirstBankingGain : Hud.SecondBankingGain, first ? Hud.FirstBankingBase : Hud.SecondBankingBase,
        Hud.BankingTimer, Hud.PreviousBankingTimer);
    const std::int32_t gain = first ? Hud.FirstBankingGain : Hud.SecondBankingGain;

    std::array<std::int32_t, 5>& bumpFrames = Currency.CurrencyDigitFrames[c];
    // A bump starts only when the marker is further below zero than at the last draw, so each
    // position fires once as the sweep advances. Marker -3 gives index 2, the hundreds, because
    // index 0 is the units.
    if (v.marker < 0 && v.marker < Currency.CurrencyBumpDigit[c]) {
        const auto j = static_cast<std::size_t>(-v.marker - 1);
        // A digit that is already rolling restarts silently.
        if (bumpFrames[j] == 0) {
            const std::int32_t sound = gain >= 1 ? 188 : 187;
            SoundManager::Instance().Play(panelStyle ? sound + 2 : sound);
        }
        bumpFrames[j] = 1;
        Currency.CurrencyDigitTimers[c][j] = 0.0f;
    }
    // Stored on every draw, so a marker back at 0 arms the bumps for the next transfer.
    Currency.CurrencyBumpDigit[c] = v.marker;

    std::int32_t nudge = 0;
    // Banking frames 3 and 4 push the small amount sideways, to the right when the counter shows 0
    // and otherwise to the left, and switch it to digit row 2.
    if (bankingFrame == 3) {
        nudge = v.shown == 0 ? 2 : -2;
    } else if (bankingFrame == 4) {
        nudge = v.shown == 0 ? 3 : -1;
    }
    const std::int32_t pendingRow = nudge == 0 ? counter : 2;

    const FrameStrip& icons = catalog.GetCurrencyIconRects();
    std::int32_t styleRow = counter + 1;
    const fw::IntRect* icon = hud::EntryAt(icons, counter);
    // Later banking frames restyle the first counter alone: frame 7 takes digit row 4 and icon 2,
    // frame 8 takes row 3 and icon 3.
    if (first && bankingFrame >= FirstShortFrame) {
        styleRow = 10 - bankingFrame + 1;
        icon = hud::EntryAt(icons, bankingFrame - 5);
    }
    if (panelStyle) {
        icon = &Currency.AltCurrencyIconRect;
    }
    const auto& font = panelStyle ? catalog.GetPanelCounterDigitRects() : catalog.GetCounterDigitRects();
    // Returns null when the row or the digit has no entry, so callers must test the result before
    // using its width.
    const auto glyphAt = [&font](std::int32_t row, std::int64_t digit) -> const fw::IntRect* {
        const FrameStrip* strip = hud::EntryAt(font, row);
        return strip != nullptr ? hud::EntryAt(*strip, digit) : nullptr;
    };

    const std::int32_t iconWidth = icon != nullptr ? icon->Width : 0;
    // The layout is anchored on the right: margin 12 and an icon 8 wide put left at 480 - 12 - 8 =
    // 460, and the digits grow leftward from there.
    const std::int32_t left = (panelStyle ? 476 : 480) - rightMargin - iconWidth;
    if (icon != nullptr) {
        hud::DrawPieceAt(batch, texture, panelStyle ? left + 3 : left + 1, panelStyle ? y : y - 1, *icon, white);
    }

    // Five digits from the units leftward: the value's own, then dimmed zeros.
    std::int32_t pen = left;
    std::int32_t position = 0;
    // For 305 this draws 5, 0 and 3 and leaves two positions to the loop below. A value of 0 draws
    // nothing here.
    for (std::int32_t rest = v.shown; rest > 0 && position < CounterDigits; rest /= 10, ++position) {
        const std::int32_t bump = bumpFrames[static_cast<std::size_t>(position)];
        const fw::IntRect* glyph = glyphAt(bump == 1 ? BumpRow : styleRow, rest % 10);
        if (glyph == nullptr) {
            continue;
        }
        pen = StepLeft(pen, glyph->Width, panelStyle);
        const std::int32_t lift = bump == 1 ? 2 : (bump == 2 ? -1 : 0);
        hud::DrawPieceAt(batch, texture, pen, y + lift, *glyph, white);
    }
    for (; position < CounterDigits; ++position) {
        // An empty counter still shows its units zero in the normal style rather than dimmed.
        const bool unitsOfZero = v.shown == 0 && position == 0;
        if (const fw::IntRect* glyph = glyphAt(unitsOfZero ? styleRow : DimmedRow, 0)) {
            pen = StepLeft(pen, glyph->Width, panelStyle);
            hud::DrawPieceAt(batch, texture, pen, y, *glyph, white);
        }
    }
    const std::int32_t digitsLeft = pen;

    if (v.marker != 0) {
        const std::array<fw::IntRect, 5>& sparkles =
            panelStyle ? Currency.AltCurrencySparkleRects[c] : Currency.CurrencySparkleRects[c];
        // While the marker is positive it is itself the number of sparkles; once it turns negative
        // the transfer width takes over.
        const std::int32_t count = v.marker >= 0 ? v.marker : v.width;
        std::int32_t sparklePen = left;
        for (std::int32_t k = count; k >= 1; --k) {
            // Neighbouring positions use successive frames of the five, so a change of
            // SparkleFrame shifts the pattern along the row.
            const fw::IntRect& sparkle = sparkles[static_cast<std::size_t>((k + Hud.SparkleFrame) % 5)];
            sparklePen = StepLeft(sparklePen, sparkle.Width, panelStyle);
            // In the second half the positions already reached keep no sparkle.
            const bool reached = v.marker < 0 && count - k < -v.marker;
            if (!reached) {
                hud::DrawPieceAt(batch, texture, sparklePen, y, sparkle, white);
            }
        }
    }

    if (v.pending != 0) {
        const auto& smallDigits = panelStyle ? Currency.AltSmallDigitRects : Currency.SmallDigitRects;
        const std::array<fw::IntRect, 12>& row = smallDigits[static_cast<std::size_t>(pendingRow)];
        std::int32_t smallPen = digitsLeft + (panelStyle ? 5 : 3);
        const auto drawSmall = [&](const fw::IntRect& glyph) {
            // The nudge is added at drawing time and not to the pen, so it shifts the whole amount
            // once instead of adding up per glyph.
            hud::DrawPieceAt(batch, texture, smallPen - glyph.Width + nudge, y - 3, glyph, white);
            smallPen -= glyph.Width;
        };
        // Widened before taking the absolute value, because the magnitude of the lowest 32-bit
        // value does not fit in 32 bits.
        std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(v.pending));
        do {
            drawSmall(row[static_cast<std::size_t>(magnitude % 10)]);
            magnitude /= 10;
        } while (magnitude > 0);
        // Drawn last because the pen runs leftward, which puts the sign in front of the number.
        drawSmall(row[v.pending > 0 ? PlusGlyph : MinusGlyph]);
    }
}

}  // namespace game
