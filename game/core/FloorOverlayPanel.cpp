/*
 * Runs and draws the room transition: a wipe that covers or uncovers the room, a door animation
 * and an arrival beam. Open or Close resets all three clocks, Update advances them independently,
 * and Draw turns the current state into quads from one sheet. A frame or step of -1 means that the
 * door or beam is off. Side 0 stands for a change without a door, which skips the wipe. When the
 * beam reaches its arrival step, Update also triggers sound, shake and the player's landing.
 */
#include "game/core/FloorOverlayPanel.h"

#include <limits>
#include <memory>

#include "framework/base/Errors.h"
#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/CoreContentSeam.h"
#include "game/core/FloorsSeam.h"
#include "game/core/GameSeams.h"
#include "game/core/ServicesSeam.h"
#include "game/core/WorldSeam.h"
#include "game/floors/Room.h"

namespace game {

namespace {

// Each 8-pixel strip lies inside the bar listed before it; the strips are stretched to fill large
// areas, while the bars form the wipe's moving edge. The four index constants below depend on this
// order.
constexpr std::array<fw::IntRect, 4> Bars{
    fw::IntRect(0, 1088, 336, 64),
    fw::IntRect(0, 1092, 336, 8),
    fw::IntRect(1984, 0, 64, 240),
    fw::IntRect(2036, 0, 8, 240),
};
constexpr std::int32_t HorizontalBar = 0;
constexpr std::int32_t HorizontalStrip = 1;
constexpr std::int32_t VerticalBar = 2;
constexpr std::int32_t VerticalStrip = 3;

constexpr std::int32_t DoorSize = 48;
constexpr std::int32_t DoorFrameLeft = 1696;
// Rows by phase, left/right first, then top/bottom.
constexpr std::int32_t DoorRowTop = 416;
constexpr std::int32_t BeamWidth = 64;
constexpr std::int32_t BeamHeight = 240;
constexpr std::int32_t BeamLeft = 400;
constexpr std::int32_t BeamTop = 1568;
// The beam frame's texel that stands on the anchor.
constexpr fw::Vec2f BeamFoot{35.0f, 231.0f};

// Mirror flags by side index and phase (leaving, entering).
constexpr std::int32_t FlipH = 1;
constexpr std::int32_t FlipV = 2;
constexpr std::int32_t DoorFlips[4][2] = {{0, FlipH}, {FlipH, 0}, {0, FlipV}, {FlipV, 0}};

// Wipe start and end positions by side index, opening then closing.
struct Sweep {
    std::int32_t start;
    std::int32_t end;
};
constexpr Sweep OpeningSweeps[4] = {{320, -64}, {-48, 336}, {224, -64}, {-48, 240}};
// Closing towards one side retraces the opening from the opposite side: closing left runs from 336
// to -48, opening right from -48 to 336. Changing one entry without its partner breaks that
// symmetry.
constexpr Sweep ClosingSweeps[4] = {{336, -48}, {-64, 320}, {240, -48}, {-64, 224}};

constexpr std::int32_t GameModeBetweenRuns = 1;
// In the area between runs the cover also spans the rooms either side.
constexpr std::array<std::int64_t, 3> RoomShifts{0, -FloorOverlayPanel::RoomWidth, FloorOverlayPanel::RoomWidth};
// The unshifted room comes first in RoomShifts, so a count of 1 covers just the current room.
constexpr std::size_t RoomsCovered(bool wide) noexcept { return wide ? RoomShifts.size() : 1; }
constexpr std::int32_t GameModeIntroduction = 4;

// 0..3 for the four door sides, -1 for anything else.
std::int32_t SideIndex(std::int32_t side) noexcept {
    switch (side) {
        case FloorOverlayPanel::Left: return 0;
        case FloorOverlayPanel::Right: return 1;
        case FloorOverlayPanel::Top: return 2;
        case FloorOverlayPanel::Bottom: return 3;
        default: return -1;
    }
}

// Positions are sums of room-local values and a truncated origin; they saturate rather than wrap.
std::int32_t At(std::int64_t value) noexcept {
    constexpr std::int64_t Low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t High = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < Low ? Low : value > High ? High : value);
}

fw::IntRect Rect(std::int64_t x, std::int64_t y, std::int32_t w, std::int32_t h) noexcept {
    return fw::IntRect(At(x), At(y), w, h);
}

// A stepped animation's clock: adds dt, and when a whole period has gathered takes it off and says
// so. At most one step per call; the remainder carries over.
bool StepDue(float& timer, float period, float dt) noexcept {
    timer += dt;
    if (timer < period) {
        return false;
    }
    timer -= period;
    return true;
}

void CheckIndex(std::int32_t value, std::int32_t count, const char* what) {
    if (value < 0 || value >= count) {
        throw fw::IndexOutOfRangeError(what);
    }
}

}  // namespace

