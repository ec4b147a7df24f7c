/*
 * Draws the HUD's weapon column: the level pips, the item box with its three slots, and the
 * percent meter. DrawLevelPips is the entry; it picks a pip height for the pip count, compares the
 * level with the one shown at the last draw to start the spent or fill animation, then calls the
 * other two draws. Hud and Level carry timers, frames and last shown values between draws, so
 * drawing also changes state. The last shown values are stored after the comparisons that need
 * them.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "framework/base/FloatConvert.h"
#include "game/core/EasingDispatcher.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/floors/Floor.h"
#include "game/interface/HudPieces.h"
#include "game/interface/UiManager.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/world/Player.h"

namespace game {

namespace {

constexpr std::int32_t TutorialMode = 4;
// The column of pips is about this tall whatever their count.
constexpr std::int32_t PipColumnHeight = 110;
constexpr std::int32_t PipOverlap = 6;
constexpr float LevelFillTime = 0.3f;
constexpr std::int32_t SpentPipFrame = 3;
constexpr std::int32_t SpecialPipFrame = 8;
// Item icons of the object art: row = item id + this, column 1, frame 0.
constexpr std::int32_t ItemIconRowBase = 52;
constexpr std::int32_t MeterOption = 7;
constexpr float MeterFull = 100.0f;
constexpr float MeterFillRows = 33.0f;
constexpr std::int32_t SheetSet = 3;
constexpr std::int32_t ObjectSheet = 3;

bool GuideHidesWeaponDisplay() {
    return PlayerProfile::Instance().GameMode == TutorialMode && !GuidePresenter::Instance().IsPast22();
}

// The pip style whose column of count pips comes nearest the column height (the first one wins).
std::size_t PipStyle(const LevelGroup& level, std::int32_t count) {
    // Each pip adds its height less the overlap. For 5 pips, height 28 gives 22 * 5 = 110,
    // distance 0, so style 4 beats style 3 with 27 * 5 = 135. With no pips each style is 110 away
    // and style 0 stays.
    std::size_t best = 0;
    std::int64_t bestDistance = -1;
    for (std::size_t k = 0; k < level.LevelPipHeights.size(); ++k) {
        const std::int64_t distance =
            std::llabs(PipColumnHeight - std::int64_t{level.LevelPipHeights[k] - PipOverlap} * count);
        if (bestDistance < 0 || distance < bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

std::int32_t UiManager::DrawLevelPips(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                                      std::int32_t baseY, std::int32_t level) {
    // While hidden, the caller still gets the nominal column height, and ShownLevel keeps its old
    // value, so a level change in that time is animated at the first visible draw.
    if (GuideHidesWeaponDisplay()) {
        return PipColumnHeight;
    }
    const PlayerProfile& profile = PlayerProfile::Instance();
    const std::int32_t count = std::clamp(Hud.LevelPipCount, 0, LevelGroup::MaxPips);
    const std::size_t style = PipStyle(Level, count);
    const std::int32_t height = Level.LevelPipHeights[style];

    if (Hud.ShownLevel > level) {
        // The pips given up play their spent animation.
        for (std::int32_t i = std::max(level, 0); i < std::min(Hud.ShownLevel, count); ++i) {
            // Going from level 5 to 3 marks pips 3 and 4. The stored frame then outranks the held
            // or unheld choice below for as long as it is 1 or more.
            Level.LevelPipFrames[static_cast<std::size_t>(i)] = SpentPipFrame;
            Level.LevelPipTimers[static_cast<std::size_t>(i)] = 0.0f;
        }
    } else if (Hud.ShownLevel < level) {
        Hud.LevelFillTimer = LevelFillTime;
    }
    const bool filling = Hud.LevelFillTimer > 0.0f;
    // Ease gets the time elapsed, as the timer holds the time left. The end value 1.03 lies past 1
    // so that the progress >= 1 case below is reached before the time is up.
    const float progress = filling
                               ? EasingDispatcher::Ease(EasingDispatcher::Expo, EasingDispatcher::Out,
                                                        LevelFillTime - Hud.LevelFillTimer, 0.0f, 1.03f, LevelFillTime)
                               : 0.0f;

    // Set by the first filled pip and kept for the rest of the loop. The thresholds rise with i,
    // so pip 0 fills first and the whole column moves one unit right and up together.
    bool shifted = false;
    for (std::int32_t i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const bool last = i == count - 1;
        std::int32_t frame = 0;
        // A stored animation frame comes first. Otherwise level 3 of 5 gives frames 1, 1, 2, 0, 0:
        // the topmost held pip gets 2, or 1 while the pip above it plays its spent frame.
        if (Level.LevelPipFrames[k] >= 1) {
            frame = Level.LevelPipFrames[k];
        } else if (i == level - 1) {
            frame = !last && Level.LevelPipFrames[k + 1] == SpentPipFrame ? 1 : 2;
        } else {
            frame = i < level ? 1 : 0;
        }
        if (filling) {
            // The fill overrides the frames chosen above. With 5 pips and progress 0.5, pips 0 and
            // 1 (thresholds 0.2 and 0.4) show frame 6 and the others frame 0.
            if (progress >= 1.0f) {
                frame = last ? 6 : 7;
            } else if (progress < static_cast<float>(i + 1) / static_cast<float>(count)) {
                frame = 0;
            } else {
                frame = 6;
                shifted = true;
            }
        }
        // Only frames 1 and 2 are replaced, so unheld, spent and filling pips keep their look.
        if ((frame == 1 || frame == 2) && k < profile.LevelEntries.size() && profile.LevelEntries[k] == 1) {
            frame = SpecialPipFrame;
        }
        const fw::IntRect* piece = hud::EntryAt(Level.LevelPipRects[style], frame);
        if (piece != nullptr) {
            const std::int32_t x = 10 + (shifted ? 1 : 0);
            // Pip 0 ends at baseY + 116 and later pips stack upward: at height 28 they start at
            // baseY + 88, + 66, + 44.
            const std::int32_t y = baseY + 116 - height - i * (height - PipOverlap) - (shifted ? 1 : 0);
            hud::DrawPieceAt(batch, texture, x, y, *piece, fw::PackedColor::White);
        }
    }

    DrawItemBoxAndSlots(batch, texture, baseY);
    Hud.ShownLevel = level;
    DrawPercentMeter(batch, texture, baseY);
    return (height - PipOverlap) * count;
}

void UiManager::DrawItemBoxAndSlots(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                                    std::int32_t baseY) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> objects = catalog.GetTexture(ObjectSheet, SheetSet);
    const fw::PackedColor white = fw::PackedColor::White;
    hud::DrawPieceAt(batch, texture, 7, baseY + 104, Level.ItemBoxRects[0], white);

    if (const Player* player = Floor::Instance().GetPlayer()) {
        const fw::IntRect& fill = Level.ItemBoxRects[1];
        // The charge fills from the bottom: at fraction 0.5, the lowest 12 of the 25 source rows
        // are drawn 13 units down, so the lower edge stays at baseY + 135.
        const std::int32_t rows = std::clamp(
            fw::TruncateToInt32(static_cast<float>(fill.Height) * player->ItemChargeFraction()), 0, fill.Height);
        const fw::IntRect bottom(fill.X, fill.Y + fill.Height - rows, fill.Width, rows);
        hud::DrawPieceAt(batch, texture, 13, baseY + 110 + fill.Height - rows, bottom, white);

        const auto& icons = catalog.GetObjectFramesB();
        // A negative index needs its own test below, since -1 + 52 would still give a row number
        // of 51.
        const std::int64_t row = std::int64_t{player->ItemIndex()} + ItemIconRowBase;
        if (player->ItemIndex() >= 0 && row < static_cast<std::int64_t>(icons.size()) &&
            !icons[static_cast<std::size_t>(row)][1].empty()) {
            hud::DrawPieceAt(batch, objects, 10, baseY + 107, icons[static_cast<std::size_t>(row)][1][0], white);
        }
    }

    const PlayerProfile& profile = PlayerProfile::Instance();
    const auto& palette = catalog.GetObjectColours();
    const auto& slotIcons = catalog.GetMapIconRows();
    const FrameStrip& rings = catalog.GetMapIcons();
    struct Place {
        std::int32_t x;
        std::int32_t y;
    };
    const Place places[] = {{4, baseY + 126}, {15, baseY + 137}, {26, baseY + 126}};
    const std::int32_t ids[] = {profile.SlotId0, profile.SlotId1, profile.SlotId2};
    for (std::int32_t slot = 0; slot < 3; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        const std::int32_t pulse = Level.SlotPulses[s].Frame;
        const fw::PackedColor slotColour = ids[s] == 0 ? palette[6] : palette[5];
        std::int32_t iconFrame = 2;
        std::int32_t ring = 2;
        fw::PackedColor ringColour = slotColour;
        // A highlighted slot looks like pulse frame 1 whatever its own pulse. The rest frame 3
        // matches no case and keeps icon frame 2 and ring 2 in the slot's colour.
        if (slot == Hud.HighlightedSlot || pulse == 1) {
            iconFrame = 0;
            ring = 1;
            ringColour = white;
        } else if (pulse == 0) {
            iconFrame = 2;
            ring = 0;
            ringColour = white;
        } else if (pulse == 2) {
            iconFrame = 1;
            ringColour = palette[3];
        }
        if (const FrameStrip* icon = hud::EntryAt(slotIcons, ids[s])) {
            if (const fw::IntRect* frame = hud::EntryAt(*icon, iconFrame)) {
                hud::DrawPieceAt(batch, objects, places[s].x, places[s].y, *frame, white);
            }
        }
        if (const fw::IntRect* piece = hud::EntryAt(rings, ring)) {
            hud::DrawPieceAt(batch, objects, places[s].x, places[s].y, *piece, ringColour);
        }
    }
}

void UiManager::DrawPercentMeter(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                                 std::int32_t baseY) {
    // In touch play the meter is neither drawn nor tracked.
    if (InputBindings::Instance().GetActiveDeviceFlag()) {
        return;
    }
    const PlayerProfile& profile = PlayerProfile::Instance();
    const float value = profile.SpecialMeter;
    // Holds only at the draw where the meter reaches full, because MeterShownValue is updated at
    // the end even when the option or game mode keeps the meter from being drawn.
    if (Hud.MeterShownValue < MeterFull && value >= MeterFull) {
        Hud.MeterFlashFrame = 2;
        Hud.RecoveryIdleTimer = 0.0f;
    }
    const FrameStrip& meter = SpriteAtlasCatalog::Instance().GetPercentMeterRects();
    if (profile.IsOptionActive(MeterOption) && profile.GameMode != TutorialMode && meter.size() >= 2) {
        const fw::IntRect& frame = meter[0];
        const fw::IntRect place(37, baseY + 79, frame.Width, frame.Height);
        hud::DrawPiece(batch, texture, place, frame, fw::PackedColor::White);
        if (value >= MeterFull) {
            if (const fw::IntRect* flash = hud::EntryAt(meter, Hud.MeterFlashFrame)) {
                hud::DrawPiece(batch, texture, place, *flash, fw::PackedColor::White);
            }
        } else {
            const fw::IntRect& fill = meter[1];
            // The + 1 keeps one row showing at value 0; value 50 gives 16 + 1 = 17 rows.
            const std::int32_t rows =
                std::clamp(fw::TruncateToInt32(value / MeterFull * MeterFillRows) + 1, 0, fill.Height);
            const fw::IntRect bottom(fill.X, fill.Y + fill.Height - rows, frame.Width, rows);
            hud::DrawPieceAt(batch, texture, 37, baseY + 79 + fill.Height - rows, bottom, fw::PackedColor::White);
        }
    }
    Hud.MeterShownValue = value;
}

}  // namespace game
