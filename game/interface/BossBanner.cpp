/*
 * Draws a boss's name letter by letter and then its health bar, with a chunk that shows the damage
 * just taken. DrawBossBanner works out each stage from the time t it is given, so the name's
 * length decides when the bar appears. The only state kept between frames is the damage sum and
 * its timer in Hud: AddBossDamage raises them, ClearBossDamage empties them, and the drawing just
 * reads them.
 */
#include <algorithm>
#include <memory>
#include <string_view>

#include "framework/base/FloatConvert.h"
#include "framework/base/Utf8.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/EasingCurves.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/interface/HudPieces.h"
#include "game/interface/UiManager.h"
#include "game/services/SmallSingletonD.h"

namespace game {

namespace {

constexpr std::int32_t BannerSheet = 3;
// The HUD's shake channels: the chunk follows channel 6, which a hit shakes lightly.
constexpr std::int32_t ChunkShakeChannel = 6;
// Each hit sets the chunk's timer back to this many seconds.
constexpr float ChunkRest = 0.8f;
// The chunk shows white for the first tenth of a second of its rest.
constexpr float ChunkWhiteUntil = 0.7f;
// Name and subtitle texts of boss i (section 3), and the alternate subtitle.
constexpr std::int32_t FirstNameEntry = 57;
constexpr std::int32_t FirstSubtitleEntry = 58;
// Boss 2 has its name at 57 + 4 * 2 = 65 and its subtitle at 66.
constexpr std::int32_t EntriesPerBoss = 4;
constexpr std::int32_t AlternateSubtitleEntry = 84;
constexpr float LetterStep = 0.05f;
constexpr std::int32_t LetterAdvance = 20;
constexpr std::int32_t PlayfieldWidth = 336;
constexpr float BarFillUpTime = 0.4f;

// Counts characters, not bytes: DecodeAt moves pos past a whole UTF-8 sequence, so a letter of
// several bytes counts once.
std::int32_t CountCharacters(std::string_view text) {
    std::int32_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); ++n) {
        fw::utf8::DecodeAt(text, pos);
    }
    return n;
}

// The animation frame of a letter whose own clock is u, or -1 once it has left.
std::int32_t LetterFrame(float t, float u, float shown) {
    // Letters enter on their own clock u but change and leave together on the shared t. Frames 0
    // to 7 bring a letter in, 8 to 12 fill the next second, and 13 to 15 take it away. With shown
    // at 0.7, a t of 0.83 gives 8 + 2 = 10.
    if (t < shown) {
        return std::min(fw::TruncateToInt32(u / LetterStep), 7);
    }
    if (t < shown + 1.0f) {
        return std::min(8 + fw::TruncateToInt32((t - shown) / LetterStep), 12);
    }
    const std::int32_t frame = 13 + fw::TruncateToInt32((t - shown - 1.0f) / LetterStep);
    return frame < 16 ? frame : -1;
}

}  // namespace

// The amount is a share of the full bar, as the drawing adds it to the fill. Hits add up, and each
// one restarts the timer and the shake.
void UiManager::AddBossDamage(float amount) {
    Hud.BossDamage += amount;
    Hud.BossDamageTimer = ChunkRest;
    SmallSingletonD::Instance().Trigger(1, 1, ChunkShakeChannel, fw::Vec2f::Zero, nullptr);
}

void UiManager::ClearBossDamage() noexcept {
    Hud.BossDamage = 0.0f;
    Hud.BossDamageTimer = 0.0f;
}

