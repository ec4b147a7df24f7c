#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"
#include "framework/math/Vec2f.h"

namespace fw {
class QuadBatch;
class Texture2DObject;
}

namespace game {

class Room;

// One of a room's four doors: a three-cell span on one edge of the 21x15 cell grid (six tiles, two
// thick) that animates between locked, closed and open and frees or fills its tiles (and the outer
// wall behind it) as it goes. A hidden door is a breakable wall in the doorway; the sealed door of a
// sealed room carries up to three seals that open as the floor's target rooms are completed.
class RoomDoor {
public:
    // States.
    static constexpr std::int32_t Opening = 0;
    static constexpr std::int32_t Locking = 1;
    static constexpr std::int32_t Closing = 2;
    static constexpr std::int32_t Opened = 3;
    static constexpr std::int32_t Locked = 4;
    static constexpr std::int32_t Closed = 5;
    static constexpr std::int32_t Unlocking = 6;
    static constexpr std::int32_t Absent = 8;

    static constexpr std::uint8_t FreeTile = 0;
    static constexpr std::uint8_t PlatformTile = 16;
    static constexpr std::uint8_t SolidTile = 32;
    static constexpr float FrameTime = 0.1f;
    static constexpr float SealFrameTime = 0.05f;

    // Draws one value from the shared random source (the first hint delay), also for the no-door cell
    // (0, 0), which makes the door absent.
    RoomDoor(std::int32_t side, fw::IntPoint2 cell);

    // A door at this cell does not exist.
    static constexpr fw::IntPoint2 NoDoorCell{0, 0};
    fw::IntPoint2 Cell() const noexcept { return cell; }
    // Moves the door to another cell (the no-door cell leaves it nowhere) and lays its areas out there.
    void SetCell(fw::IntPoint2 value) noexcept;
    std::int32_t State() const noexcept { return state; }
    void SetStateValue(std::int32_t value) noexcept { state = value; }
    std::int32_t Side() const noexcept { return side; }
    bool IsSealed() const noexcept { return sealed; }
    void SetSealed(bool value) noexcept { sealed = value; }
    // The area the player crosses to leave through the door; empty for the no-door cell.
    fw::IntRect PassRect() const noexcept { return passRect; }

    bool Exists() const noexcept { return state != Absent && !IsNoDoorCell(); }
    bool IsNoDoorCell() const noexcept { return cell.X == 0 && cell.Y == 0; }

    void MakeHidden();
    bool IsHidden() const noexcept { return Exists() && hitPoints > 0.0f; }
    void SetState(bool locked, bool instant, std::span<std::uint8_t> tiles);
    void Open(bool instant);
    bool Unlock();
    bool IsLocked() const noexcept { return !IsHidden() && (state == Locking || state == Locked); }
    // Passable tiles of the span: 0, 2, 4 or 6.
    std::int32_t OpenWidth() const;
    bool OccupiesTile(std::int32_t x, std::int32_t y) const noexcept;
    void ApplyTiles(std::span<std::uint8_t> tiles, bool force) const;

    void SetSeals(std::int32_t count, std::span<std::uint8_t> tiles);
    void HitSeals();
    bool TakeHit(std::int32_t hitKind, float damage);
    void SpawnDebris();

    void Update(float dt, std::span<std::uint8_t> tiles, std::int32_t targets, std::int32_t targetsDone, Room& room);

    // Under the actors: the door's frame (or a sealed door's gate, flash, segments and seal) and the
    // glow of an open doorway. Sheet 2 of the level's world set; nothing before it is loaded.
    void Draw(fw::QuadBatch& batch, std::int32_t level, fw::Vec2f offset) const;
    // Above the actors: the dark doorway of an opening or open door (whoever walks out passes behind
    // it), or a breaking seal's first segment.
    void DrawFront(fw::QuadBatch& batch, std::int32_t level, fw::Vec2f offset) const;

    fw::IntPoint2 cell;
    std::int32_t state = Locking;
    std::int32_t side = 1;
    bool sealed = false;
    float frameTimer = 0.0f;
    std::int32_t frame = 0;
    float glowTimer = 0.0f;
    std::int32_t glowFrame = 0;
    // The span in pixels: 48x16 across the top and bottom, 16x48 on the left and right.
    fw::IntRect box;
    fw::IntRect passRect;
    fw::IntRect doorwayRect;
    std::array<std::int32_t, 3> segStates{};
    std::int32_t sealState = 2;
    std::array<std::int32_t, 3> segFrames{};
    std::array<float, 3> segTimers{};
    std::int32_t sealFrame = 0;
    float sealTimer = 0.0f;
    std::int32_t sealsOpened = 0;
    float sealWait = 0.0f;
    std::int32_t sealCount = 0;
    float sealSpacing = 0.0f;
    float hitCooldown = 0.0f;
    std::int32_t flashFrame = -1;
    float flashTimer = 0.0f;
    float hitPoints = 0.0f;
    float hintDelay = 0.0f;
    bool hintFast = false;

private:
    // Frames of the door's animation in a state, as the atlas catalog lists them for the left side.
    // The door's box, pass area and doorway at its cell.
    void LayOut() noexcept;
    static std::int32_t StateFrameCount(std::int32_t doorState);
    // 0 when the catalog lists no frames for the seal piece in that state.
    std::int32_t PieceFrameCount(std::int32_t piece, std::int32_t pieceState) const;
    void UpdateSeals(float dt, std::int32_t targets, std::int32_t targetsDone, Room& room);
    // Three to six pieces of debris at random points of the door's current frame.
    void SpawnPieces(bool breaking);
    static float NextHintDelay();
    // The door's current frame of its state (empty without frames).
    fw::IntRect CurrentFrameRect() const;
    // A random point of the current frame placed at the door's cell (two draws, x first).
    fw::Vec2f RandomPointOnFrame() const;
    // The level's door sheet for a door that exists; null otherwise or before the sheet is loaded.
    std::shared_ptr<fw::Texture2DObject> SheetToDraw(std::int32_t level) const;
};

}  // namespace game
