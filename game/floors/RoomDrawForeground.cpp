/*
 * Draws what stands in front of a room: a foreground across the whole layer while the profile is
 * in mode 1, or else one centred piece in a kind-10 room. In the first case the stretched body and
 * the side pieces ignore the horizontal offset and follow only the vertical one, while the frame
 * itself follows both. DrawFlipped does the mirroring that lets one set of art serve both the
 * bottom and the top placement.
 */
#include <cstdint>
#include <memory>
#include <optional>

#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadSortMode.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/floors/Room.h"
#include "game/floors/RoomDrawPieces.h"
#include "game/services/PlayerProfile.h"

namespace game {
namespace {

constexpr std::int32_t BaseLevel = 1;
constexpr std::int32_t BlockSet = 1;
constexpr std::int32_t DeviceSet = 2;
constexpr std::int32_t LayerWidth = 480;
constexpr std::int32_t LayerHeight = 270;
constexpr std::int32_t RoomWidth = 336;
constexpr std::int32_t RoomHeight = 240;
// The foreground frame's top rows that are not stretched over the layer.
constexpr std::int32_t FrameLip = 6;
// The frame hangs this far left of the room.
constexpr std::int32_t FrameOverhang = 32;
constexpr std::int32_t SidePieceEntry = 2;

void DrawFlipped(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, const fw::IntRect& dest,
                 const fw::IntRect& source, std::int32_t flip) {
    batch.DrawToRectangleEx(texture, dest, source, fw::PackedColor::White, 0.0f, fw::Vec2f::Zero, flip, 0.0f);
}

}  // namespace

void Room::DrawFeatures(fw::QuadBatch& batch, fw::Vec2f offset) const {
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    const fw::IntPoint2 o = roomdraw::WholePixels(offset);
    if (PlayerProfile::Instance().GameMode == BaseLevel) {
        const std::shared_ptr<fw::Texture2DObject> sheet = atlas.GetTexture(BaseLevel, BlockSet);
        const FrameStrip& pieces = atlas.GetRoomFramesD();
        const std::optional<fw::IntRect> frame = roomdraw::FrameAt(&pieces, levelOneFrame);
        const std::optional<fw::IntRect> side = roomdraw::FrameAt(&pieces, SidePieceEntry);
        // With any of the three missing, the whole foreground is left out rather than drawn in
        // part.
        if (!sheet || !frame || !side) {
            return;
        }
        // The first room has its foreground along the bottom; the others hang it from the top, upside down.
        const bool alongBottom = templateIndex == 0;
        const std::int32_t flip = alongBottom ? fw::QuadFlip::None : fw::QuadFlip::MirrorY;
        const std::int32_t mirrored = alongBottom ? fw::QuadFlip::MirrorX : fw::QuadFlip::MirrorX | fw::QuadFlip::MirrorY;
        const fw::IntRect body(frame->X, frame->Y + FrameLip, frame->Width, frame->Height - FrameLip);
        if (alongBottom) {
            // With o.Y = 15 and a 46-pixel frame, the body runs from 215 to the layer's bottom.
            // The frame drawn over it starts at 209, so its 6-row lip ends just where the body
            // begins.
            const std::int32_t top = o.Y + RoomHeight - (frame->Height - FrameLip);
            DrawFlipped(batch, sheet, fw::IntRect(0, top, LayerWidth, LayerHeight - top), body, flip);
        } else {
            // Upside down the parts meet the same way: with those numbers the body ends at 55, and
            // the frame covers 15 to 61 with its lip in the last 6 rows.
            DrawFlipped(batch, sheet, fw::IntRect(0, 0, LayerWidth, o.Y + frame->Height - FrameLip), body, flip);
        }
        const std::int32_t frameY = alongBottom ? o.Y + RoomHeight - frame->Height : o.Y;
        DrawFlipped(batch, sheet, fw::IntRect(o.X - FrameOverhang, frameY, frame->Width, frame->Height), *frame, flip);
        const std::int32_t sideY = alongBottom ? o.Y : o.Y + RoomHeight - side->Height;
        DrawFlipped(batch, sheet, fw::IntRect(0, sideY, side->Width, side->Height), *side, flip);
        DrawFlipped(batch, sheet, fw::IntRect(LayerWidth - side->Width, sideY, side->Width, side->Height), *side,
                    mirrored);
        if (!alongBottom) {
            // The margin below the room, filled with the side pieces' top row.
            const fw::IntRect edge(side->X, side->Y, side->Width, 1);
            // At o.Y = 15 the room leaves 15 of the layer's 270 rows below it. The side pieces are
            // upside down here, so their top row is the one that borders this margin.
            const std::int32_t margin = LayerHeight - RoomHeight - o.Y;
            DrawFlipped(batch, sheet, fw::IntRect(0, o.Y + RoomHeight, side->Width, margin), edge, fw::QuadFlip::MirrorY);
            DrawFlipped(batch, sheet, fw::IntRect(LayerWidth - side->Width, o.Y + RoomHeight, side->Width, margin),
                        edge, fw::QuadFlip::MirrorX | fw::QuadFlip::MirrorY);
        }
        return;
    }
    // GetTexture is called directly here, so the level is first checked against the set's size.
    if (kind == 10 && level >= 0 && level < SpriteAtlasCatalog::SetSizes[DeviceSet]) {
        const std::optional<fw::IntRect> frame = roomdraw::FrameAt(&atlas.GetRoomFramesF(), kindTenFrameA);
        if (frame) {
            roomdraw::DrawPiece(batch, atlas.GetTexture(level, DeviceSet), frame,
                                o.X + (RoomWidth - frame->Width) / 2, o.Y + RoomHeight - frame->Height);
        }
    }
}

}  // namespace game