FloorOverlayPanel& FloorOverlayPanel::Instance() {
    static FloorOverlayPanel instance(ProductionSeams());
    return instance;
}

FloorOverlayPanel::FloorOverlayPanel(const GameSeams& seams)
    : services_(seams.services), floors_(seams.floors), world_(seams.world), content_(seams.content) {}

const std::array<fw::IntRect, 4>& FloorOverlayPanel::WipeBars() noexcept { return Bars; }

// Frames run along a row, and each phase owns two rows. Side index 2, phase 1, frame 3 gives x =
// 1696 + 144 = 1840 and y = 416 + 96 + 48 = 560. Indices outside the ranges throw.
fw::IntRect FloorOverlayPanel::DoorFrame(std::int32_t sideIndex, std::int32_t phase, std::int32_t frame) {
    CheckIndex(sideIndex, 4, "door side index out of range");
    CheckIndex(phase, 2, "door animation phase out of range");
    CheckIndex(frame, DoorFrameCount, "door frame out of range");
    const std::int32_t row = DoorRowTop + phase * 2 * DoorSize + (sideIndex >= 2 ? DoorSize : 0);
    return fw::IntRect(DoorFrameLeft + DoorSize * frame, row, DoorSize, DoorSize);
}

fw::IntRect FloorOverlayPanel::BeamFrame(std::int32_t step) {
    CheckIndex(step, BeamStepCount, "beam step out of range");
    return fw::IntRect(BeamLeft + BeamWidth * step, BeamTop, BeamWidth, BeamHeight);
}

// Resets every clock, so nothing carries over from an unfinished transition. The door animation
// starts at frame 0 and the beam stays off; Open and Close then adjust this for side 0.
void FloorOverlayPanel::Start(std::int32_t state, std::int32_t side, fw::IntPoint2 anchor, float crossOffset,
                              std::int32_t phase) {
    state_ = state;
    side_ = side;
    wipeTimer_ = 0.0f;
    anchor_ = anchor;
    crossOffset_ = crossOffset;
    phase_ = phase;
    doorFrameTimer_ = 0.0f;
    doorFrame_ = 0;
    beamTimer_ = 0.0f;
    beamStep_ = -1;
}

void FloorOverlayPanel::Open(std::int32_t side, fw::IntPoint2 anchor, float crossOffset) {
    Start(Opening, side, anchor, crossOffset, Entering);
    // With no door to come through, the room is uncovered at once and the beam plays instead,
    // except in the introduction mode.
    if (side == 0) {
        state_ = Idle;
        doorFrame_ = -1;
        beamStep_ = services_->GameMode() == GameModeIntroduction ? -1 : 0;
    }
}

void FloorOverlayPanel::Close(std::int32_t side, fw::IntPoint2 anchor, float crossOffset) {
    Start(Closing, side, anchor, crossOffset, Leaving);
    // Goes straight to Closed, without the wipe or the intermediate ClosedFirstStep state.
    if (side == 0) {
        state_ = Closed;
        doorFrame_ = -1;
    }
}

