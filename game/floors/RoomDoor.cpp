/*
 * Runs a room door as a timed state machine whose current frame decides how many of its six tiles
 * are passable. Callers request a change through SetState, Open, Unlock or the hit methods. Update
 * then advances the frames, moves to the following state and writes the freed tiles into the
 * room's grid. A hidden door stays shut while it has hit points. A sealed door takes its width
 * from the seal's state instead of the door's, and UpdateSeals drives that from the floor's
 * completed targets. Both kinds share OpenWidth and ApplyTiles, so collision follows the
 * animation.
 */
#include "game/floors/RoomDoor.h"

#include <algorithm>

#include "framework/graphics/QuadSortMode.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ManagerS2.h"
#include "game/floors/Room.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SmallSingletonD.h"
#include "game/services/SoundManager.h"
#include "game/world/EffectPool.h"

namespace game {

namespace {

// A cell is 16 pixels and covers two 8-pixel tiles each way, so cell coordinates are doubled to
// get tile coordinates. The 42x30 tile grid is 21x15 cells.
constexpr std::int32_t CellSize = 16;
constexpr std::int32_t TileColumns = 42;
constexpr std::int32_t TileRows = 30;
// Door effects live on the world layer: the sparkle of a hidden door and the pieces of a broken one.
constexpr std::int32_t DoorEffectLayer = 1;
constexpr std::int32_t SparkleEffect = 171;
constexpr std::int32_t FirstWallPieceEffect = 166;
constexpr std::int32_t DustEffect = 170;

// The door effects (the pieces, the dust and the sparkle, the sparkle last) are in the effect table.
bool HasDoorEffects() { return SparkleEffect < EffectDatabase::Instance().Count(); }

// Writes outside the grid are dropped, so callers can pass spans that run past an edge. The x test
// matters on its own: x = 42, y = 0 would give index 42, which is tile (0, 1) of the next row. The
// size test covers a span shorter than the full grid.
void SetTile(std::span<std::uint8_t> tiles, std::int32_t x, std::int32_t y, std::uint8_t value) {
    if (x >= 0 && x < TileColumns && y >= 0 && y < TileRows) {
        const auto index = static_cast<std::size_t>(x + TileColumns * y);
        if (index < tiles.size()) {
            tiles[index] = value;
        }
    }
}

// Both ends are inclusive: 0 to 7 by 6 to 27 fills 8 columns and 22 rows.
void FillTiles(std::span<std::uint8_t> tiles, std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
    for (std::int32_t y = y0; y <= y1; ++y) {
        for (std::int32_t x = x0; x <= x1; ++x) {
            SetTile(tiles, x, y, RoomDoor::SolidTile);
        }
    }
}

void PlaySound(std::int32_t number) { SoundManager::Instance().Play(number); }

// Advances an animation clock by dt; true when a frame step was passed (the remainder is kept).
bool Tick(float& timer, float dt, float step) {
    // At most one step is reported per call, however long dt is. With a step of 0.1, a dt of 0.25
    // returns true once and leaves 0.15, so the next call returns true as well.
    timer += dt;
    if (timer >= step) {
        timer -= step;
        return true;
    }
    return false;
}

}  // namespace

float RoomDoor::NextHintDelay() {
    const double u = RandomSource::Instance().NextFloat();
    // A draw of 0 gives 3.75 seconds and a draw near 1 gives almost 12.
    return static_cast<float>(3.75 + 8.25 * u);
}

RoomDoor::RoomDoor(std::int32_t doorSide, fw::IntPoint2 doorCell) : cell(doorCell), side(doorSide) {
    // The delay is drawn before the absence test, so building a door advances the shared random
    // sequence by one value whether or not the door exists.
    hintDelay = NextHintDelay();
    LayOut();
    if (IsNoDoorCell()) {
        state = Absent;
    }
}

// Only the geometry changes. A door built at the no-door cell is still Absent after the move, and
// SetState returns early for it, so its state has to be set directly as well.
void RoomDoor::SetCell(fw::IntPoint2 value) noexcept {
    cell = value;
    LayOut();
}

// Sides are 1 left, 2 right, 4 top and 8 bottom. The pass area starts at the door's outer face,
// reaches two cells outward and is 8 pixels wider than the span at each end; the doorway is the
// single cell just outside. For a top door at cell (9, 0) the box is (144, 0, 48, 16), the pass
// area (136, -32, 64, 32) and the doorway (144, -16, 48, 16).
void RoomDoor::LayOut() noexcept {
    const bool across = side == 4 || side == 8;
    const std::int32_t w = across ? 48 : 16;
    const std::int32_t h = across ? 16 : 48;
    const std::int32_t x = CellSize * cell.X;
    const std::int32_t y = CellSize * cell.Y;
    box = fw::IntRect(x, y, w, h);
    if (IsNoDoorCell()) {
        passRect = {};
        doorwayRect = {};
        return;
    }
    switch (side) {
    case 8:
        passRect = fw::IntRect(x - 8, y + 16, w + 16, h + 16);
        doorwayRect = fw::IntRect(x, y + 16, w, h);
        break;
    case 4:
        passRect = fw::IntRect(x - 8, y - 32, w + 16, h + 16);
        doorwayRect = fw::IntRect(x, y - 16, w, h);
        break;
    case 2:
        passRect = fw::IntRect(x + 16, y - 8, w + 16, h + 16);
        doorwayRect = fw::IntRect(x + 16, y, w, h);
        break;
    default:
        passRect = fw::IntRect(x - 32, y - 8, w + 16, h + 16);
        doorwayRect = fw::IntRect(x - 16, y, w, h);
        break;
    }
}

// Positive hit points are what make a door hidden. In game mode 0 the delay already drawn is
// shortened too, so the first sparkle also comes early: the range of 3.75 to 12 seconds becomes
// 0.25 to 0.8.
void RoomDoor::MakeHidden() {
    hitPoints = 10.0f;
    if (PlayerProfile::Instance().GameMode == 0) {
        hintFast = true;
        hintDelay /= 15.0f;
    }
}

void RoomDoor::SetState(bool locked, bool instant, std::span<std::uint8_t> tiles) {
    if (!Exists()) {
        return;
    }
    // A change that is not instant enters the animated state, and Update carries it on to Locked
    // or Closed.
    state = locked ? (instant ? Locked : Locking) : (instant ? Closed : Closing);
    frameTimer = 0.0f;
    frame = 0;
    // The write is forced because a shut door has width 0, for which ApplyTiles otherwise returns
    // without touching the grid; the tiles of a door that was open would stay passable.
    ApplyTiles(tiles, true);
}

// A locked door ignores a request that is not instant and has to go through Unlock, while an
// instant one opens from any state. No tiles are written here: the next Update frees them from the
// new width.
void RoomDoor::Open(bool instant) {
    if (!Exists() || IsHidden()) {
        return;
    }
    std::int32_t next = state;
    if (instant) {
        next = Opened;
    } else if (state == Closing || state == Closed) {
        next = Opening;
    }
    if (next != state) {
        state = next;
        frameTimer = 0.0f;
        frame = 0;
    }
}

// True means the unlocking animation has started. Update runs Unlocking straight into Opening, so
// no call to Open is needed afterwards.
bool RoomDoor::Unlock() {
    if (IsHidden() || !(state == Locking || state == Locked) || IsNoDoorCell()) {
        return false;
    }
    state = Unlocking;
    frameTimer = 0.0f;
    frame = 0;
    return true;
}

// The width grows with the animation, so the tiles free up as the picture opens. At 0.1 seconds a
// frame, an opening door frees two tiles at frame 2, four at frame 3 and all six from frame 4. A
// breaking seal runs at 0.05 seconds a frame and frees its first two tiles at frame 7 and all six
// from frame 10.
std::int32_t RoomDoor::OpenWidth() const {
    if (sealed) {
        if (sealState == 7) {
            return sealFrame <= 6 ? 0 : sealFrame <= 8 ? 2 : sealFrame == 9 ? 4 : 6;
        }
        return sealState == 8 ? 6 : 0;
    }
    if (state == Opening) {
        return frame <= 1 ? 0 : frame == 2 ? 2 : frame == 3 ? 4 : 6;
    }
    return state == Opened ? 6 : 0;
}

// Covers only the door's own two-tile thickness, not the outer wall that ApplyTiles also changes.
// A top door at cell (9, 0) occupies tiles 18 to 23 in rows 0 and 1.
bool RoomDoor::OccupiesTile(std::int32_t x, std::int32_t y) const noexcept {
    if (!Exists()) {
        return false;
    }
    const std::int32_t tx = 2 * cell.X;
    const std::int32_t ty = 2 * cell.Y;
    const bool upright = side == 1 || side == 2;
    const std::int32_t w = upright ? 2 : 6;
    const std::int32_t h = upright ? 6 : 2;
    return x >= tx && x < tx + w && y >= ty && y < ty + h;
}

void RoomDoor::ApplyTiles(std::span<std::uint8_t> tiles, bool force) const {
    const std::int32_t n = OpenWidth();
    // Without force a shut door leaves the grid alone, so the call at the end of each Update
    // writes only while some of the span is passable.
    if (n <= 0 && !force) {
        return;
    }
    const std::int32_t tx = 2 * cell.X;
    const std::int32_t ty = 2 * cell.Y;
    for (std::int32_t u = 0; u < 6; ++u) {
        // The gap widens from the middle: width 2 frees offsets 2 and 3, width 4 frees 1 to 4. The
        // other offsets are written solid in the same pass.
        const bool free = n == 6 || (n == 4 && u >= 1 && u <= 4) || (n == 2 && u >= 2 && u <= 3);
        const std::uint8_t value = free ? FreeTile : SolidTile;
        // The door's two rows or columns, then the outer wall behind it.
        switch (side) {
        case 1:
            for (const std::int32_t dx : {0, 1}) {
                SetTile(tiles, tx + dx, ty + u, value);
            }
            // A gate has one more line of wall on its room side, filled by SetSeals, and it must
            // open together with the door. For the left gate at cell (3, 7) that is tile column 8.
            if (sealed) {
                SetTile(tiles, tx + 2, ty + u, value);
            }
            // A door set in from the edge has wall behind it, up to two cells of which are opened
            // too. For the left gate, columns 4 and 5 and then 2 and 3 are cleared, which are the
            // columns its pass area spans.
            if (cell.X > 0) {
                SetTile(tiles, tx - 2, ty + u, value);
                SetTile(tiles, tx - 1, ty + u, value);
            }
            if (cell.X >= 2) {
                SetTile(tiles, tx - 4, ty + u, value);
                SetTile(tiles, tx - 3, ty + u, value);
            }
            break;
        case 2:
            for (const std::int32_t dx : {0, 1}) {
                SetTile(tiles, tx + dx, ty + u, value);
            }
            if (sealed) {
                SetTile(tiles, tx - 1, ty + u, value);
            }
            // The last cell column is 20, so one cell behind the door exists up to column 19 and
            // two up to column 18, where tx + 5 is 41, the last tile column.
            if (cell.X < 20) {
                SetTile(tiles, tx + 2, ty + u, value);
                SetTile(tiles, tx + 3, ty + u, value);
            }
            if (cell.X <= 18) {
                SetTile(tiles, tx + 4, ty + u, value);
                SetTile(tiles, tx + 5, ty + u, value);
            }
            break;
        case 4:
            for (const std::int32_t dy : {0, 1}) {
                SetTile(tiles, tx + u, ty + dy, value);
            }
            if (sealed) {
                SetTile(tiles, tx + u, ty + 2, value);
            }
            if (cell.Y > 0) {
                SetTile(tiles, tx + u, ty - 2, value);
                SetTile(tiles, tx + u, ty - 1, value);
            }
            if (cell.Y >= 2) {
                SetTile(tiles, tx + u, ty - 4, value);
                SetTile(tiles, tx + u, ty - 3, value);
            }
            break;
        default:
            // The top row of an open bottom door is a platform the player can drop through.
            SetTile(tiles, tx + u, ty, free ? PlatformTile : SolidTile);
            SetTile(tiles, tx + u, ty + 1, value);
            if (cell.Y <= 13) {
                SetTile(tiles, tx + u, ty + 2, value);
                SetTile(tiles, tx + u, ty + 3, value);
            }
            if (cell.Y <= 12) {
                SetTile(tiles, tx + u, ty + 4, value);
                SetTile(tiles, tx + u, ty + 5, value);
            }
            break;
        }
    }
}

// SetSealed(true) has to come first, otherwise nothing happens. Segments in state 2 are the ones
// UpdateSeals can open: one seal uses the first segment, two use the second and third, three use
// all. Any other count leaves the segment states and sealCount as they were but still restarts the
// timers and the gate.
void RoomDoor::SetSeals(std::int32_t count, std::span<std::uint8_t> tiles) {
    if (!sealed) {
        return;
    }
    if (count == 1) {
        segStates = {2, 0, 0};
        sealCount = count;
    } else if (count == 2) {
        segStates = {0, 2, 2};
        sealCount = count;
    } else if (count == 3) {
        segStates = {2, 2, 2};
        sealCount = count;
    }
    segFrames = {};
    segTimers = {};
    sealState = 2;
    sealFrame = 0;
    sealTimer = 0.0f;
    sealsOpened = 0;
    // The gate stands at a fixed place of its side and fills its structure with wall.
    switch (side) {
    case 1:
        // The cell is assigned directly because the gate's areas differ from those LayOut
        // computes: its box is 32x144 instead of 16x48. A later SetCell would replace them with
        // the ordinary door's areas.
        cell = {3, 7};
        passRect = fw::IntRect(16, 104, 32, 64);
        box = fw::IntRect(48, 64, 32, 144);
        FillTiles(tiles, 0, 7, 6, 27);
        FillTiles(tiles, 8, 9, 8, 11);
        FillTiles(tiles, 8, 9, 22, 25);
        FillTiles(tiles, 8, 8, 12, 21);
        break;
    case 2:
        cell = {17, 7};
        passRect = fw::IntRect(288, 104, 32, 64);
        box = fw::IntRect(256, 64, 32, 144);
        FillTiles(tiles, 34, 41, 6, 27);
        FillTiles(tiles, 32, 33, 8, 11);
        FillTiles(tiles, 32, 33, 22, 25);
        FillTiles(tiles, 33, 33, 12, 21);
        break;
    case 4:
        cell = {9, 3};
        passRect = fw::IntRect(136, 16, 64, 32);
        box = fw::IntRect(96, 48, 144, 32);
        FillTiles(tiles, 10, 31, 0, 7);
        FillTiles(tiles, 12, 15, 8, 9);
        FillTiles(tiles, 26, 29, 8, 9);
        FillTiles(tiles, 16, 25, 8, 8);
        break;
    default:
        break;
    }
}

// A hit is shown by moving every part to the state after its resting one: segments 0, 2 and 5 go
// to 1, 3 and 6, and the seal from 2 to 3. UpdateSeals brings them back when the animation ends.
void RoomDoor::HitSeals() {
    if (hitCooldown > 0.0f || sealState == 3 || sealState == 7 || sealState == 8) {
        return;
    }
    // The increment below is valid only from a resting state. A segment already in state 4 would
    // become 5 and count as open before its animation had finished, so one busy segment rejects
    // the whole hit.
    for (const std::int32_t s : segStates) {
        if (s == 1 || s == 3 || s == 4 || s == 6 || s == 7) {
            return;
        }
    }
    hitCooldown = 0.5f;
    ++sealState;
    sealFrame = 0;
    sealTimer = 0.0f;
    for (std::size_t k = 0; k < segStates.size(); ++k) {
        ++segStates[k];
        segFrames[k] = 0;
        segTimers[k] = 0.0f;
    }
    flashFrame = 0;
    flashTimer = 0.0f;
    PlaySound(124);
}

fw::IntRect RoomDoor::CurrentFrameRect() const {
    // The catalog is asked only for states 0 to 6, so Absent (8) reads as 6. The modulo below
    // keeps a frame number valid when the state's list is shorter.
    const FrameStrip& frames = SpriteAtlasCatalog::Instance().GetDoorFrames(side, std::clamp(state, 0, 6));
    if (frames.empty()) {
        return {};
    }
    return frames[static_cast<std::size_t>(frame) % frames.size()];
}

// Only the frame's size is used; its position in the sheet plays no part.
fw::Vec2f RoomDoor::RandomPointOnFrame() const {
    const fw::IntRect rect = CurrentFrameRect();
    RandomSource& random = RandomSource::Instance();
    const float u1 = random.NextFloat();
    const float u2 = random.NextFloat();
    return {static_cast<float>(CellSize * cell.X) + static_cast<float>(rect.Width) * u1,
            static_cast<float>(CellSize * cell.Y) + static_cast<float>(rect.Height) * u2};
}

void RoomDoor::SpawnPieces(bool breaking) {
    // A bundle whose effect table lacks the door effects shows none.
    if (!HasDoorEffects()) {
        return;
    }
    RandomSource& random = RandomSource::Instance();
    EffectPool& effects = EffectsManager::Instance().Layer(DoorEffectLayer);
    // The upper bound is exclusive, so 7 gives at most six pieces. In the same way the piece drawn
    // below runs from 166 to 169 and never picks the dust effect.
    const std::int32_t count = random.NextInRange(3, 7);
    for (std::int32_t i = 0; i < count; ++i) {
        const fw::Vec2f point = RandomPointOnFrame();
        if (!breaking) {
            effects.Spawn(SparkleEffect, point, 0.0f, 0.0f, 0, false, 0);
            continue;
        }
        // A piece of the broken wall, mirrored on the right side (and at random across the top and
        // bottom), with dust where it came loose.
        const std::int32_t piece = random.NextInRange(FirstWallPieceEffect, DustEffect);
        // The short circuit means that only top and bottom doors draw the extra random value.
        const bool mirrored = side == 2 || (side != 1 && random.NextBool());
        fw::Vec2f at = point;
        if (mirrored) {
            const Effect& definition = EffectDatabase::Instance().Get(piece);
            // Moves the flipped piece so that it extends from the point as the mirror image of the
            // unflipped one. A frame 16 wide with its origin at 4 moves 8 to the left; with the
            // origin at its centre, 8, it does not move.
            at.X -= static_cast<float>(definition.frameSets.at(0).at(0).Width) - 2.0f * definition.originX;
        }
        effects.Spawn(piece, at, 0.0f, 0.0f, mirrored ? fw::QuadFlip::MirrorX : fw::QuadFlip::None, false, 0);
        effects.Spawn(DustEffect, point, 0.0f, 0.0f, 0, false, 0);
    }
}

// Returns true only for the hit that breaks the wall. With 10 hit points and 4 damage a hit, 6 and
// 2 remain, and the third hit returns true. From then on the door is no longer hidden, so Open and
// Unlock work on it, but its state is not changed here.
bool RoomDoor::TakeHit(std::int32_t hitKind, float damage) {
    if (!Exists() || sealed || hitKind != 3 || hitPoints <= 0.0f) {
        return false;
    }
    // The damage is taken off first because the remaining points decide whether sparkles or wall
    // pieces are spawned.
    hitPoints -= damage;
    PlaySound(139);
    SmallSingletonD::Instance().Trigger(2, 1, 0, fw::Vec2f{0.0f, 0.0f}, nullptr);
    SpawnPieces(hitPoints <= 0.0f);
    if (hitPoints <= 0.0f) {
        PlaySound(140);
        return true;
    }
    return false;
}

void RoomDoor::SpawnDebris() {
    if (Exists() && !sealed && IsHidden()) {
        SpawnPieces(false);
    }
}

std::int32_t RoomDoor::StateFrameCount(std::int32_t doorState) {
    return SpriteAtlasCatalog::Instance().GetDoorFrameCount(doorState);
}

// Pieces 1 to 3 are the segments, 4 is the seal and 5 is the flash.
std::int32_t RoomDoor::PieceFrameCount(std::int32_t piece, std::int32_t pieceState) const {
    if (pieceState < 0 || pieceState > 10) {
        return 0;
    }
    const FrameStrip* strip = SpriteAtlasCatalog::Instance().GetDoorPieceFrames(side, piece, pieceState);
    return strip != nullptr ? static_cast<std::int32_t>(strip->size()) : 0;
}

void RoomDoor::Update(float dt, std::span<std::uint8_t> tiles, std::int32_t targets, std::int32_t targetsDone,
                      Room& room) {
    if (state != Opened && Exists()) {
        if (Tick(frameTimer, dt, FrameTime)) {
            ++frame;
            const std::int32_t count = StateFrameCount(state);
            // An empty frame list shows frame 0 and moves on at once.
            if (frame >= count) {
                frame = count > 0 ? frame % count : 0;
                // Animated states move on to their resting state, except that Unlocking continues
                // into Opening. Locked and Closed stay and loop their frames.
                switch (state) {
                case Opening: state = Opened; break;
                case Locking: state = Locked; break;
                case Closing: state = Closed; break;
                case Unlocking: state = Opening; break;
                default: break;
                }
            }
        }
    }
    if (state == Opened || (sealed && sealState == 8)) {
        if (Tick(glowTimer, dt, FrameTime)) {
            glowFrame = (glowFrame + 1) % 5;
        }
    } else {
        // Resetting the glow here makes it start at frame 0 whenever the door opens again.
        glowTimer = 0.0f;
        glowFrame = 0;
    }
    if (!Exists()) {
        return;
    }
    // A hidden door gives itself away with a sparkle each time the delay runs out. While actors
    // are present the new delay is cut to an eighth, from about 0.47 to 1.5 seconds; the fast hint
    // takes precedence over that and the two do not combine.
    if (hitPoints > 0.0f) {
        hintDelay -= dt;
        if (hintDelay <= 0.0f) {
            hintDelay = NextHintDelay();
            if (hintFast) {
                hintDelay /= 15.0f;
            } else if (ManagerS2::Instance().ActorCount() > 0) {
                hintDelay *= 0.125f;
            }
            if (HasDoorEffects()) {
                EffectsManager::Instance().Layer(DoorEffectLayer).Spawn(SparkleEffect, RandomPointOnFrame(), 0.0f,
                                                                        0.0f, 0, false, 0);
            }
        }
    }
    if (sealed) {
        UpdateSeals(dt, targets, targetsDone, room);
    }
    // This comes after the door and seal updates, so the grid gets the width of the frame just
    // reached.
    ApplyTiles(tiles, false);
}

// A segment goes from 2 (shut) through 4 (opening) to 5 (open). When as many are open as there are
// targets, those go to 7, and the end of that animation puts the seal into 7 (breaking) and then 8
// (open), which gives the full width.
void RoomDoor::UpdateSeals(float dt, std::int32_t targets, std::int32_t targetsDone, Room& room) {
    hitCooldown = std::max(0.0f, hitCooldown - dt);
    if (sealsOpened != targetsDone) {
        sealWait += dt;
        sealSpacing -= dt;
        // The first seal opens more than a second after the counts start to differ, and further
        // ones follow at least 0.2 seconds apart. A recent hit holds this back until its cooldown
        // has run out.
        if (sealWait > 1.0f && sealSpacing <= 0.0f && hitCooldown <= 0.0f) {
            const auto found = std::find(segStates.begin(), segStates.end(), 2);
            if (found != segStates.end()) {
                const auto k = static_cast<std::size_t>(found - segStates.begin());
                segStates[k] = 4;
                segFrames[k] = 0;
                segTimers[k] = 0.0f;
                PlaySound(128);
                sealSpacing = 0.2f;
                sealsOpened = std::min(sealsOpened + 1, targetsDone);
            }
        }
    } else {
        sealWait = 0.0f;
    }

    for (std::size_t k = 0; k < segStates.size(); ++k) {
        if (!Tick(segTimers[k], dt, SealFrameTime)) {
            continue;
        }
        ++segFrames[k];
        const std::int32_t count = PieceFrameCount(static_cast<std::int32_t>(k) + 1, segStates[k]);
        // A state without frames stays at frame 0 and does not move on, unlike the door's own
        // states in Update.
        if (count <= 0) {
            segFrames[k] = 0;
            continue;
        }
        if (segFrames[k] < count) {
            continue;
        }
        segFrames[k] %= count;
        const std::int32_t before = segStates[k];
        switch (before) {
        case 1: segStates[k] = 0; break;
        case 3: segStates[k] = 2; break;
        case 4:
        case 6: segStates[k] = 5; break;
        case 7:
            segStates[k] = 5;
            // The seal leaves state 2 in the same step that returns the segment to 5, so the open
            // count tested below cannot start the break a second time.
            sealState = 7;
            sealFrame = 0;
            sealTimer = 0.0f;
            break;
        default: break;
        }
        if (segStates[k] != before) {
            segFrames[k] = 0;
            segTimers[k] = 0.0f;
        }
    }

    const auto openSegments = static_cast<std::int32_t>(std::count(segStates.begin(), segStates.end(), 5));
    // The match must be exact. A segment still reacting to a hit is in state 6 and does not count,
    // so the break waits until it is back at 5. The trigger, notification, sounds and vibration
    // below happen once for each open segment.
    if (openSegments == targets && sealState == 2) {
        for (std::size_t k = 0; k < segStates.size(); ++k) {
            if (segStates[k] != 5) {
                continue;
            }
            SmallSingletonD::Instance().Trigger(2, 2, 0, fw::Vec2f{0.0f, 0.0f}, nullptr);
            room.NotifyObjects();
            segStates[k] = 7;
            segFrames[k] = 0;
            segTimers[k] = 0.0f;
            flashFrame = 0;
            flashTimer = 0.0f;
            PlaySound(127);
            PlaySound(126);
            if (InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice()) {
                device->Vibrate(1.0f, 0.5f);
            }
        }
    }

    // A flash frame of -1 means no flash is showing; a hit or the start of the break sets it to 0.
    if (flashFrame >= 0 && Tick(flashTimer, dt, SealFrameTime)) {
        ++flashFrame;
        if (flashFrame >= PieceFrameCount(5, 0)) {
            flashFrame = -1;
        }
    }

    if (Tick(sealTimer, dt, SealFrameTime)) {
        ++sealFrame;
        if (sealState == 7 && sealFrame == 3) {
            PlaySound(125);
        }
        const std::int32_t count = PieceFrameCount(4, sealState);
        if (count <= 0) {
            sealFrame = 0;
        } else if (sealFrame >= count) {
            sealFrame %= count;
            // The hit reaction returns to rest and the break ends in the open state; states 2 and
            // 8 just loop.
            if (sealState == 3 || sealState == 7) {
                sealState = sealState == 3 ? 2 : 8;
                sealFrame = 0;
                sealTimer = 0.0f;
            }
        }
    }
}

}  // namespace game
