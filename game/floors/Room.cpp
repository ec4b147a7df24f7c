/*
 * Holds the state of one room and answers the questions the floor asks about it: its tile and cell
 * grids, its four doors, its actors and its objects. Doors are looked up by side, and the same
 * side values serve as mask bits and as the key for moving a player through a doorway. Clearing is
 * worked out on demand from the actor lists and the shots in flight, while OnCleared turns it into
 * an exit sequence, a delayed end or an unlocked door. Door positions are kept in cells and scaled
 * to pixels where a player is involved. Actor slots may be null, so every walk over them checks
 * first.
 */
#include "game/floors/Room.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/base/Errors.h"
#include "game/data/RoomActor.h"
#include "game/floors/Floor.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/SoundManager.h"
#include "game/world/CollisionBox.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"
#include "game/world/SpriteInstance.h"

namespace game {
namespace {

constexpr std::int32_t DoorsShutSound = 123;
constexpr std::int32_t DoorUnlockedSound = 122;
constexpr std::int32_t FinalLevel = 7;
// On the final level this room behind the seal counts as a target room.
constexpr std::int32_t FinalLevelTargetTemplate = 29;
constexpr float EndDelaySeconds = 2.0f;
constexpr std::int32_t GuideLevel = 4;
constexpr std::int32_t CellSize = 16;
// EstimateClearEffort divides an actor's effort by this and then charges SecondsPerCount for each
// resulting count.
constexpr float HitsPerCount = 3.75f;
constexpr float SecondsPerCount = 0.5f;
// The objects of an objects room come onto display one after another.
constexpr float ObjectActivationDelay = 0.5f;
constexpr float ObjectActivationStep = 0.15f;
// The reaction-only event of an interactive object.
constexpr std::int32_t ObjectNotifyEvent = 5;

// Turns a grid position into a row by row index and throws when it lies outside. Without the
// check, an x one past the end would quietly land on the next row. In a grid ten columns wide, (3,
// 2) gives 23.
std::size_t GridIndex(std::int32_t x, std::int32_t y, std::int32_t columns, std::int32_t rows, const char* grid) {
    if (x < 0 || y < 0 || x >= columns || y >= rows) {
        throw fw::IndexOutOfRangeError(std::string(grid) + " (" + std::to_string(x) + ", " + std::to_string(y) +
                                       ") lies outside the room");
    }
    return static_cast<std::size_t>(x + y * columns);
}

bool IsVertical(const RoomDoor& door) noexcept {
    return door.Side() == Room::SideLeft || door.Side() == Room::SideRight;
}

// Both tests are needed, because RemoveDoorAtCell takes away the cell but leaves the state as it
// was.
bool DoorExists(const RoomDoor& door) noexcept {
    return door.Cell() != RoomDoor::NoDoorCell && door.State() != RoomDoor::Absent;
}

// The door's collision box: its three cells on the edge, or the gate of a sealed door.
CollisionBox DoorBox(const RoomDoor& door) noexcept {
    const fw::IntRect box = door.box;
    return CollisionBox(static_cast<float>(box.X), static_cast<float>(box.Y), static_cast<float>(box.Width),
                        static_cast<float>(box.Height));
}

// Null slots count as not alive, and so does an empty list. MarkCompleted leaves such slots
// behind.
bool AnyAlive(const Room::ActorList& actors) {
    return std::any_of(actors.begin(), actors.end(), [](const auto& actor) { return actor && actor->IsAlive(); });
}

bool AnyShotPendingDrops() {
    const ProjectileManager& shots = ProjectileManager::Instance();
    return shots.enemyPool.AnyPendingDrops() || shots.playerPool.AnyPendingDrops();
}

}  // namespace

Room::Room(std::int32_t levelNumber, std::int32_t variantNumber, std::int8_t tileFill)
    : level(levelNumber), variant(variantNumber) {
    cellGrid.fill(EmptyCell);
    // The fill arrives signed; zero and negative values both become tile 0 instead of wrapping to
    // a large unsigned number.
    tiles_.fill(tileFill > 0 ? static_cast<std::uint8_t>(tileFill) : 0);
    ClearFeatureB();
    ClearFeatureA();
}

std::uint8_t Room::TileAt(std::int32_t x, std::int32_t y) const {
    return tiles_[GridIndex(x, y, TileColumns, TileRows, "tile")];
}

void Room::SetTile(std::int32_t x, std::int32_t y, std::uint8_t value) {
    tiles_[GridIndex(x, y, TileColumns, TileRows, "tile")] = value;
}

std::int16_t Room::CellAt(std::int32_t x, std::int32_t y) const {
    return cellGrid[GridIndex(x, y, CellColumns, CellRows, "cell")];
}

void Room::SetCell(std::int32_t x, std::int32_t y, std::int16_t value) {
    cellGrid[GridIndex(x, y, CellColumns, CellRows, "cell")] = value;
}

// A cell of (-1, -1) means that the feature is absent. For feature B, HasPendingObjects relies on
// this.
void Room::ClearFeatureA() noexcept {
    featureACell = {-1, -1};
    featureATimer = 0.0f;
    featureAFrame = 0;
}

void Room::ClearFeatureB() noexcept {
    featureBCell = {-1, -1};
    featureBKind = 0;
    featureBTimer = 0.0f;
    featureBFrame = 0;
    featureBDelay = 0.0f;
}

// Cell and state are set together, so a door placed at NoDoorCell also becomes Absent.
void Room::PlaceDoor(RoomDoor& door, fw::IntPoint2 cell) noexcept {
    door.SetCell(cell);
    door.SetStateValue(cell == RoomDoor::NoDoorCell ? RoomDoor::Absent : 1);
}

RoomDoor* Room::DoorOnSide(std::int32_t side) noexcept {
    // Shares the lookup with the const overload. Casting the const away is valid because this
    // overload can be called only on a room that is not const.
    return const_cast<RoomDoor*>(static_cast<const Room*>(this)->DoorOnSide(side));
}

const RoomDoor* Room::DoorOnSide(std::int32_t side) const noexcept {
    switch (side) {
        case SideLeft: return &doorLeft;
        case SideRight: return &doorRight;
        case SideTop: return &doorTop;
        case SideBottom: return &doorBottom;
        default: return nullptr;
    }
}

// Collects the sides that have a door, whatever its condition: a locked or sealed door still sets
// its bit.
std::int32_t Room::OpenDoorMask() const noexcept {
    std::int32_t mask = 0;
    for (const RoomDoor* door : Doors()) {
        if (DoorExists(*door)) {
            mask |= door->Side();
        }
    }
    return mask;
}

fw::IntPoint2 Room::DoorCellPixels(std::int32_t side) const noexcept {
    const RoomDoor* door = DoorOnSide(side);
    if (!door) {
        return RoomDoor::NoDoorCell;
    }
    return {door->Cell().X * CellSize, door->Cell().Y * CellSize};
}

// True when the step from previous to current passes the edge of the doorway that faces the room
// and ends inside the pass rectangle. For a left door whose rectangle spans X 0 to 16, a move from
// 20 to 12 crosses the edge at 16. Touching the edge counts. A missing door or an empty rectangle
// gives false.
bool Room::CrossesDoor(std::int32_t side, fw::Vec2f current, fw::Vec2f previous) const noexcept {
    const RoomDoor* door = DoorOnSide(side);
    if (!door) {
        return false;
    }
    const fw::IntRect pass = door->PassRect();
    if (pass.Width <= 0 || pass.Height <= 0) {
        return false;
    }
    const auto right = static_cast<float>(pass.X + pass.Width);
    const auto left = static_cast<float>(pass.X);
    const auto bottom = static_cast<float>(pass.Y + pass.Height);
    const auto top = static_cast<float>(pass.Y);
    bool acrossInnerEdge = false;
    switch (side) {
        case SideLeft: acrossInnerEdge = previous.X >= right && right >= current.X; break;
        case SideRight: acrossInnerEdge = previous.X <= left && left <= current.X; break;
        case SideTop: acrossInnerEdge = previous.Y >= bottom && bottom >= current.Y; break;
        // The default is the bottom door, since DoorOnSide has already turned away unknown sides.
        default: acrossInnerEdge = previous.Y <= top && top <= current.Y; break;
    }
    return acrossInnerEdge && current.X >= left && current.X <= right && current.Y >= top && current.Y <= bottom;
}

// Measures how far along the doorway the player stands, in pixels from the door's first cell. For
// a side door at row 5, a player at Y 93 gives 93 - 80 = 13. EntryPosition adds such an offset to
// its own door's cell, which keeps the player's place in the opening.
float Room::OffsetAlongDoor(std::int32_t side, const Player& player) const noexcept {
    const fw::Vec2f position = player.GetPosition();
    const RoomDoor* door = DoorOnSide(side);
    if (!door) {
        return 0.0f;
    }
    if (side == SideTop || side == SideBottom) {
        return position.X - static_cast<float>(CellSize * door->Cell().X);
    }
    return position.Y - static_cast<float>(CellSize * door->Cell().Y);
}

// Puts the player just inside the door, clear of its cell by the size of the hitbox. With a hitbox
// from -5 to 5 across, a right door at column 19 starts at pixel 304 and gives X 299, so the
// hitbox ends at 304. A left door at column 0 gives 21, so the hitbox starts at 16. A side without
// a door record gives the default vector.
fw::Vec2f Room::EntryPosition(std::int32_t side, float offset, const Player& player) const noexcept {
    const RoomDoor* door = DoorOnSide(side);
    if (!door) {
        return {};
    }
    const CollisionBox hitbox = player.GetHitbox();
    const auto x = static_cast<float>(CellSize * door->Cell().X);
    const auto y = static_cast<float>(CellSize * door->Cell().Y);
    switch (side) {
        case SideBottom: return {x + offset, y - (hitbox.height + hitbox.y)};
        case SideTop: return {x + offset, y + CellSize + hitbox.y + hitbox.height};
        case SideRight: return {x - (hitbox.width + hitbox.x), y + offset};
        default: return {x + CellSize + hitbox.x + hitbox.width, y + offset};
    }
}

bool Room::OverlapsDoor(const Player& player) const noexcept {
    const CollisionBox hitbox = player.GetHitbox();
    const fw::Vec2f position = player.GetPosition();
    const CollisionBox placed(position.X + hitbox.x, position.Y + hitbox.y, hitbox.width, hitbox.height);
    const auto doors = Doors();
    return std::any_of(doors.begin(), doors.end(), [&](const RoomDoor* door) {
        return !door->IsNoDoorCell() && placed.Intersects(DoorBox(*door));
    });
}

// A door covers three cells from its own cell, downwards on the left and right sides and to the
// right on the top and bottom. A left door at (0, 4) matches rows 4 to 6. Only the first match
// loses its cell; the cell grid is not touched.
bool Room::RemoveDoorAtCell(std::int32_t x, std::int32_t y) noexcept {
    for (RoomDoor* door : {&doorLeft, &doorRight, &doorTop, &doorBottom}) {
        const fw::IntPoint2 cell = door->Cell();
        if (cell == RoomDoor::NoDoorCell) {
            continue;
        }
        const bool inSpan = IsVertical(*door) ? x == cell.X && y >= cell.Y && y <= cell.Y + 2
                                              : y == cell.Y && x >= cell.X && x <= cell.X + 2;
        if (inSpan) {
            door->SetCell(RoomDoor::NoDoorCell);
            return true;
        }
    }
    return false;
}

bool Room::AnyDoorOccupiesTile(std::int32_t x, std::int32_t y) const noexcept {
    const auto doors = Doors();
    return std::any_of(doors.begin(), doors.end(), [&](const RoomDoor* door) { return door->OccupiesTile(x, y); });
}

void Room::HitDoors(std::int32_t hitKind, float x, float y, float radius, float damage) {
    for (RoomDoor* door : Doors()) {
        if (!DoorBox(*door).IntersectsCircle(x, y, radius)) {
            continue;
        }
        // A sealed door spends the hit on its seals and any other door is asked to open, but both
        // then go on to TakeHit. Only a true result from it reveals the neighbour and clears the
        // doorway.
        if (door->IsSealed()) {
            door->HitSeals();
        } else {
            door->Open(false);
        }
        if (!door->TakeHit(hitKind, damage)) {
            continue;
        }
        Floor::Instance().RevealNeighbour(door->Side());
        // The broken wall no longer stands in the doorway.
        const fw::IntPoint2 cell = door->Cell();
        for (std::int32_t i = 0; i < 3; ++i) {
            if (IsVertical(*door)) {
                SetCell(cell.X, cell.Y + i, EmptyCell);
            } else {
                SetCell(cell.X + i, cell.Y, EmptyCell);
            }
        }
    }
}

// The mask names the sides that change with their normal motion; doors outside it change at once.
// A mask of 0 is special and lets every door move normally. The sound plays once per call, not
// once per door.
void Room::SetDoors(std::int32_t mask, bool locked) {
    for (RoomDoor* door : Doors()) {
        const bool instant = mask != 0 && (door->Side() & mask) == 0;
        door->SetState(locked, instant, tiles_);
    }
    SoundManager::Instance().Play(DoorsShutSound);
}

// Changes the count only on doors that are sealed already, so it cannot seal an ordinary door.
void Room::SetDoorSeals(std::int32_t count) {
    for (RoomDoor* door : Doors()) {
        if (door->IsSealed()) {
            door->SetSeals(count, tiles_);
        }
    }
}

// Returns the first sealed side in the order of Doors(), or 0 when there is none.
std::int32_t Room::SealedDoorSide() const noexcept {
    for (const RoomDoor* door : Doors()) {
        if (door->IsSealed()) {
            return door->Side();
        }
    }
    return 0;
}

bool Room::AnyDoorLocked() const noexcept {
    // Once the guide has finished, its level reports no locks, whatever the doors themselves say.
    if (level == GuideLevel && GuidePresenter::Instance().IsFinished()) {
        return false;
    }
    const auto doors = Doors();
    return std::any_of(doors.begin(), doors.end(), [](const RoomDoor* door) { return door->IsLocked(); });
}

void Room::SpawnDoorDebris() {
    for (RoomDoor* door : Doors()) {
        door->SpawnDebris();
    }
}

bool Room::IsCleared() const {
    // A chest state of 0 counts as cleared straight away, without looking at the actors.
    if (chestState == 0) {
        return true;
    }
    for (const ActorList* actors : {&actorsA, &actorsD, &actorsB, &actorsC}) {
        if (AnyAlive(*actors)) {
            return false;
        }
    }
    // Shots that still carry drops hold the room open after the last actor has fallen, so clearing
    // waits for them.
    return !AnyShotPendingDrops();
}

bool Room::IsGroupCClear() const { return !AnyAlive(actorsC) && !AnyShotPendingDrops(); }

// Moves the chest and device out of state 0, which HasPendingObjects reports as pending. Device
// state B follows A and is left alone if A has already moved on. The actor lists keep their length
// and only their slots become null.
void Room::MarkCompleted() noexcept {
    if (chestState == 0) {
        chestState = 4;
    }
    if (deviceStateA == 0) {
        deviceStateA = deviceStateB = 4;
    }
    for (ActorList* actors : {&actorsA, &actorsB, &actorsC, &actorsD}) {
        std::fill(actors->begin(), actors->end(), nullptr);
    }
}

// Any one of three things is enough: an object present or on its way, a chest or device still in
// state 0, or a feature B that has both a valid cell and a kind other than 0.
bool Room::HasPendingObjects() const {
    if (objects && std::any_of(objects->begin(), objects->end(),
                               [](const auto& object) { return object && object->IsPresentOrPending(); })) {
        return true;
    }
    if (deviceStateA == 0 || chestState == 0) {
        return true;
    }
    return featureBCell.X >= 0 && featureBCell.Y >= 0 && featureBKind != 0;
}

void Room::ActivateObjects() {
    if (kind != 5 || !objects) {
        return;
    }
    for (std::size_t i = 0; i < objects->size(); ++i) {
        InteractiveObject* object = (*objects)[i].get();
        if (object && object->IsAvailableIn(this)) {
            // The delay follows the slot number, so slot 0 starts after 0.5 seconds and slot 2
            // after 0.8. Empty or unavailable slots still use up their place in the sequence.
            object->Activate(ObjectActivationDelay + ObjectActivationStep * static_cast<float>(i));
        }
    }
}

void Room::NotifyObjects() {
    for (std::int32_t row = 0; row < CellRows; ++row) {
        for (std::int32_t column = 0; column < CellColumns; ++column) {
            const SpriteInstance* sprite = cellSprites[static_cast<std::size_t>(column + CellColumns * row)].get();
            if (!sprite || !sprite->Animation()) {
                continue;
            }
            const fw::IntRect piece = sprite->Bounds();
            // The bounds are in cells relative to the sprite's own cell, and the reaction is aimed
            // at the centre of the piece. A piece two cells wide with no offset at column 3 gives
            // (3 + 1) * 16 = 64.
            const float x = (static_cast<float>(column + piece.X) + static_cast<float>(piece.Width) * 0.5f) * CellSize;
            const float y = (static_cast<float>(row + piece.Y) + static_cast<float>(piece.Height) * 0.5f) * CellSize;
            sprite->Animation()->React(SpriteAnimation::ReactSoftContact, x, y);
        }
    }
    if (!objects) {
        return;
    }
    for (const auto& object : *objects) {
        if (object && object->IsActiveState()) {
            object->HandleInteraction(ObjectNotifyEvent, fw::Vec2f::Zero);
        }
    }
}

void Room::StopObjectSounds() {
    for (const auto& sprite : cellSprites) {
        if (sprite && sprite->Animation()) {
            sprite->Animation()->StopSound();
        }
    }
}

// An encounter room starts the exit sequence, except on the final level, where it arms the delayed
// end instead. Other rooms, and the final level's target template, unlock a door.
void Room::OnCleared() {
    if (kind == 3 && level != FinalLevel) {
        StartExitSequence();
        return;
    }
    if (kind == 3 && templateIndex != FinalLevelTargetTemplate) {
        // Arming only once keeps repeated calls from pushing the end back.
        if (!pendingEndArmed) {
            pendingEndArmed = true;
            pendingEndTimer = EndDelaySeconds;
        }
        return;
    }
    for (RoomDoor* door : Doors()) {
        // Stops at the first door that reports an unlock, so one call opens one door and plays one
        // sound.
        if (door->Unlock()) {
            SoundManager::Instance().Play(DoorUnlockedSound);
            return;
        }
    }
}

void Room::StartExitSequence() noexcept {
    // Starts only from state 0, so a second call cannot rewind a sequence that is running or done.
    if (exitState == 0) {
        exitFrame = 0;
        exitState = 1;
        exitTimer = 0.0f;
    }
}

// Adds to the three values instead of setting them, so the caller must initialise them. Group C is
// left out of the estimate.
void Room::EstimateClearEffort(std::int32_t& count, float& time, std::int32_t& value) const {
    for (const ActorList* actors : {&actorsA, &actorsD, &actorsB}) {
        for (const auto& actor : *actors) {
            if (!actor) {
                continue;
            }
            // Rounds up and then takes one off: an effort of 10 gives 2.67, which rounds to 3 and
            // adds 2.
            count += static_cast<std::int32_t>(std::ceil(actor->GetEffortCount() / HitsPerCount)) - 1;
            value += actor->GetEffortValue();
            time += actor->GetEffortTime();
        }
    }
    // Charges half a second for the whole count, including whatever the caller passed in. Start
    // count at zero to get the time for this room alone.
    time += static_cast<float>(count) * SecondsPerCount;
}

}  // namespace game