void FloorOverlayPanel::Update(float dt) {
    // The branches are exclusive, so a wipe that finishes closing in this call stays in
    // ClosedFirstStep until the next Update, even when dt is large.
    if (state_ == Opening || state_ == Closing) {
        wipeTimer_ += dt;
        if (wipeTimer_ >= WipeSeconds) {
            state_ = state_ == Opening ? Idle : ClosedFirstStep;
        }
    } else if (state_ == ClosedFirstStep) {
        state_ = Closed;
    }

    // The door keeps its own clock and may still be running after the wipe has ended; after its
    // last frame it switches itself off.
    if (doorFrame_ >= 0 && StepDue(doorFrameTimer_, DoorFrameSeconds, dt)) {
        doorFrame_ = doorFrame_ + 1 < DoorFrameCount ? doorFrame_ + 1 : -1;
    }

    if (beamStep_ >= 0 && StepDue(beamTimer_, BeamStepSeconds, dt)) {
        ++beamStep_;
        if (beamStep_ >= BeamStepCount) {
            beamStep_ = -1;
        } else if (beamStep_ == ArrivalStep) {
            // StepDue allows at most one step per call, so a long dt cannot jump past this step,
            // and the event fires once for each beam.
            RunArrivalEvent();
        }
    }
}

// The sound, shake and room notification happen regardless; the landing needs both a player and a
// current room and is skipped when either is null.
void FloorOverlayPanel::RunArrivalEvent() {
    services_->PlaySound(ArrivalSound);
    services_->TriggerShake(2, 1, 0, fw::Vec2f(0.0f, 1.0f), nullptr);
    floors_->NotifyCurrentRoomObjects();
    Player* player = floors_->GetPlayer();
    Room* room = floors_->CurrentRoom();
    if (player != nullptr && room != nullptr) {
        world_->OnLanded(*player, true, false, room->TileGrid(), *room);
    }
}

std::int32_t FloorOverlayPanel::WipePosition() const {
    const std::int32_t index = SideIndex(side_);
    // A side that is none of the four has no sweep, so the position is 0.
    if (index < 0) {
        return 0;
    }
    const Sweep sweep = (state_ == Opening ? OpeningSweeps : ClosingSweeps)[index];
    // The signed distance handles both directions: opening left halfway through gives 0.5 * 384 =
    // 192 and a position near 128, while a rightward sweep has a negative distance that adds to
    // the start. Truncation rounds the travel towards zero, so the bar does not run ahead of its
    // time.
    const double travelled = static_cast<double>(wipeTimer_) / 0.225 * static_cast<double>(sweep.start - sweep.end);
    return At(std::int64_t{sweep.start} - fw::TruncateTo<std::int64_t>(travelled));
}

// Submits the cover or wipe first, then the door, then the beam. Nothing is drawn while the sheet
// is not loaded, but the clocks in Update run on regardless.
void FloorOverlayPanel::Draw(fw::QuadBatch& batch, float originX, float originY) {
    if (IsOpenSettled()) {
        return;
    }
    const Sheet sheet = content_->GetTexture(SheetIndex, SheetSet);
    if (!sheet) {
        return;
    }
    // The origin is truncated once here, so all parts move by the same whole pixels and stay
    // aligned.
    const std::int32_t ox = fw::TruncateToInt32(originX);
    const std::int32_t oy = fw::TruncateToInt32(originY);
    const bool wide = services_->GameMode() == GameModeBetweenRuns;
    if (state_ == ClosedFirstStep || state_ == Closed) {
        DrawCover(batch, sheet, ox, oy, wide);
    } else if (state_ == Opening || state_ == Closing) {
        DrawWipe(batch, sheet, ox, oy, wide);
    }
    if (doorFrame_ >= 0 && !wide) {
        DrawDoor(batch, sheet, ox, oy);
    }
    if (beamStep_ >= 0) {
        batch.DrawToRectangleEx(sheet,
                                Rect(std::int64_t{anchor_.X} + ox, std::int64_t{anchor_.Y} + oy, BeamWidth, BeamHeight),
                                BeamFrame(beamStep_), fw::PackedColor::White, 0.0f, BeamFoot, 0, 0.0f);
    }
}

// Stretches the narrow strip over a full room, once per covered room.
void FloorOverlayPanel::DrawCover(fw::QuadBatch& batch, const Sheet& sheet, std::int32_t ox, std::int32_t oy,
                                  bool wide) {
    for (std::size_t room = 0; room < RoomsCovered(wide); ++room) {
        batch.DrawToRectangle(sheet, Rect(ox + RoomShifts[room], oy, RoomWidth, RoomHeight), Bars[VerticalStrip],
                              fw::PackedColor::White);
    }
}

