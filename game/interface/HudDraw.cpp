/*
 * Composes the in-game HUD: dark edge bands, minimap, modifier total, health, level pips and
 * gauge, floor indicators, currency counters, recovery counter and run flag icons. DrawHud runs
 * the sequence, reading most values from the player profile and shifting the layout for touch
 * input. The helpers below it turn registry phases, recovery hits and run flags into frames and
 * bar lengths. Timers and frames live in Hud, and some are written while drawing, so the order of
 * the calls matters, above all around the banking timer.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "framework/base/FloatConvert.h"
#include "framework/math/Vec2f.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/floors/Room.h"
#include "game/interface/HudPieces.h"
#include "game/interface/UiManager.h"
#include "game/services/InputBindings.h"
#include "game/services/ModifierRegistry.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonD.h"
#include "game/world/Player.h"

namespace game {

namespace {

constexpr std::int32_t SheetSet = 3;
constexpr std::int32_t HudSheet = 0;
constexpr std::int32_t ObjectSheet = 3;
constexpr std::int32_t BossRoomKind = 3;
constexpr std::int32_t HealthShakeChannel = 2;
constexpr std::int32_t CurrencyShakeChannel = 3;
constexpr std::int32_t ModifierCount = 11;
constexpr std::int32_t IndicatorOption = 2;
constexpr std::int32_t TutorialMode = 4;
constexpr std::int32_t SpentPipFrame = 3;
// The recovery box's emblem has frames for change frames 0-2.
constexpr std::int32_t EmblemFrames = 3;
constexpr std::int32_t RecoveryIdleFrames = 9;

// Fractions are cut toward zero, so a shake of less than one unit does not move the piece.
fw::IntPoint2 ShakeOffset(std::int32_t channel) {
    const fw::Vec2f offset = SmallSingletonD::Instance().GetOffset(channel);
    return {fw::TruncateToInt32(offset.X), fw::TruncateToInt32(offset.Y)};
}

// A held run flag's progress toward its effect: the value and its maximum; no bar where the
// maximum is 0.
struct FlagProgress {
    float value = 0.0f;
    float maximum = 0.0f;
};

// The differences and sums are taken in 64 bits so that large profile values cannot overflow.
// Flags without a case get a maximum of 0, which DrawRunFlagIcons reads as no bar.
FlagProgress ProgressOf(std::int32_t flag, const PlayerProfile& profile) {
    const std::int64_t missing = std::int64_t{profile.MaxHealth} - profile.Health;
    const std::int64_t held = std::int64_t{profile.BonusCurrency} + profile.Currency;
    switch (flag) {
        // Each missing health point counts 0.05 up to 0.5, so the bar is full at ten missing
        // points.
        case 8: return {std::min(static_cast<float>(missing) * 0.05f, 0.5f), 0.5f};
        // Full when a single health point is left. A maximum health of 1 makes the bar's maximum
        // 0, so none is drawn.
        case 17: return {static_cast<float>(missing), static_cast<float>(profile.MaxHealth - 1)};
        case 18: return {static_cast<float>(std::min(profile.RunCounterA, 15)), 15.0f};
        case 26: return {static_cast<float>(profile.StreakCount), 10.0f};
        // Counts whole thousands: 4500 held gives 4 of 10, and from 10000 on the bar stays full.
        case 28: return {static_cast<float>(held < 11000 ? held / 1000 : 10), 10.0f};
        // This flag and the next are conditions rather than amounts, so their bars are either full
        // or empty.
        case 29: return {profile.Health == profile.MaxHealth ? 1.0f : 0.0f, 1.0f};
        case 30: return {profile.Health == 1 ? 1.0f : 0.0f, 1.0f};
        case 40: return {static_cast<float>(profile.HealProgress), 1000.0f};
        default: return {};
    }
}

}  // namespace

void UiManager::DrawHud(fw::QuadBatch& batch, const CellGrid<std::int32_t>& grid,
                        const CellGrid<std::unique_ptr<Room>>& rooms, std::int32_t roomX, std::int32_t roomY,
                        const Player* player) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const PlayerProfile& profile = PlayerProfile::Instance();
    const std::shared_ptr<fw::Texture2DObject> hudSheet = catalog.GetTexture(HudSheet, SheetSet);
    const bool touch = InputBindings::Instance().GetActiveDeviceFlag();
    const bool recovering = player != nullptr && player->IsSuperActive();

    // The dark bands are left out while the player's super state is active.
    if (!recovering) {
        const fw::IntRect solid = catalog.GetSolidTexel1();
        const fw::PackedColor dark = catalog.GetDarkColour();
        hud::DrawPiece(batch, hudSheet, fw::IntRect(0, 0, 72, 270), solid, dark);
        hud::DrawPiece(batch, hudSheet, fw::IntRect(408, 0, 72, 270), solid, dark);
        // The bounds are tested before the grid is read, and a cell may hold no room; in either
        // case the top band is not drawn.
        const bool inGrid = roomX >= 0 && roomY >= 0 && roomX < rooms.Width() && roomY < rooms.Height();
        const Room* room = inGrid ? rooms.At(roomX, roomY).get() : nullptr;
        if (room != nullptr && room->Kind() != BossRoomKind) {
            hud::DrawPiece(batch, hudSheet, fw::IntRect(0, 0, 480, 15), solid, dark);
        }
        hud::DrawPiece(batch, hudSheet, fw::IntRect(0, 255, 480, 15), solid, dark);
    }

    DrawMinimap(batch, grid, rooms, roomX, roomY);

    if (profile.SelectionsActive) {
        const fw::IntRect& pip = Board.ModifierPipRects[1];
        const fw::IntRect& corner = Shared.CornerButtonRect;
        // Lines the pip's right edge up with that of the corner button.
        const std::int32_t px = (touch ? 405 : 413) + corner.Width - pip.Width;
        const std::int32_t py = corner.Height + 14;
        hud::DrawPieceAt(batch, catalog.GetTexture(ObjectSheet, SheetSet), px, py, pip, fw::PackedColor::White);
        std::int32_t sum = 0;
        for (std::int32_t slot = 0; slot < ModifierCount; ++slot) {
            sum += profile.GetOptionSelection(slot);
        }
        if (const std::shared_ptr<TextRenderer> font = catalog.GetFont()) {
            const std::int32_t width = fw::TruncateToInt32(font->MeasureNumber(sum, 1.0f));
            // Subtracting the measured width makes the number end where the pip begins, however
            // many digits it has.
            font->DrawNumber(sum, fw::Vec2f(static_cast<float>(px - width), static_cast<float>(py)),
                             Shared.HighlightColor, 1.0f);
        }
    }

    const fw::IntPoint2 healthShake = ShakeOffset(HealthShakeChannel);
    DrawHealthBar(batch, hudSheet, 9 + healthShake.X, 8 + healthShake.Y, profile.Health, profile.MaxHealth);

    std::int32_t baseY = 108;
    if (touch) {
        baseY = 63;
    } else {
        // The pip count is clamped to the size of the frame array, because it becomes the end of
        // the range searched below.
        const auto pips = static_cast<std::ptrdiff_t>(std::clamp(Hud.LevelPipCount, 0, LevelGroup::MaxPips));
        const auto spent = Level.LevelPipFrames.begin();
        // One spent pip among those shown moves the pips and the gauge down by one unit; the touch
        // layout keeps its fixed height.
        if (std::any_of(spent, spent + pips, [](std::int32_t frame) { return frame == SpentPipFrame; })) {
            baseY = 109;
        }
    }
    // The level the weapon fires with: run flag 44 bounds it by the currency, as the weapon does.
    DrawLevelPips(batch, hudSheet, baseY, profile.GetEffectiveLevel());
    DrawGaugeForLevel(batch, hudSheet, baseY, player);
    DrawFloorModifierIndicators(batch, hudSheet);

    const fw::IntPoint2 currencyShake = ShakeOffset(CurrencyShakeChannel);
    const std::int32_t margin = touch ? 20 : 12;
    const std::int32_t counterY = touch ? 85 : 233;
    // Only the first counter follows the currency shake; the second stays still 13 units below.
    DrawCurrencyCounter(batch, hudSheet, margin + currencyShake.X, counterY + currencyShake.Y, 0, Hud.BankingFrame,
                        false);
    DrawCurrencyCounter(batch, hudSheet, margin, counterY + 13, 1, Hud.BankingFrame, false);
    // Has to come after both counters: they compare the two timers to see that a transfer has just
    // ended, and an earlier store would hide that frame.
    Hud.PreviousBankingTimer = Hud.BankingTimer;

    if (recovering) {
        // The player pointer is not null here, since recovering is true only with a player.
        DrawRecoveryCounter(batch, hudSheet, player->GetSuperHitsLeft());
    }
    DrawRunFlagIcons(batch);
}

// Three phases compete and the first active one wins: level up, then pulse, then drop. With none
// active the banking frame, the profile's floor values and kind 0 are passed on.
void UiManager::DrawFloorModifierIndicators(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture) {
    const PlayerProfile& profile = PlayerProfile::Instance();
    const ModifierRegistry& registry = ModifierRegistry::Instance();
    std::int32_t frame = Hud.BankingFrame;
    std::int32_t whole = profile.FloorNumber;
    std::int32_t tenths = profile.FloorCycle;
    std::int32_t kind = 0;
    const std::int32_t levelUp = registry.GetLevelUpPhase();
    const std::int32_t pulse = registry.GetPulsePhase();
    const std::int32_t drop = registry.GetDropPhase();
    if (levelUp > 0) {
        // Phase 3 gives frame 13 and phase 4 gives 14; phases 1 and 2 keep the banking frame and
        // show the earlier multiplier instead.
        frame = levelUp >= 3 ? levelUp + 10 : Hud.BankingFrame;
        if (levelUp <= 2) {
            // The multiplier shown drops by a tenth, never below 1.0.
            const std::int64_t shown = std::max<std::int64_t>(std::int64_t{whole} * 10 + tenths - 1, 10);
            whole = static_cast<std::int32_t>(std::min<std::int64_t>(shown / 10, INT32_MAX));
            tenths = static_cast<std::int32_t>(shown % 10);
        }
        kind = levelUp;
    } else if (pulse >= 1) {
        // Pulse phases 1 and 2 use frames 13 and 14. The kind is offset by 3, so phase 1 becomes
        // kind 4.
        frame = pulse <= 2 ? pulse + 12 : Hud.BankingFrame;
        kind = pulse + 3;
    } else if (drop >= 1) {
        // Phases 1, 2 and 5 show frame 20 with kind 0; the others keep the banking frame and use
        // kind 8.
        if (drop > 2 && drop != 5) {
            kind = 8;
        } else {
            kind = 0;
            frame = 20;
        }
    }
    const float remaining = registry.GetRemainingFloorFactor();
    if (!profile.IsOptionActive(IndicatorOption) || profile.GameMode == TutorialMode) {
        return;
    }
    const bool touch = InputBindings::Instance().GetActiveDeviceFlag();
    DrawMultiplierIndicator(batch, texture, 17, touch ? 110 : 212, whole, tenths, frame, remaining);
    DrawFloorProgressIndicator(batch, texture, 17, touch ? 176 : 212, kind);
}

// Draws the second counter by itself at its own height. It leaves Hud.PreviousBankingTimer alone,
// which DrawHud updates.
void UiManager::DrawSecondCurrencyCounter(fw::QuadBatch& batch) {
    const bool touch = InputBindings::Instance().GetActiveDeviceFlag();
    DrawCurrencyCounter(batch, SpriteAtlasCatalog::Instance().GetTexture(HudSheet, SheetSet), 12, touch ? 25 : 233, 1,
                        Hud.BankingFrame, false);
}

// Draws two bars that mirror each other around x 240, each four units long per remaining hit. A
// changed count is noticed here and starts the change animation.
void UiManager::DrawRecoveryCounter(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                                    std::int32_t count) {
    if (count != Hud.RecoveryShownCount) {
        Hud.RecoveryShownCount = count;
        Hud.RecoveryChangeFrame = 1;
        Hud.RecoveryIdleTimer = 0.0f;
    }
    const std::int32_t change = Hud.RecoveryChangeFrame;
    // On the first change frame the bar still has one hit more than the count: a new count of 5 is
    // drawn as 6, 24 units long, and shrinks to 20 on the next frame.
    const std::int32_t shown = change == 1 ? count + 1 : count;
    const std::int32_t length = 4 * shown;
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const auto& bars = catalog.GetHudBarFrames();
    const fw::PackedColor white = fw::PackedColor::White;
    const FrameStrip* caps = hud::EntryAt(bars[0], change);
    const FrameStrip* middles = hud::EntryAt(bars[1], change);
    if (middles != nullptr && !middles->empty()) {
        const fw::IntRect& middle = middles->front();
        // With length 24 the left middle spans x 214 to 236, and the cap ends at 215, overlapping
        // it by one unit so that no gap shows.
        hud::DrawPiece(batch, texture, fw::IntRect(238 - length, 240, length - 2, middle.Height), middle, white);
    }
    if (caps != nullptr) {
        // The caps cycle through their idle frames only at rest; during a change they use the
        // first frame of the change strip.
        if (const fw::IntRect* cap = hud::EntryAt(*caps, change < 1 ? Hud.RecoveryIdleFrame : 0)) {
            hud::DrawPieceAt(batch, texture, 239 - length - cap->Width, 240, *cap, white);
        }
    }
    if (middles != nullptr && !middles->empty()) {
        const fw::IntRect& middle = middles->front();
        hud::DrawPiece(batch, texture, fw::IntRect(244, 240, length - 2, middle.Height), middle, white);
    }
    if (caps != nullptr) {
        // The right cap runs four frames ahead of the left, wrapping after nine, so the two ends
        // do not animate in step.
        const std::int32_t idle = (Hud.RecoveryIdleFrame + 4) % RecoveryIdleFrames;
        if (const fw::IntRect* cap = hud::EntryAt(*caps, change < 1 ? idle : 0)) {
            hud::DrawPieceMirroredAt(batch, texture, 241 + length, 240, *cap, white);
        }
    }
    // Change frames beyond the emblem's range fall back to its frame 0.
    if (const fw::IntRect* emblem =
            hud::EntryAt(catalog.GetHudIconFrames(), change >= 0 && change < EmblemFrames ? change : 0)) {
        hud::DrawPieceAt(batch, texture, 240 - emblem->Width / 2, 232, *emblem, white);
    }
}

void UiManager::DrawRunFlagIcons(fw::QuadBatch& batch) const {
    const PlayerProfile& profile = PlayerProfile::Instance();
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(ObjectSheet, SheetSet);
    const fw::IntRect plate = catalog.GetSolidTexel5();
    std::uint64_t flags = profile.RunFlags;
    while (flags != 0) {
        // Takes the highest set bit, so flags are handled from high to low; the loop condition
        // keeps the word nonzero, and the index therefore within 0-63.
        const auto flag = static_cast<std::int32_t>(63 - std::countl_zero(flags));
        // Clearing the bit before any skip below is what ends the loop.
        flags &= ~(std::uint64_t{1} << flag);
        const fw::IntRect* icon = hud::EntryAt(catalog.GetRunFlagIcons(), flag);
        const std::int32_t* slot = hud::EntryAt(profile.RunFlagLevels, flag);
        // The entry in RunFlagLevels serves as the icon's place in the grid; a negative one means
        // the flag has no icon on screen.
        if (icon == nullptr || slot == nullptr || *slot < 0) {
            continue;
        }
        const std::int32_t w = icon->Width;
        const std::int32_t h = icon->Height;
        // Three icons per row: slot 4 lands in column 1 of row 1.
        const std::int32_t x = 9 + (w + 3) * (*slot % 3);
        const std::int32_t y = 30 + (h + 1) * (*slot / 3);
        hud::DrawPieceAt(batch, sheet, x, y, *icon, fw::PackedColor::White);

        const FlagProgress progress = ProgressOf(flag, profile);
        // Written as negated comparisons so that a NaN is rejected along with a zero maximum and a
        // negative value.
        if (!(progress.maximum > 0.0f) || !(progress.value >= 0.0f)) {
            continue;
        }
        const bool coinFlag = flag == 40;
        const fw::PackedColor track = coinFlag ? Choice.PanelDimTextColor : Shared.AlertColor;
        const fw::PackedColor fill = coinFlag ? Choice.PanelAltTextColor : Shared.AccentColor;
        const std::int32_t trackWidth = w - 4;
        // Rounding up gives even slight progress one visible unit: 3 of 10 on a track of 12 is
        // 3.6, drawn as 4. The cap keeps values above the maximum inside the track.
        const std::int32_t fillWidth = std::min(
            trackWidth,
            fw::TruncateToInt32(std::ceil(progress.value / progress.maximum * static_cast<float>(trackWidth))));
        // The dark plate reaches one unit past the track on every side and forms its border, so it
        // has to be drawn first.
        hud::DrawPiece(batch, sheet, fw::IntRect(x + 1, y + h - 2, w - 2, 4), plate, catalog.GetDarkColour());
        hud::DrawPiece(batch, sheet, fw::IntRect(x + 2, y + h - 1, trackWidth, 2), plate, track);
        hud::DrawPiece(batch, sheet, fw::IntRect(x + 2, y + h - 1, fillWidth, 2), plate, fill);
    }
}

}  // namespace game
