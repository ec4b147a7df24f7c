// The floor's two draw passes: the world layer (room, actors, player, pickups, shots, effects,
// prompts, overlays and the HUD) and the interface layer (panels, map, dialogue, the screen flash and
// the run timer), and the flash strength the compositing reads.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadSortMode.h"
#include "framework/resources/SamplerSettings.h"
#include "game/core/FloorOverlayPanel.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/interface/UiManager.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonD.h"
#include "game/world/EffectPool.h"
#include "game/world/PickupPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"

namespace game {
namespace {

// The level constants are compared with the profile's GameMode, the room kinds with Room::Kind,
// and the phase with transitionPhase.
constexpr std::int32_t BaseLevel = 1;
constexpr std::int32_t GuideLevel = 4;
constexpr std::int32_t EncounterRoomKind = 3;
constexpr std::int32_t DeviceRoomKind = 6;
constexpr std::int32_t FeatureRoomKind = 10;
constexpr std::int32_t LeavingPhase = 1;
// The prompt glyph of the interact action.
constexpr std::int32_t InteractAction = 25;
constexpr std::int32_t SheetSet = 3;
constexpr std::int32_t PlayerSheet = 0;
// The flash timer is divided by this to get a strength, so a timer of 0.1 gives half strength.
constexpr float FlashSeconds = 0.2f;
constexpr std::int32_t LayerWidth = 480;
constexpr std::int32_t LayerHeight = 270;
constexpr std::int32_t TileSize = 8;
constexpr std::int32_t CellSize = 16;
const fw::Vec2f PlayfieldOrigin{72.0f, 15.0f};

// Both passes: queued order, default blend, depth and rasterizer states, point sampling for the
// pixel art, no effect and no transform.
void BeginPass(fw::QuadBatch& batch) {
    // Created on the first pass and shared by later ones. Queued order keeps sprites in the order
    // they are submitted, so the order of calls in the two layer methods is the stacking order.
    static const std::shared_ptr<fw::SamplerSettings> sampler = fw::SamplerSettings::PresetNearestEdge();
    batch.Begin(fw::QuadSortMode::QueuedOrder, nullptr, sampler, nullptr, nullptr, nullptr, std::nullopt);
}

// The playfield's place in the layer: the fixed margin moved by the world's shake.
fw::Vec2f PassOffset() { return PlayfieldOrigin + SmallSingletonD::Instance().GetOffset(0); }

std::int32_t Whole(float value) noexcept { return fw::TruncateToInt32(value); }

void DrawPrompt(fw::QuadBatch& batch, float x, float y, fw::PackedColor colour) {
    UiManager::Instance().DrawActionGlyph(batch, InteractAction, Whole(x), Whole(y), colour,
                                          SpriteAtlasCatalog::Instance().GetDarkColour(), false);
}

bool DialogueLineShowing() { return !DialogueBox::Instance().IsIdle(); }

}  // namespace

void Floor::Draw(fw::QuadBatch& batch) {
    if (!ready) {
        return;
    }
    // Begin and End stay out here so that the early return in DrawWorldLayer, taken without a room
    // or player, still leaves the batch closed.
    BeginPass(batch);
    DrawWorldLayer(batch);
    batch.End();
}

void Floor::DrawUi(fw::QuadBatch& batch) {
    if (!ready) {
        return;
    }
    BeginPass(batch);
    DrawInterfaceLayer(batch);
    batch.End();
}

float Floor::FlashAmount() const noexcept {
    // Only colour 0 counts here: a timer of 0.05 gives 0.25, and anything above 0.2 is held at 1.
    // A flash of another colour falls through to the guide fade or to 0, though DrawInterfaceLayer
    // still paints it.
    if (flashTimer > 0.0f && flashColour == 0) {
        return std::clamp(flashTimer / FlashSeconds, 0.0f, 1.0f);
    }
    if (PlayerProfile::Instance().GameMode == GuideLevel) {
        return GuidePresenter::Instance().GetIntroFadeAlpha();
    }
    return 0.0f;
}

void Floor::DrawWorldLayer(fw::QuadBatch& batch) {
    Room* room = CurrentRoom();
    Player* p = GetPlayer();
    // Everything below dereferences these without further checks, the HUD call included, which
    // takes both grids by reference.
    if (room == nullptr || p == nullptr || !rooms || !mapCells) {
        return;
    }
    // Read once, so the draws that take an offset share the same shake.
    const fw::Vec2f o = PassOffset();
    const bool super = p->IsSuperActive();
    const bool flashing = p->IsHitFlashRunning();
    const std::int32_t level = PlayerProfile::Instance().GameMode;
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    ManagerS2& actors = ManagerS2::Instance();
    EffectsManager& effects = EffectsManager::Instance();

    // While the hit flash runs, the room is left out here and the burst takes the place of actors,
    // player, pickups and shots further down. The overlays and the HUD are still drawn.
    if (!flashing) {
        room->Draw(batch, !super, true, o);
    }
    // Submitted before the actors, so the overlay lies over the room but under them.
    if (transitionPhase != LeavingPhase && super) {
        p->DrawOverlay(batch, o);
    }
    if (room->Kind() == EncounterRoomKind) {
        UiManager::Instance().DrawBossBanner(batch, o.X, o.Y, actors.GetFeaturedId(), encounterClock,
                                             actors.IsFeaturedAlternate(), actors.GetFeaturedGauge(), super);
    }
    if (level == GuideLevel) {
        GuidePresenter::Instance().DrawIntroFrames(batch, Whole(o.X), Whole(o.Y));
    }

    if (flashing) {
        const auto& bursts = atlas.GetFloorLargeFrames();
        const FrameStrip& frames = bursts[burstFlag ? 1 : 0];
        const std::shared_ptr<fw::Texture2DObject> sheet = atlas.GetTexture(PlayerSheet, SheetSet);
        // The test against 0 must come before the cast: the off value -1 would turn into a huge
        // index. A missing sheet also skips the burst.
        if (sheet && burstFrame >= 0 && static_cast<std::size_t>(burstFrame) < frames.size()) {
            const fw::IntRect source = frames[static_cast<std::size_t>(burstFrame)];
            // The destination takes its size from the source frame, so the burst is drawn
            // unscaled.
            const fw::IntRect dest(Whole(o.X + burstPosition.X), Whole(o.Y + burstPosition.Y), source.Width,
                                   source.Height);
            batch.DrawToRectangleEx(sheet, dest, source, fw::PackedColor::White, 0.0f, atlas.GetFloorLargeOrigin(),
                                    0, 0.0f);
        }
    } else {
        // The hold suppresses only this first actor pass; the second one, after the player, runs
        // regardless.
        if (!encounterHold) {
            actors.DrawActors(batch, o, true);
        }
        const fw::PackedColor highlight = atlas.GetCyanColour();
        // While the player is leaving the room, neither the player nor the super prompt is drawn.
        if (transitionPhase != LeavingPhase) {
            if (!super) {
                // An early arrival beam hides effect layer 0 along with the player.
                if (!FloorOverlayPanel::Instance().IsArrivalBeamEarly()) {
                    effects.Layer(0).Draw(batch, o);
                    if (!IsRunOver() && !runEnded) {
                        p->Draw(batch, o);
                    }
                }
            } else {
                const std::size_t half = bobTable.size() / 2;
                // A negative index counts as 0 and larger ones wrap round the four entries.
                // Indices 0 and 1 use the highlight colour, 2 and 3 white, so 5 wraps to 1 and is
                // highlighted.
                const std::size_t bob = static_cast<std::size_t>(std::max(bobIndex, 0)) % bobTable.size();
                const fw::Vec2f at = p->GetPosition() + o + fw::Vec2f(0.0f, static_cast<float>(bobTable[bob]));
                DrawPrompt(batch, at.X, at.Y, bob < half ? highlight : fw::PackedColor::White);
            }
        }
        if (PlayerProfile::Instance().Health > 0) {
            DrawInteractionPrompts(batch, *room, *p, o, highlight);
        }
        // The other actor pass, with the flag off. Coming after the player and the prompts, it
        // covers them where they overlap.
        actors.DrawActors(batch, o, false);
        if (super) {
            const fw::Vec2f aim = p->superAimDirection;
            const fw::Vec2f at = p->GetPosition();
            // The player's position goes in without the offset, which is passed separately.
            actors.DrawExtra(batch, o.X, o.Y, aim.X, aim.Y, at.X, at.Y);
        }
        // From here up the stack: effect layer 1, object details, pickups, actor overlays (not
        // during the super), the player's shots, enemy shots, effect layer 3 and the room's
        // features on top.
        effects.Layer(1).Draw(batch, o);
        room->DrawObjectDetails(batch, o);
        PickupPool::Instance().Ring().DrawAll(batch, o);
        if (!super) {
            actors.DrawOverlays(batch, o);
        }
        ProjectileManager& shots = ProjectileManager::Instance();
        shots.playerPool.Draw(batch, o);
        shots.enemyPool.Draw(batch, o);
        effects.Layer(3).Draw(batch, o);
        room->DrawFeatures(batch, o);
    }

    // Once the device is triggered, DrawInterfaceLayer draws this overlay instead, which puts it
    // above the HUD and the choice panel. The two conditions are opposites and must stay so, or
    // the overlay would show twice or not at all.
    if (!room->IsDeviceTriggered()) {
        room->DrawOverlay(batch, o);
    }
    FloorOverlayPanel::Instance().Draw(batch, o.X, o.Y);
    // The base level has no HUD, just the currency counter, and that only in the room with
    // template 0 while the upgrade panel is closed.
    if (level == BaseLevel) {
        if (!upgradePanelOpen && room->TemplateIndex() == 0) {
            UiManager::Instance().DrawSecondCurrencyCounter(batch);
        }
    } else {
        UiManager::Instance().DrawHud(batch, *mapCells, *rooms, currentRoomX, currentRoomY, p);
    }
    if (level == GuideLevel) {
        GuidePresenter::Instance().Draw(batch, Whole(o.X), Whole(o.Y));
    }
}

void Floor::DrawInteractionPrompts(fw::QuadBatch& batch, const Room& room, const Player& p, fw::Vec2f o,
                                   fw::PackedColor highlight) const {
    // Takes playfield coordinates and adds the pass offset, so the positions below do not include
    // the margin or the shake.
    const auto prompt = [&](float x, float y) { DrawPrompt(batch, o.X + x, o.Y + y, highlight); };
    // Over a feature: 24 right of its cell's corner and 8 above it.
    const auto promptAt = [&](std::int32_t size, std::int32_t x, std::int32_t y) {
        // With size 8, cell (10, 12) puts the prompt at (104, 88); with size 16, cell (5, 6) gives
        // the same point.
        prompt(static_cast<float>(size * x + 24), static_cast<float>(size * y - 8));
    };
    const bool lineShowing = DialogueLineShowing();
    // A prompt needs its zone flag and disappears while the panel or dialogue line it is paired
    // with is up. This test and the next four are independent, so several prompts can show
    // together.
    if (p.zoneUpgrade && !upgradePanelOpen) {
        prompt(56.0f, 168.0f);
    }
    if (p.zoneRoomLine && !lineShowing) {
        prompt(248.0f, static_cast<float>(Room::LevelMetricA() - 24));
    }
    if (p.zoneProgressLine && !lineShowing) {
        prompt(168.0f, 128.0f);
    }
    if (p.zoneEntryList && !entryListOpen && room.FeatureBKind() != 0) {
        promptAt(TileSize, room.FeatureBCellX(), room.FeatureBCellY());
    }
    if (p.zoneFeatureA && !actionPanelOpen && room.HasFeatureCellA()) {
        promptAt(TileSize, room.FeatureACellX(), room.FeatureACellY());
    }
    // Of these only the first that holds shows.
    if (p.zoneStandSpot && !actionPanelOpen && room.Kind() == FeatureRoomKind) {
        prompt(168.0f, 144.0f);
    } else if (p.zoneFeatureC && !actionPanelOpen && room.IsFeatureCReady()) {
        // Feature C's cell is counted in 16-unit cells, unlike features A and B, which use 8-unit
        // tiles.
        promptAt(CellSize, room.FeatureCCellX(), room.FeatureCCellY());
    } else if (p.zoneAltLine && !lineShowing) {
        prompt(280.0f, 160.0f);
    } else if (p.zoneMilestoneLine && !lineShowing) {
        prompt(static_cast<float>(Room::LevelAnchorX() + 16), static_cast<float>(Room::LevelAnchorY() - 4));
    }
}

void Floor::DrawInterfaceLayer(fw::QuadBatch& batch) {
    // The room may be null here. Unlike the world layer, this pass carries on without it, so
    // panels, dialogue and the flash still draw.
    Room* room = CurrentRoom();
    const fw::Vec2f o = PassOffset();
    UiManager& ui = UiManager::Instance();
    if (choicePanelOpen) {
        ui.DrawChoicePanel(batch, choiceOptions, choiceIndex, room != nullptr && room->Kind() == DeviceRoomKind);
    }
    // The counterpart of the overlay step in DrawWorldLayer, placed after the choice panel and
    // before the map and the other panels.
    if (room != nullptr && room->IsDeviceTriggered()) {
        room->DrawOverlay(batch, o);
    }
    if (mapOpen && rooms && mapCells) {
        ui.DrawMapScreen(batch, *mapCells, *rooms, currentRoomX, currentRoomY, CanTravelByMap());
    }
    if (upgradePanelOpen) {
        ui.DrawUpgradePanel(batch);
    }
    if (infoPanelOpen) {
        ui.DrawModifierBoard(batch);
    }
    if (entryListOpen) {
        ui.DrawEntryList(batch);
    }
    // The closing test keeps the message panel on screen after actionPanelOpen has gone false,
    // until its closing has finished.
    if (actionPanelOpen || ui.IsMessagePanelClosing()) {
        ui.DrawMessagePanel(batch);
    }
    DialogueBox::Instance().Draw(batch);
    // Covers the panels and the dialogue. One solid texel is stretched over the 480 by 270 layer
    // and its colour scaled by the time left, so the flash fades as the timer runs down.
    if (flashTimer > 0.0f) {
        const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
        if (const std::shared_ptr<fw::Texture2DObject> sheet = atlas.GetTexture(PlayerSheet, SheetSet)) {
            const fw::PackedColor colour = flashColour != 0 ? atlas.GetCyanColour() : fw::PackedColor::White;
            batch.DrawToRectangle(sheet, fw::IntRect(0, 0, LayerWidth, LayerHeight), atlas.GetSolidTexel1(),
                                  colour * (flashTimer / FlashSeconds));
        }
    }
    // Drawn last, so the flash does not cover the run timer.
    ui.DrawRunTimer(batch, false);
}

}  // namespace game