// The alternate form leaves out the letters but keeps their timing, so its bar appears at the same
// moment as in the normal form.
void UiManager::DrawBossBanner(fw::QuadBatch& batch, float x, float y, std::int32_t bossIndex, float t, bool alternate,
                               float healthFraction, bool playerFlag) {
    if (t < 0.0f) {
        return;
    }
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(BannerSheet, InterfaceSet);
    const TextTables& texts = TextTables::Instance();
    // A negative index gives an empty name. Then shown is 0.4 and the bar starts at 1.5 s.
    const std::string_view name =
        bossIndex >= 0 ? std::string_view(texts.GetSection3Text(FirstNameEntry + EntriesPerBoss * bossIndex))
                       : std::string_view();
    // Spaces and characters that are not drawn count too, both for the timing and for the centring
    // below.
    const std::int32_t n = CountCharacters(name);
    // The time the whole name takes to appear.
    const float shown = static_cast<float>(n) * LetterStep + 0.4f;
    const std::int32_t left = fw::TruncateToInt32(x);
    const std::int32_t top = fw::TruncateToInt32(y);

    if (!alternate) {
        // Centres n advances of 20 in 340 and shifts them left by 4. Six letters start at (340 -
        // 120) / 2 - 4 = 106 from the left edge.
        std::int32_t pen = left + (340 - LetterAdvance * n) / 2 - 4;
        std::size_t pos = 0;
        for (std::int32_t i = 0; pos < name.size(); ++i) {
            char32_t c = fw::utf8::DecodeAt(name, pos);
            const float u = t - LetterStep * static_cast<float>(i);
            // Each letter starts 0.05 s after the one before it. Once one has not started, none of
            // the later ones has either, so the loop can stop.
            if (u < 0.0f) {
                break;
            }
            // Folds lower case onto the capitals, the only letters the glyph table is indexed by:
            // 'z' is 122 and becomes 90, 'Z'. Codes past 'z' land past 'Z' and fail the range test
            // below.
            if (c >= U'a') {
                c -= 32;
            }
            if (c == U' ') {
                pen += LetterAdvance;
                continue;
            }
            // Digits, punctuation and other letters are skipped without a gap.
            if (c < U'A' || c > U'Z') {
                continue;
            }
            const std::int32_t frame = LetterFrame(t, u, shown);
            if (frame >= 0) {
                const fw::IntRect glyph =
                    Map.LargeGlyphRects[static_cast<std::size_t>(c - U'A')][static_cast<std::size_t>(frame)];
                hud::DrawPieceAt(batch, sheet, pen, top - 7, glyph, fw::PackedColor::White);
            }
            pen += LetterAdvance;
        }
    }

    // The bar waits until the name is about to leave. A name of six letters has a shown of 0.7, so
    // the bar starts at 1.8 s.
    if (t < shown + 1.1f) {
        return;
    }
    const fw::IntRect bar = Map.BossBarRect;
    const std::int32_t bx = left + (PlayfieldWidth - bar.Width) / 2;
    const std::int32_t barY = top + 6;
    const bool alive = healthFraction > 0.0f;
    if (alive) {
        if (const std::shared_ptr<TextRenderer> font = catalog.GetFont()) {
            const std::string_view subtitle =
                alternate ? std::string_view(texts.GetSection3Text(AlternateSubtitleEntry))
                : bossIndex >= 0
                    ? std::string_view(texts.GetSection3Text(FirstSubtitleEntry + EntriesPerBoss * bossIndex))
                    : std::string_view();
            font->DrawString(subtitle, fw::Vec2f(static_cast<float>(bx + 3), static_cast<float>(top - 7)),
                             TextRenderer::NoLimits, Map.BossBarTextColor, TextRenderer::AlignLeft, -1.0f, 0.0f, 1.0f);
        }
    }

    // The bar fills up once, then follows the health; a fill or chunk never reaches past the bar.
    const float age = t - shown - 1.1f;
    // For the first 0.4 s the fill runs up to the full bar whatever the health is.
    const float fill =
        age < BarFillUpTime ? EasingQuad::EaseOut(age, 0.0f, 1.0f, BarFillUpTime) : std::max(healthFraction, 0.0f);
    std::int32_t fillWidth = std::min(fw::TruncateToInt32(fill * static_cast<float>(bar.Width)), bar.Width);
    // Truncation could empty the bar of a living boss: a share of 0.004 of 200 pixels is 0.8 and
    // becomes 0. One pixel keeps it visible.
    if (fillWidth <= 0 && alive) {
        fillWidth = 1;
    }
    // The background waits for the fill-up to end and goes when the boss dies, unless playerFlag
    // keeps it on throughout.
    if ((age >= BarFillUpTime && alive) || playerFlag) {
        hud::DrawPieceAt(batch, sheet, bx, barY, bar, Map.BossBarBackColor);
    }
    // The chunk runs from the end of the fill to where the fill stood before the damage. For a bar
    // of 100 pixels, a fill of 0.5 and damage of 0.25, it covers pixels 50 to 75.
    const std::int32_t chunkEnd =
        std::min(fw::TruncateToInt32((fill + Hud.BossDamage) * static_cast<float>(bar.Width)), bar.Width);
    const std::int32_t chunkWidth = chunkEnd - fillWidth;
    if (chunkWidth > 0) {
        const fw::Vec2f shake = SmallSingletonD::Instance().GetOffset(ChunkShakeChannel);
        // Cut from the same offset in the art as on screen, so the chunk continues the bar's
        // picture.
        const fw::IntRect chunk(bar.X + fillWidth, bar.Y, chunkWidth, bar.Height);
        hud::DrawPieceAt(batch, sheet, bx + fillWidth + fw::TruncateToInt32(shake.X),
                         barY + fw::TruncateToInt32(shake.Y), chunk,
                         Hud.BossDamageTimer > ChunkWhiteUntil ? fw::PackedColor::White : Map.BossBarTextColor);
    }
    // Drawn last, so a chunk shaken to the left slides under the fill.
    hud::DrawPieceAt(batch, sheet, bx, barY, fw::IntRect(bar.X, bar.Y, fillWidth, bar.Height), Map.BossBarFillColor);
}

}  // namespace game
