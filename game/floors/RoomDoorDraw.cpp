/*
 * Paints one room door as a stack of sprites, in two passes. Draw lays down the door and, once it
 * stands open, the glow of its doorway; DrawFront adds the parts meant for a later layer. Both
 * stop when SheetToDraw gives no texture, and both cut the offset to whole pixels first. A sealed
 * door takes its positions from the fixed table that LayoutOf picks, an unsealed one from its own
 * cell or doorway rectangle. Neither pass changes the door.
 */
#include <array>
#include <cmath>
#include <optional>

#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadSortMode.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/floors/RoomDoor.h"
#include "game/floors/RoomDrawPieces.h"

namespace game {
namespace {

using roomdraw::DrawPiece;
using roomdraw::WholePixels;

constexpr std::int32_t CellSize = 16;
// Doors are drawn from sheet 2 of the level's world set.
constexpr std::int32_t DoorSheetSet = 2;

// The pieces of a sealed door, as the catalog numbers their frame lists.
constexpr std::int32_t GatePiece = 0;
constexpr std::int32_t FirstSegmentPiece = 1;
constexpr std::int32_t SealPiece = 4;
constexpr std::int32_t FlashPiece = 5;
// The overlay over a breaking seal that had one seal (9) or two (10).
constexpr std::int32_t OneSealOverlay = 9;
constexpr std::int32_t TwoSealOverlay = 10;

// Where each layer of a sealed door stands, in pixels from the draw offset, for the three sides a
// sealed door can take (left, right, top).
struct SealedLayout {
    fw::IntPoint2 gate;
    fw::IntPoint2 flashA;
    fw::IntPoint2 flashB;
    // Segments 0, 1 and 2.
    std::array<fw::IntPoint2, 3> segments;
    fw::IntPoint2 seal;
};

constexpr SealedLayout LeftLayout{{0, 48}, {16, 48}, {16, 208}, {{{0, 112}, {16, 160}, {16, 64}}}, {48, 96}};
constexpr SealedLayout RightLayout{{256, 48}, {288, 48}, {288, 208}, {{{288, 112}, {256, 64}, {256, 160}}}, {256, 96}};
constexpr SealedLayout TopLayout{{80, 0}, {80, 16}, {240, 16}, {{{144, 0}, {96, 16}, {192, 16}}}, {128, 48}};

// Sides other than 1 and 2 all fall to the top layout; side 4 has no positions of its own.
const SealedLayout& LayoutOf(std::int32_t side) noexcept {
    return side == 1 ? LeftLayout : side == 2 ? RightLayout : TopLayout;
}

// Frame index of a list; an empty list has no frame to show.
std::optional<fw::IntRect> FrameOf(const FrameStrip* frames, std::int32_t frame) {
    if (frames == nullptr || frames->empty() || frame < 0) {
        return std::nullopt;
    }
    // The index wraps instead of running out, unlike roomdraw::FrameAt: frame 5 of a four-frame
    // list shows frame 1. The empty test above also keeps this modulo from dividing by zero.
    return (*frames)[static_cast<std::size_t>(frame) % frames->size()];
}

}  // namespace

std::shared_ptr<fw::Texture2DObject> RoomDoor::SheetToDraw(std::int32_t level) const {
    if (!Exists()) {
        return nullptr;
    }
    return SpriteAtlasCatalog::Instance().GetTexture(level, DoorSheetSet);
}

void RoomDoor::Draw(fw::QuadBatch& batch, std::int32_t level, fw::Vec2f offset) const {
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> texture = SheetToDraw(level);
    if (!texture) {
        return;
    }
    const fw::IntPoint2 o = WholePixels(offset);
    // Sealed pieces are placed from the draw offset alone, not from the door's cell. A null frame
    // list becomes no piece in FrameOf.
    auto piece = [&](std::int32_t part, std::int32_t partState, std::int32_t partFrame, fw::IntPoint2 at) {
        DrawPiece(batch, texture, FrameOf(atlas.GetDoorPieceFrames(side, part, partState), partFrame), o.X + at.X,
                  o.Y + at.Y);
    };
    if (sealed) {
        const SealedLayout& layout = LayoutOf(side);
        piece(GatePiece, 0, 0, layout.gate);
        // A negative flashFrame means no flash; otherwise both ends show the same frame, over the
        // gate and under the segments.
        if (flashFrame >= 0) {
            piece(FlashPiece, 0, flashFrame, layout.flashA);
            piece(FlashPiece, 0, flashFrame, layout.flashB);
        }
        // Later pieces cover earlier ones, so this order puts segment 0 over segments 1 and 2, and
        // the seal over all three.
        for (const std::size_t k : {std::size_t{1}, std::size_t{2}, std::size_t{0}}) {
            piece(FirstSegmentPiece + static_cast<std::int32_t>(k), segStates[k], segFrames[k], layout.segments[k]);
        }
        piece(SealPiece, sealState, sealFrame, layout.seal);
        // The overlay belongs to a single frame of state 7: a count of 1 takes list 9, a count of
        // 2 takes list 10, and 3 or more draws none.
        if (sealState == 7 && sealFrame == 2 && sealCount <= 2) {
            piece(SealPiece, sealCount == 1 ? OneSealOverlay : TwoSealOverlay, 0, layout.seal);
        }
    } else if (!IsHidden() && state >= 0 && state <= Unlocking) {
        DrawPiece(batch, texture, FrameOf(&atlas.GetDoorFrames(side, state), frame), o.X + CellSize * cell.X,
                  o.Y + CellSize * cell.Y);
    }
    if (state != Opened && !(sealed && sealState == 8)) {
        return;
    }
    // The glow of the open doorway, turned to face into the room.
    const std::optional<fw::IntRect> glow = FrameOf(&atlas.GetDoorSmallFrames(side), glowFrame);
    if (!glow) {
        return;
    }
    const bool upright = side == 1 || side == 2;
    // The glow starts one cell along the door's length. With a zero offset, a left door at cell
    // (0, 6) puts it at (0, 112) and a top door at cell (9, 0) at (160, 0).
    const std::int32_t x = o.X + CellSize * (cell.X + (upright ? 0 : 1));
    const std::int32_t y = o.Y + CellSize * (cell.Y + (upright ? 1 : 0));
    const std::int32_t flip = side == 1 ? fw::QuadFlip::MirrorX : side == 4 ? fw::QuadFlip::MirrorY : fw::QuadFlip::None;
    batch.DrawToRectangleEx(texture, fw::IntRect(x, y, glow->Width, glow->Height), glow, fw::PackedColor::White, 0.0f,
                            fw::Vec2f::Zero, flip, 0.0f);
}

void RoomDoor::DrawFront(fw::QuadBatch& batch, std::int32_t level, fw::Vec2f offset) const {
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> texture = SheetToDraw(level);
    if (!texture) {
        return;
    }
    const fw::IntPoint2 o = WholePixels(offset);
    if (sealed) {
        // Segment 0 is painted again with the frame and place it has in Draw, so in these two
        // states it also covers whatever was drawn between the passes.
        if (sealState == 7 || sealState == 8) {
            const fw::IntPoint2 at = LayoutOf(side).segments[0];
            DrawPiece(batch, texture,
                      FrameOf(atlas.GetDoorPieceFrames(side, FirstSegmentPiece, segStates[0]), segFrames[0]),
                      o.X + at.X, o.Y + at.Y);
        }
        return;
    }
    if (state == Opening || state == Opened) {
        // doorwayRect already counts in room pixels, so only the offset is added; the source is
        // stretched to its size.
        const fw::IntRect dest(doorwayRect.X + o.X, doorwayRect.Y + o.Y, doorwayRect.Width, doorwayRect.Height);
        batch.DrawToRectangle(texture, dest, atlas.GetDoorwayRect(), atlas.GetDoorwayColour());
    }
}

}  // namespace game