void FloorOverlayPanel::DrawWipe(fw::QuadBatch& batch, const Sheet& sheet, std::int32_t ox, std::int32_t oy,
                                 bool wide) {
    // Held in 64 bits so that the sums with origin and offsets cannot overflow before Rect
    // saturates them.
    const std::int64_t p = WipePosition();
    // A sideways wipe ignores wide and draws one bar and one block, the block being two rooms
    // across.
    if (side_ == Left || side_ == Right) {
        // The bar faces the way it travels; the block lies on the covered side.
        const std::int32_t flip = side_ == state_ ? FlipH : 0;
        // p is the bar's left edge, and the bar stays 64 pixels wide whichever way it is mirrored.
        batch.DrawToRectangleEx(sheet, Rect(p + ox, oy, 64, RoomHeight), Bars[VerticalBar], fw::PackedColor::White,
                                0.0f, fw::Vec2f(0.0f, 0.0f), flip, 0.0f);
        // The unflipped block starts at p + 49, inside the 64-pixel bar, so the two overlap by 15
        // pixels and leave no gap. The flipped block starts far to the left instead.
        const std::int64_t o = flip != 0 ? -671 : 49;
        batch.DrawToRectangle(sheet, Rect(p + ox + o, oy, 2 * RoomWidth, RoomHeight), Bars[VerticalStrip],
                              fw::PackedColor::White);
        return;
    }
    // Opening from the bottom and closing to the top share the mirrored bar, with the block below
    // it; the other two cases put the block above.
    const bool flipped = (state_ == Opening && side_ == Bottom) || (state_ == Closing && side_ == Top);
    const std::int32_t flip = flipped ? FlipV : 0;
    const std::int64_t o = flipped ? 49 : -479;
    for (std::size_t room = 0; room < RoomsCovered(wide); ++room) {
        batch.DrawToRectangleEx(sheet, Rect(ox + RoomShifts[room], p + oy, RoomWidth, 64), Bars[HorizontalBar],
                                fw::PackedColor::White, 0.0f, fw::Vec2f(0.0f, 0.0f), flip, 0.0f);
    }
    for (std::size_t room = 0; room < RoomsCovered(wide); ++room) {
        batch.DrawToRectangle(sheet, Rect(ox + RoomShifts[room], p + oy + o, RoomWidth, 2 * RoomHeight),
                              Bars[HorizontalStrip], fw::PackedColor::White);
    }
}

void FloorOverlayPanel::DrawDoor(fw::QuadBatch& batch, const Sheet& sheet, std::int32_t ox, std::int32_t oy) {
    const std::int32_t index = SideIndex(side_);
    // The first two frames sit at the door, the later four follow where the player crossed.
    const std::int64_t d = doorFrame_ >= 2 ? std::int64_t{fw::TruncateToInt32(crossOffset_)} - 24 : 0;
    const std::int64_t ax = anchor_.X;
    const std::int64_t ay = anchor_.Y;
    std::int64_t x = 0;
    std::int64_t y = 0;
    // The crossing offset moves the door along its wall, while the 32-pixel step acts across the
    // wall and depends on the phase. On opposite sides it applies to opposite phases.
    switch (side_) {
        case Left: x = phase_ == Entering ? ax - 32 : ax, y = ay + d; break;
        case Right: x = phase_ == Leaving ? ax - 32 : ax, y = ay + d; break;
        case Top: x = ax + d, y = phase_ == Entering ? ay - 32 : ay; break;
        case Bottom: x = ax + d, y = phase_ == Leaving ? ay - 32 : ay; break;
        default: break;
    }
    // DoorFrame throws on a negative index, so an unknown side borrows the first entry; its
    // position stays at the room origin.
    const std::int32_t i = index < 0 ? 0 : index;
    batch.DrawToRectangleEx(sheet, Rect(x + ox, y + oy, DoorSize, DoorSize), DoorFrame(i, phase_, doorFrame_),
                            fw::PackedColor::White, 0.0f, fw::Vec2f(0.0f, 0.0f),
                            DoorFlips[static_cast<std::size_t>(i)][static_cast<std::size_t>(phase_)], 0.0f);
}

}  // namespace game
