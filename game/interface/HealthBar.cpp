/*
 * Draws the health bar with its frame, heart, digits and pips, and detects damage while doing so.
 * Each call compares the health passed in with Hud.ShownHealth from the call before; a drop
 * restarts the heart animation and the loss delay and adds to the pending loss. The pending part
 * is drawn beside the fill, and the chunks held in Health are drawn over it. Because the
 * comparison lives in the draw, the order of reading and then storing ShownHealth matters.
 */
#include <algorithm>
#include <cstdint>
#include <memory>

#include "framework/base/FloatConvert.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/interface/HudPieces.h"
#include "game/interface/UiManager.h"
#include "game/services/PlayerProfile.h"

namespace game {

namespace {

constexpr float LossDelay = 1.0f;
constexpr std::size_t SlashGlyph = 10;

// Band 2 at 3 or less, band 1 from 4 to 6, band 0 from 7.
std::size_t HealthBand(std::int32_t health) noexcept {
    if (health <= 3) {
        return 2;
    }
    return health <= 6 ? 1 : 0;
}

std::size_t ClampedDigit(std::int32_t digit) noexcept { return static_cast<std::size_t>(std::clamp(digit, 0, 9)); }

}  // namespace

void UiManager::DrawHealthBar(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, std::int32_t x,
                              std::int32_t y, std::int32_t health, std::int32_t maximum) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const fw::IntRect solid = catalog.GetSolidTexel1();
    const fw::PackedColor white = fw::PackedColor::White;

    bool hit = false;
    if (Hud.ShownHealth > health) {
        Hud.HeartFrameTimer = 0.0f;
        Hud.HeartFrame = 1;
        Hud.HealthLossDelay = LossDelay;
        Hud.HeartbeatFrame = 0;
        Hud.HeartbeatTimer = 0.0f;
        // Adds up rather than replaces: drops from 8 to 6 and then to 5 make 3 pending if nothing
        // has consumed it in between.
        Hud.PendingHealthLoss += Hud.ShownHealth - health;
        hit = true;
    }
    // The raised, white look lasts as long as the heart stays on frame 1, not just for the call
    // that saw the drop.
    hit = hit || Hud.HeartFrame == 1;
    const std::int32_t top = hit ? y - 1 : y;
    const std::int32_t fillWidth = hud::HealthBarUnits(health, maximum);
    const std::size_t band = HealthBand(health);
    const fw::PackedColor fillColour = Health.HealthFillColors[band];
    // The band is at most 2 and there are four colours, so the next index always exists.
    const fw::PackedColor lossColour = Health.HealthFillColors[band + 1];

    hud::DrawPiece(batch, texture, fw::IntRect(x + 6, top + 5, fillWidth, 7), solid, hit ? white : fillColour);
    if (Hud.PendingHealthLoss > 0) {
        // Taken as the difference of two scaled widths, so fill and loss together end exactly
        // where the earlier health would, whatever the rounding.
        const std::int32_t lossWidth =
            hud::HealthBarUnits(std::int64_t{Hud.PendingHealthLoss} + health, maximum) - fillWidth;
        hud::DrawPiece(batch, texture, fw::IntRect(x + 6 + fillWidth, top + 5, lossWidth, 7), solid, lossColour);
        Hud.PendingLossStartX = x + 6 + fillWidth;
    }
    const std::size_t frame =
        Hud.HeartbeatFrame >= 1 ? static_cast<std::size_t>(std::min(Hud.HeartbeatFrame, 2)) : (hit ? 2 : 0);
    hud::DrawPieceAt(batch, texture, x + 4, top + 3, Health.HealthFrameRects[frame], white);

    for (const HealthLossChunk& chunk : Health.HealthLossChunks) {
        // Idle chunks carry frame -1, which has no entry, and are skipped.
        const auto* pieces = hud::EntryAt(Health.HealthLossChunkFrames, chunk.Frame);
        if (pieces == nullptr) {
            continue;
        }
        const fw::IntRect& shade = (*pieces)[1];
        const fw::IntRect& fill = (*pieces)[0];
        // BarStart selects the matching slice of the full-width art; the shade is one unit wider
        // than the fill.
        const fw::IntRect shadeSource(shade.X + chunk.BarStart, shade.Y, chunk.BarWidth + 1, shade.Height);
        const fw::IntRect fillSource(fill.X + chunk.BarStart, fill.Y, chunk.BarWidth, fill.Height);
        hud::DrawPieceAt(batch, texture, chunk.ScreenX, top + 6, shadeSource, white);
        hud::DrawPieceAt(batch, texture, chunk.ScreenX, top + 5, fillSource, lossColour);
    }

    const std::size_t heartFrame = static_cast<std::size_t>(std::clamp(Hud.HeartFrame, 0, 3));
    hud::DrawPieceAt(batch, texture, x - 3, top - 5, Health.HeartIconRects[0][heartFrame], white);
    // Heartbeat frame 1 leaves out the tinted layer and shows only the base heart.
    if (Hud.HeartbeatFrame != 1) {
        hud::DrawPieceAt(batch, texture, x - 3, top - 5, Health.HeartIconRects[1][heartFrame], fillColour);
    }

    // Two digits each side of the slash; the maximum's are clamped like the health's.
    const std::size_t glyphs[] = {ClampedDigit(health / 10), ClampedDigit(health % 10), SlashGlyph,
                                  ClampedDigit(maximum / 10), ClampedDigit(maximum % 10)};
    std::int32_t pen = x + 11;
    for (const std::size_t glyph : glyphs) {
        const fw::IntRect& digit = Health.HealthDigitRects[glyph];
        const fw::IntRect place(pen, top, digit.Width, digit.Height);
        // The outline goes first into the same destination as the digit, which then covers it.
        hud::DrawPiece(batch, texture, place, Health.HealthDigitOutlineRects[glyph], Shared.OutlineColor);
        hud::DrawPiece(batch, texture, place, digit, white);
        pen += digit.Width + (glyph == SlashGlyph ? 1 : 0);
    }
    // Must follow the comparison at the top, or no drop would ever be noticed.
    Hud.ShownHealth = health;

    const fw::IntRect& tray = Health.HealthPipRects[0];
    const fw::IntRect& pip = Health.HealthPipRects[1];
    hud::DrawPieceAt(batch, texture, x + 17, top + 10, tray, white);
    const std::int32_t pips = PlayerProfile::Instance().GuardPoints;
    for (std::int32_t k = 0; k < pips; ++k) {
        hud::DrawPieceAt(batch, texture, x + 18 + k * (pip.Width + 1), top + 11, pip, white);
    }
}

}  // namespace game
