/*
 * Paints a room in layers, each over the ones before, so the order of the calls decides what hides
 * what. Room::Draw goes from the tinted backdrop through effects, cell contents, devices, doors
 * and exit to the object markers; DrawContents fills the cell layer and ends with DrawDecoration.
 * DrawObjectDetails and DrawOverlay are separate passes for door fronts, object details and the
 * device's second animation. The passes read the room's state and frame counters without changing
 * them, and a missing sheet or frame arrives at DrawPiece as null or empty, which skips that
 * piece.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "framework/graphics/QuadBatch.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/floors/Room.h"
#include "game/floors/RoomDecoration.h"
#include "game/floors/RoomDrawPieces.h"
#include "game/menus/DialogueBox.h"
#include "game/services/PlayerProfile.h"
#include "game/world/EffectPool.h"
#include "game/world/SpriteInstance.h"

// Art read from the atlas catalog, by what it shows:
//   per-level colours: GetThemePalettes; secret spot, landmark, chest: GetThemeFramesA, B, C (by the
//   profile's level); devices: GetRoomFramesA (kind-6 rooms) or GetRoomFramesC (other kinds), second
//   animation GetRoomFramesB; exit: GetRoomFramesG; level-one pieces: GetRoomFramesD; decorations:
//   GetRoomStrip and, for the lit piece, GetRoomFramesE; kind-10 pieces: GetRoomFramesF (foreground),
//   GetRoomSmallFrames (the two rising pieces, whose first frame gives their size) and
//   GetRoomBannerFrame (the base).

namespace game {
namespace {

using roomdraw::DrawPiece;
using roomdraw::FrameAt;

constexpr std::int32_t BaseLevel = 1;
constexpr std::int32_t GuideLevel = 4;
constexpr std::int32_t FinalLevel = 7;
constexpr std::int32_t BackdropSet = 0;
constexpr std::int32_t BlockSet = 1;
constexpr std::int32_t DeviceSet = 2;
constexpr std::int32_t RoomWidth = 336;
constexpr std::int32_t RoomHeight = 240;
constexpr std::int32_t CellSize = 16;
constexpr std::int32_t TileSize = 8;
constexpr std::int32_t NoChest = 6;
constexpr std::int32_t NoDevice = 6;
// The level-one rooms past the first show a looping backdrop from this picture on.
constexpr std::int32_t LevelOneLoopFirstPicture = 6;
// The exit's art for the extra mode lies this far below its usual frames.
constexpr std::int32_t ExtraModeExitShift = 432;
constexpr std::int32_t ExitX = 120;
constexpr fw::IntPoint2 DeviceRoomBase{140, 128};
constexpr fw::IntPoint2 OtherRoomDeviceBase{60, 200};
constexpr std::size_t LitDiscoveryEntry = 6;

std::shared_ptr<fw::Texture2DObject> Sheet(std::int32_t level, std::int32_t set) {
    // Each set covers its own number of levels, so the range is tested before the catalog is
    // asked. The set itself is not tested and must be a valid index.
    if (level < 0 || level >= SpriteAtlasCatalog::SetSizes[static_cast<std::size_t>(set)]) {
        return nullptr;
    }
    return SpriteAtlasCatalog::Instance().GetTexture(level, set);
}

// Entry k of the level's colour list; white past it.
fw::PackedColor LevelColour(std::int32_t level, std::int32_t k) {
    const auto& palettes = SpriteAtlasCatalog::Instance().GetThemePalettes();
    if (level < 0 || static_cast<std::size_t>(level) >= palettes.size() || k < 0 ||
        static_cast<std::size_t>(k) >= palettes[static_cast<std::size_t>(level)].size()) {
        return fw::PackedColor::White;
    }
    return palettes[static_cast<std::size_t>(level)][static_cast<std::size_t>(k)];
}

// The strip for an index of a per-level or per-state table; none outside it.
template <typename Table>
const auto* EntryOf(const Table& table, std::int32_t index) {
    // The pointer leads into the table itself, so the table must outlive it. FrameAt turns a null
    // one into no frame.
    return index >= 0 && static_cast<std::size_t>(index) < table.size() ? &table[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

// Tile v of a sheet of 16x16 tiles in rows as wide as the sheet.
fw::IntRect BlockTile(const fw::Texture2DObject& sheet, std::int32_t v) {
    // At least one column, so a sheet narrower than a tile does not divide by zero. A 128-pixel
    // sheet has 8 columns, which puts tile 19 at column 3, row 2, or (48, 32). Callers must keep
    // negative tiles out.
    const std::int32_t columns = std::max(sheet.Width() / CellSize, 1);
    return {CellSize * (v % columns), CellSize * (v / columns), CellSize, CellSize};
}

bool DiscoveryEntryFound(const PlayerProfile& profile) {
    return profile.DiscoveryTemplates.size() > LitDiscoveryEntry &&
           profile.DiscoveryTemplates[LitDiscoveryEntry] == 2;
}

}  // namespace

void Room::Draw(fw::QuadBatch& batch, bool drawContents, bool drawDoors, fw::Vec2f offset) const {
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    const fw::IntPoint2 o = roomdraw::WholePixels(offset);
    // Effects, doors and objects get the offset already cut to whole pixels, so they line up with
    // the pieces placed from o.
    const fw::Vec2f whole{static_cast<float>(o.X), static_cast<float>(o.Y)};
    // Colours go in pairs, k for the fill and k + 1 for the picture. Without a phase they are 0
    // and 1, or 10 and 11 when the contents are left out; phase 3 takes 8 and 9.
    const std::int32_t k = phase >= 0 ? 2 * phase + 2 : drawContents ? 0 : 10;

    if (const std::shared_ptr<fw::Texture2DObject> backdrop = Sheet(level, BackdropSet)) {
        // A single texel near the sheet's top right corner is stretched over the whole room to
        // carry the fill colour.
        const fw::IntRect fill(backdrop->Width() - 2, 2, 1, 1);
        batch.DrawToRectangle(backdrop, fw::IntRect(o.X, o.Y, RoomWidth, RoomHeight), fill, LevelColour(level, k));
        const std::int32_t picture =
            std::max(level == BaseLevel && templateIndex >= 1 ? loopFrame + LevelOneLoopFirstPicture : variant, 0);
        // A sheet narrower than one picture still holds one column.
        const std::int32_t columns = std::max(backdrop->Width() / RoomWidth, 1);
        const std::int32_t pictureHeight = level == FinalLevel ? 2 * RoomHeight : RoomHeight;
        // With three columns, picture 5 is column 2, row 1: source (672, 240), or (672, 480) on
        // the final level, whose pictures are two room heights tall.
        const fw::IntRect source(RoomWidth * (picture % columns), pictureHeight * (picture / columns), RoomWidth,
                                 RoomHeight);
        const fw::PackedColor tint =
            level == GuideLevel && variant < 1 ? fw::PackedColor::White : LevelColour(level, k + 1);
        DrawPiece(batch, backdrop, source, o.X, o.Y, tint);
        // The lower half of a final-level picture goes untinted over the upper half in every phase
        // but 0, a negative phase included.
        if (level == FinalLevel && phase != 0) {
            DrawPiece(batch, backdrop, fw::IntRect(source.X, source.Y + RoomHeight, RoomWidth, RoomHeight), o.X, o.Y);
        }
    }

    EffectsManager::Instance().Layer(2).Draw(batch, whole);

    if (drawContents) {
        DrawContents(batch, o);
    }

    const std::shared_ptr<fw::Texture2DObject> devices = Sheet(level, DeviceSet);
    if (deviceStateA != NoDevice && level != BaseLevel) {
        const bool deviceRoom = kind == 6;
        const auto& lists = deviceRoom ? atlas.GetRoomFramesA() : atlas.GetRoomFramesC();
        const fw::IntPoint2 at = deviceRoom ? DeviceRoomBase : OtherRoomDeviceBase;
        DrawPiece(batch, devices, FrameAt(EntryOf(lists, deviceStateA), deviceFrameA), o.X + at.X, o.Y + at.Y);
    }

    if (kind == 10) {
        const PlayerProfile& profile = PlayerProfile::Instance();
        const float filled = profile.PlanThreshold > 0 ? static_cast<float>(profile.PlanCounter) /
                                                             static_cast<float>(profile.PlanThreshold)
                                                       : 0.0f;
        // The clamp keeps the rise below within 12 pixels even when the counter passes the
        // threshold; a threshold of 0 counts as empty instead of being divided by.
        const float p = std::clamp(filled, 0.0f, 1.0f);
        const FrameStrip& pieces = atlas.GetRoomSmallFrames();
        if (!pieces.empty()) {
            const fw::IntRect size = pieces.front();
            // The pieces' lower edge lies 293 pixels down at p = 0, 287 at p = 0.5 and 281 at p =
            // 1.
            const std::int32_t y0 = 293 - static_cast<std::int32_t>(std::floor(12.0f * p)) - size.Height;
            const std::int32_t left = (RoomWidth - size.Width) / 2;
            const auto half = static_cast<std::int32_t>(pieces.size() / 2);
            const auto count = static_cast<std::int32_t>(pieces.size());
            DrawPiece(batch, devices, FrameAt(&pieces, kindTenFrameB), o.X + left + 8, o.Y + y0);
            // The right piece runs half a loop ahead: with 8 frames, frame 5 on the left goes with
            // (5 + 4) % 8 = 1. A negative frame is passed on as -1, since adding half could make
            // it a valid one.
            DrawPiece(batch, devices, FrameAt(&pieces, kindTenFrameB < 0 ? -1 : (kindTenFrameB + half) % count),
                      o.X + left + 152, o.Y + y0);
        }
        // Drawn after the two rising pieces, so it hides whatever part of them it overlaps.
        const fw::IntRect base = atlas.GetRoomBannerFrame();
        DrawPiece(batch, devices, base, o.X + (RoomWidth - base.Width) / 2, o.Y + RoomHeight - base.Height);
    }

    if (drawDoors && drawContents && level != BaseLevel) {
        for (const RoomDoor* door : {&doorTop, &doorRight, &doorBottom, &doorLeft}) {
            door->Draw(batch, level, whole);
        }
    }

    if (exitState >= 2) {
        std::optional<fw::IntRect> source = FrameAt(EntryOf(atlas.GetRoomFramesG(), exitState), exitFrame);
        if (source && PlayerProfile::Instance().ExtraModeFlag()) {
            // source is a copy of the catalog's rectangle, so the shift leaves the shared frame
            // list alone.
            source->Y += ExtraModeExitShift;
        }
        DrawPiece(batch, devices, source, o.X + ExitX, o.Y + exitDrawOffset);
    }

    if (level == BaseLevel && templateIndex == 0) {
        const std::shared_ptr<fw::Texture2DObject> blocks = Sheet(level, BlockSet);
        const FrameStrip& pieces = atlas.GetRoomFramesD();
        if (const std::optional<fw::IntRect> left = FrameAt(&pieces, 0)) {
            // The frame's row on the sheet also serves as its height in the room, so moving this
            // art on the sheet moves it on screen too.
            DrawPiece(batch, blocks, left, o.X - left->Width, o.Y + left->Y);
        }
        if (const std::optional<fw::IntRect> right = FrameAt(&pieces, 1)) {
            DrawPiece(batch, blocks, right, o.X + RoomWidth, o.Y + right->Y);
        }
    }

    if (drawContents && objects) {
        // Twice from the last object back: the one the player touches ends up on top.
        for (const bool selectedPass : {false, true}) {
            for (auto it = objects->rbegin(); it != objects->rend(); ++it) {
                InteractiveObject* object = it->get();
                if (object && object->IsActiveState() && object->IsSelected() == selectedPass) {
                    object->DrawMarker(batch, whole);
                }
            }
        }
    }
}

void Room::DrawContents(fw::QuadBatch& batch, fw::IntPoint2 o) const {
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> blocks = Sheet(level, BlockSet);
    if (blocks) {
        for (std::int32_t x = 0; x < CellColumns; ++x) {
            for (std::int32_t y = 0; y < CellRows; ++y) {
                // Cells are stored row by row. The grid tile goes down first and the cell's sprite
                // over it; a negative tile means nothing to draw.
                const auto index = static_cast<std::size_t>(x + CellColumns * y);
                const std::int32_t x0 = o.X + CellSize * x;
                const std::int32_t y0 = o.Y + CellSize * y;
                if (cellGrid[index] >= 0) {
                    DrawPiece(batch, blocks, BlockTile(*blocks, cellGrid[index]), x0, y0);
                }
                const SpriteInstance* sprite = cellSprites[index].get();
                if (sprite && sprite->CurrentTile() >= 0) {
                    DrawPiece(batch, blocks, BlockTile(*blocks, sprite->CurrentTile()), x0, y0);
                }
            }
        }
    }

    // The frame lists follow the profile's mode but the sheet follows the room's level, so the two
    // have to agree for the frames to fit the sheet.
    const std::int32_t theme = PlayerProfile::Instance().GameMode;
    if (HasFeatureCellA()) {
        // Features A and B count in 8-pixel tiles, the chest in 16-pixel cells: position (5, 4)
        // means (40, 32) for the first two but (80, 64) for the chest.
        DrawPiece(batch, blocks, FrameAt(EntryOf(atlas.GetThemeFramesB(), theme), featureAFrame),
                  o.X + TileSize * featureACell.X, o.Y + TileSize * featureACell.Y);
    }
    if (featureBCell.X >= 0 && featureBCell.Y >= 0) {
        const auto* spot = EntryOf(atlas.GetThemeFramesA(), theme);
        // Kind 0 reads entry 1 and any other kind reads entry 0.
        DrawPiece(batch, blocks, FrameAt(spot ? EntryOf(*spot, featureBKind == 0 ? 1 : 0) : nullptr, featureBFrame),
                  o.X + TileSize * featureBCell.X, o.Y + TileSize * featureBCell.Y);
    }
    if (chestState != NoChest) {
        const auto* chest = EntryOf(atlas.GetThemeFramesC(), theme);
        DrawPiece(batch, blocks, FrameAt(chest ? EntryOf(*chest, chestState) : nullptr, chestFrame),
                  o.X + CellSize * featureCCell.X, o.Y + CellSize * featureCCell.Y);
    }
    DrawDecoration(batch, o);
}

void Room::DrawDecoration(fw::QuadBatch& batch, fw::IntPoint2 o) const {
    const std::optional<roomdecor::DecorationCell> cell = roomdecor::DecorationOf(*this);
    if (!cell) {
        return;
    }
    const PlayerProfile& profile = PlayerProfile::Instance();
    // a and b are top left corners, while c is the centre of the lit piece. An empty b means there
    // is no second piece.
    fw::IntPoint2 a;
    std::optional<fw::IntPoint2> b;
    fw::IntPoint2 c;
    bool lit = false;
    switch (kind) {
        case 1: {
            const fw::IntPoint2 anchor{LevelAnchorX(), LevelAnchorY()};
            a = {anchor.X - 8, anchor.Y - 16};
            b = fw::IntPoint2{0, 0};
            c = {anchor.X + 16, anchor.Y - 4};
            // Three separate reasons light it: a pending notice, flag 3 without flag 2, or a found
            // entry 6 without flag 4.
            lit = profile.AssistNoticePending || (profile.StartRoomFlag3() && !profile.StartRoomFlag2()) ||
                  (DiscoveryEntryFound(profile) && !profile.StartRoomFlag4());
            break;
        }
        case 3:
            a = {144, 128};
            c = {168, 128};
            lit = true;
            break;
        case 5: {
            const std::int32_t m = LevelMetricA();
            // All three points hang from one height: m = 160 gives (228, 128), (256, 120) and
            // (248, 136).
            a = {228, m - 32};
            b = fw::IntPoint2{256, m - 40};
            c = {248, m - 24};
            if (subKind == 1) {
                // Sub-kinds 1 and 2 are lit until their own room flag is set, and after that while
                // entry 6 is found and their met flag is still unset.
                lit = !profile.ObjectRoomsFlagB() || (!profile.MetFlag1() && DiscoveryEntryFound(profile));
            } else if (subKind == 2) {
                lit = !profile.ObjectRoomsFlagC() || (!profile.MetFlag2() && DiscoveryEntryFound(profile));
            } else {
                lit = profile.IsProgressGateOpen();
            }
            break;
        }
        default:  // kind 7
            a = {250, 152};
            b = fw::IntPoint2{0, 0};
            c = {280, 160};
            lit = profile.EvaluateUnlockState();
            break;
    }
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> sheet = Sheet(level, DeviceSet);
    DrawPiece(batch, sheet, FrameAt(atlas.GetRoomStrip(cell->row, cell->firstColumn), decorFrameA), o.X + a.X,
              o.Y + a.Y);
    if (b) {
        DrawPiece(batch, sheet, FrameAt(atlas.GetRoomStrip(cell->row, 1), decorFrameB), o.X + b->X, o.Y + b->Y);
    }
    if (lit && DialogueBox::Instance().IsIdle()) {
        if (const std::optional<fw::IntRect> glow = FrameAt(&atlas.GetRoomFramesE(), decorFrameC)) {
            // Centring keeps frames of different sizes in place: a 15 by 15 frame at c = (168,
            // 128) starts at (161, 121).
            DrawPiece(batch, sheet, glow, o.X + c.X - glow->Width / 2, o.Y + c.Y - glow->Height / 2);
        }
    }
}

void Room::DrawObjectDetails(fw::QuadBatch& batch, fw::Vec2f offset) const {
    const fw::IntPoint2 o = roomdraw::WholePixels(offset);
    const fw::Vec2f whole{static_cast<float>(o.X), static_cast<float>(o.Y)};
    if (level != BaseLevel) {
        for (const RoomDoor* door : {&doorTop, &doorRight, &doorBottom, &doorLeft}) {
            door->DrawFront(batch, level, whole);
        }
    }
    if (objects) {
        // Runs forward, the reverse of the marker passes in Draw, so here later objects cover
        // earlier ones.
        for (const auto& object : *objects) {
            if (object && object->IsActiveState()) {
                object->DrawDetails(batch, whole);
            }
        }
    }
}

void Room::DrawOverlay(fw::QuadBatch& batch, fw::Vec2f offset) const {
    if (deviceStateB == NoDevice || level == BaseLevel) {
        return;
    }
    const fw::IntPoint2 o = roomdraw::WholePixels(offset);
    const fw::IntPoint2 base = kind == 6 ? DeviceRoomBase : OtherRoomDeviceBase;
    const std::optional<fw::IntRect> source =
        FrameAt(EntryOf(SpriteAtlasCatalog::Instance().GetRoomFramesB(), deviceStateB), deviceFrameB);
    if (!source) {
        return;
    }
    std::int32_t x = 0;
    std::int32_t rise = 0;
    // Only states 0, 1 and 3 have a place; any other draws nothing, even when it has a frame.
    switch (deviceStateB) {
        case 0: x = base.X + 8; break;
        case 1: x = base.X - 5; break;
        case 3: x = base.X - 21, rise = 14; break;
        default: return;
    }
    // base.Y marks the frame's bottom edge, so frames of different heights share one footing. In a
    // kind-6 room, state 3 with a 20-pixel frame lands at x = 119, y = 128 - 20 - 14 = 94.
    DrawPiece(batch, Sheet(level, DeviceSet), source, o.X + x, o.Y + base.Y - source->Height - rise);
}

}  // namespace game
