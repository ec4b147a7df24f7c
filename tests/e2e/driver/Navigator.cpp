#include "tests/e2e/driver/Navigator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <span>

#include "game/data/RoomActor.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/floors/RoomDoor.h"
#include "game/world/InteractiveObject.h"
#include "game/world/Player.h"

namespace e2e {
namespace {

constexpr std::int32_t Columns = game::Room::TileColumns;
constexpr std::int32_t Rows = game::Room::TileRows;
// Nodes: the player's box covers two tile columns and two tile rows.
constexpr std::int32_t NodeColumns = Columns - 1;
constexpr std::int32_t NodeRows = Rows - 1;
// Budget of one flight in half tiles: a rise or a step sideways in the air costs two. A full jump
// rises about 8 tiles and the air jump as much again; the budget stays well below both, so that
// what the plan allows the player can do.
constexpr std::int32_t FlightBudget = 26;
constexpr std::int32_t StateCount = NodeColumns * NodeRows * (FlightBudget + 1);
// Refreshes without getting closer before the navigator shakes itself loose, and shakes before it
// gives the door up.
constexpr std::int64_t StuckFrames = 120;
constexpr std::int64_t UnstickFrames = 30;
constexpr std::int64_t GiveUpFrames = 1500;
constexpr std::int64_t ReplanFrames = 12;
// A room's exit once its opening has played, the middle of its column, and how near the player's
// middle must be to reach into it.
constexpr std::int32_t ExitOpen = 3;
constexpr float ExitX = 168.0f;
constexpr float ExitReach = 6.0f;
// Refreshes the navigator spends on a won room's free object before it leaves it be (four seconds).
constexpr std::int64_t RewardFrames = 240;

// The grid position of the room behind a side of the current room.
std::pair<std::int32_t, std::int32_t> Neighbour(const game::Floor& floor, std::int32_t side) {
    return {floor.CurrentRoomX() + (side == 1 ? -1 : side == 2 ? 1 : 0),
            floor.CurrentRoomY() + (side == 4 ? -1 : side == 8 ? 1 : 0)};
}

bool Solid(std::uint8_t code) noexcept { return code == 8 || code == 32; }
bool Platform(std::uint8_t code) noexcept { return code == 16 || code == 24; }

// Tiles outside the grid: the walls of a room are its own tiles, so past the edge is open air.
std::uint8_t TileAt(std::span<const std::uint8_t> tiles, std::int32_t x, std::int32_t y) noexcept {
    if (x < 0 || y < 0 || x >= Columns || y >= Rows) {
        return 0;
    }
    return tiles[static_cast<std::size_t>(x + Columns * y)];
}

bool Free(std::span<const std::uint8_t> tiles, std::int32_t x, std::int32_t y) noexcept {
    if (x < 0 || y < 0 || x >= NodeColumns || y >= NodeRows) {
        return false;
    }
    return !Solid(TileAt(tiles, x, y)) && !Solid(TileAt(tiles, x + 1, y)) && !Solid(TileAt(tiles, x, y + 1)) &&
           !Solid(TileAt(tiles, x + 1, y + 1));
}

bool StandsOn(std::span<const std::uint8_t> tiles, std::int32_t x, std::int32_t y) noexcept {
    const std::uint8_t a = TileAt(tiles, x, y + 2);
    const std::uint8_t b = TileAt(tiles, x + 1, y + 2);
    return Solid(a) || Solid(b) || Platform(a) || Platform(b);
}

bool BesideWall(std::span<const std::uint8_t> tiles, std::int32_t x, std::int32_t y) noexcept {
    for (std::int32_t row = y; row <= y + 1; ++row) {
        if ((x > 0 && Solid(TileAt(tiles, x - 1, row))) || (x + 2 < Columns && Solid(TileAt(tiles, x + 2, row)))) {
            return true;
        }
    }
    return false;
}

// Whether a node stands in the doorway of a door (the door's cell is in 16-unit cells, three wide).
bool InDoorway(const game::RoomDoor& door, Navigator::Node node) noexcept {
    const std::int32_t first = 2 * (door.Side() == 4 || door.Side() == 8 ? door.Cell().X : door.Cell().Y);
    switch (door.Side()) {
        case 1: return node.X == 0 && node.Y >= first && node.Y <= first + 4;
        case 2: return node.X == NodeColumns - 1 && node.Y >= first && node.Y <= first + 4;
        case 4: return node.Y == 0 && node.X >= first && node.X <= first + 4;
        default: return node.Y == NodeRows - 1 && node.X >= first && node.X <= first + 4;
    }
}

// The centre of a door's span along its edge, in units.
float DoorMiddle(const game::RoomDoor& door) noexcept {
    const bool across = door.Side() == 4 || door.Side() == 8;
    return static_cast<float>(16 * (across ? door.Cell().X : door.Cell().Y) + 24);
}

std::int32_t Index(std::int32_t x, std::int32_t y, std::int32_t budget) noexcept {
    return (y * NodeColumns + x) * (FlightBudget + 1) + budget;
}

}  // namespace

Navigator::Node Navigator::NodeOf(fw::Vec2f position) noexcept {
    // The box spans x - 5 .. x + 5 and y - 4 .. y + 8: a node's box starts 3 units into its column.
    const double x = std::floor((static_cast<double>(position.X) - 8.0) / 8.0 + 0.5);
    const double y = std::floor((static_cast<double>(position.Y) - 6.0) / 8.0 + 0.5);
    const auto clamp = [](double v, std::int32_t high) {
        if (!(v >= 0.0)) {
            return 0;
        }
        return v >= high ? high - 1 : static_cast<std::int32_t>(v);
    };
    return {clamp(x, NodeColumns), clamp(y, NodeRows)};
}

fw::Vec2f Navigator::PositionOf(Node node) noexcept {
    return {static_cast<float>(8 * node.X + 8), static_cast<float>(8 * node.Y + 6)};
}

std::vector<Navigator::Node> Navigator::PlanToDoor(const game::Room& room, Node start, std::int32_t side) {
    const game::RoomDoor* door = room.DoorOnSide(side);
    if (door == nullptr || !door->Exists()) {
        return {};
    }
    return PlanTo(room, start, [door](Node node) { return InDoorway(*door, node); });
}

std::vector<Navigator::Node> Navigator::PlanToNode(const game::Room& room, Node start, Node goal) {
    return PlanTo(room, start, [goal](Node node) { return node == goal; });
}

std::vector<Navigator::Node> Navigator::PlanTo(const game::Room& room, Node start,
                                               const std::function<bool(Node)>& isGoal) {
    const std::span<const std::uint8_t> tiles = room.TileGrid();
    if (!Free(tiles, start.X, start.Y)) {
        // Standing half inside a wall tile (a climb, a door frame): plan from the nearest free node.
        static constexpr std::array<std::array<std::int32_t, 2>, 8> Around{
            {{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
        for (const auto& d : Around) {
            if (Free(tiles, start.X + d[0], start.Y + d[1])) {
                start = {start.X + d[0], start.Y + d[1]};
                break;
            }
        }
        if (!Free(tiles, start.X, start.Y)) {
            return {};
        }
    }

    std::vector<std::int32_t> parent(static_cast<std::size_t>(StateCount), -2);
    std::vector<std::int32_t> queue;
    queue.reserve(4096);
    const std::int32_t first = Index(start.X, start.Y, 0);
    parent[static_cast<std::size_t>(first)] = -1;
    queue.push_back(first);
    std::int32_t goal = -1;
    for (std::size_t head = 0; head < queue.size() && goal < 0; ++head) {
        const std::int32_t state = queue[head];
        const std::int32_t budgetUsed = state % (FlightBudget + 1);
        const std::int32_t cell = state / (FlightBudget + 1);
        const std::int32_t x = cell % NodeColumns;
        const std::int32_t y = cell / NodeColumns;
        if (isGoal(Node{x, y})) {
            goal = state;
            break;
        }
        // Ground under the feet or a wall to hold on to: a new flight may start here.
        const bool anchored = StandsOn(tiles, x, y) || BesideWall(tiles, x, y);
        const std::int32_t used = anchored ? 0 : budgetUsed;
        struct Move {
            std::int32_t dx;
            std::int32_t dy;
        };
        static constexpr std::array<Move, 6> Moves{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}}};
        for (const Move& move : Moves) {
            const std::int32_t nx = x + move.dx;
            const std::int32_t ny = y + move.dy;
            if (!Free(tiles, nx, ny)) {
                continue;
            }
            std::int32_t nextUsed = used;
            if (move.dy < 0) {
                nextUsed = used + 2;
            } else if (move.dy > 0) {
                // Falling: what is left of the flight is at most the air jump's height.
                nextUsed = std::max(used, FlightBudget - 12);
                if (move.dx != 0 && !Free(tiles, nx, y)) {
                    continue;
                }
            } else if (!anchored) {
                nextUsed = used + 2;
            }
            if (nextUsed > FlightBudget) {
                continue;
            }
            const std::int32_t next = Index(nx, ny, nextUsed);
            if (parent[static_cast<std::size_t>(next)] != -2) {
                continue;
            }
            parent[static_cast<std::size_t>(next)] = state;
            queue.push_back(next);
        }
    }
    if (goal < 0) {
        return {};
    }
    std::vector<Node> path;
    for (std::int32_t state = goal; state >= 0; state = parent[static_cast<std::size_t>(state)]) {
        const std::int32_t cell = state / (FlightBudget + 1);
        path.push_back({cell % NodeColumns, cell / NodeColumns});
    }
    std::reverse(path.begin(), path.end());
    return path;
}

std::vector<std::int32_t> Navigator::CandidateDoors(const game::Floor& floor) {
    std::vector<std::int32_t> unvisited;
    std::vector<std::int32_t> visited;
    const game::Room* room = floor.CurrentRoom();
    if (room == nullptr || !floor.Rooms() || !floor.MapCells()) {
        return {};
    }
    for (const std::int32_t side : SidePreference) {
        const game::RoomDoor* door = room->DoorOnSide(side);
        if (door == nullptr || !door->Exists() || door->IsLocked() || door->IsHidden() || door->IsSealed()) {
            continue;
        }
        const auto [x, y] = Neighbour(floor, side);
        const auto& rooms = *floor.Rooms();
        if (x < 0 || y < 0 || x >= rooms.Width() || y >= rooms.Height() || rooms.At(x, y) == nullptr) {
            continue;
        }
        (floor.MapCells()->At(x, y) == game::Floor::CellVisited ? visited : unvisited).push_back(side);
    }
    unvisited.insert(unvisited.end(), visited.begin(), visited.end());
    return unvisited;
}

void Navigator::Reset() { *this = Navigator(); }

bool Navigator::UnvisitedDoorOpened(const game::Floor& floor) const {
    const std::vector<std::int32_t> candidates = CandidateDoors(floor);
    const auto leadsToVisited = [&floor](std::int32_t side) {
        const auto [x, y] = Neighbour(floor, side);
        return floor.MapCells()->At(x, y) == game::Floor::CellVisited;
    };
    // Candidates come unvisited first: the first usable one is the best way on.
    for (const std::int32_t side : candidates) {
        if (failedSides_.count(side) == 0) {
            return side != targetSide_ && !leadsToVisited(side) && leadsToVisited(targetSide_);
        }
    }
    return false;
}

void Navigator::ChooseDoor(const game::Floor& floor, const game::Room& room, Node at) {
    targetSide_ = 0;
    path_.clear();
    for (const std::int32_t side : CandidateDoors(floor)) {
        if (failedSides_.count(side) != 0) {
            continue;
        }
        std::vector<Node> path = PlanToDoor(room, at, side);
        if (!path.empty()) {
            targetSide_ = side;
            path_ = std::move(path);
            bestRemaining_ = path_.size();
            lastProgressFrame_ = frame_;
            doorSince_ = frame_;
            return;
        }
    }
}

NavActions Navigator::Rise(const game::Player& player) {
    switch (player.state) {
        case 1:
            // Rising: keep the jump held for the full height.
            return jumpWasHeld_ ? NavJump : PressJump(true);
        case 2: return PressJump(player.airJumpReady || player.coyoteTimer > 0.0f);
        default: return PressJump(true);
    }
}

NavActions Navigator::TakeExit(const game::Floor& floor) {
    const game::Room* room = floor.CurrentRoom();
    const game::Player* player = floor.GetPlayer();
    if (room == nullptr || player == nullptr || room->ExitState() != ExitOpen || floor.transitionPhase != 0) {
        return NavNone;
    }
    // The exit hangs over the middle of the room: under it, then up into it.
    const float dx = ExitX - player->GetPosition().X;
    NavActions actions = dx > 1.5f ? NavRight : (dx < -1.5f ? NavLeft : NavNone);
    if (std::abs(dx) < ExitReach) {
        actions |= Rise(*player);
    }
    return actions;
}

NavActions Navigator::PlayOn(const game::Floor& floor) {
    if (const std::optional<NavActions> reward = TakeReward(floor)) {
        return *reward;
    }
    if (const NavActions exit = TakeExit(floor); exit != NavNone) {
        return exit;
    }
    return Next(floor);
}

NavActions Navigator::PressJump(bool want) {
    // A jump starts on a press: a jump held since the last refresh is let go for one refresh first.
    if (!want || jumpWasHeld_) {
        jumpWasHeld_ = false;
        return NavNone;
    }
    jumpWasHeld_ = true;
    return NavJump;
}

NavActions Navigator::Next(const game::Floor& floor) {
    ++frame_;
    climbGoal_.reset();
    const game::Room* room = floor.CurrentRoom();
    const game::Player* player = floor.GetPlayer();
    if (room == nullptr || player == nullptr || !floor.IsReady()) {
        jumpWasHeld_ = false;
        return NavNone;
    }
    const std::pair<std::int32_t, std::int32_t> key{floor.CurrentRoomX(), floor.CurrentRoomY()};
    if (room_ != key) {
        if (room_) {
            ++roomsEntered_;
        }
        room_ = key;
        targetSide_ = 0;
        path_.clear();
        failedSides_.clear();
        roomFrames_ = 0;
        lastProgressFrame_ = frame_;
        unstickUntil_ = 0;
        lastNode_ = {-1, -1};
    }
    ++roomFrames_;
    if (floor.transitionPhase != 0) {
        jumpWasHeld_ = false;
        return NavNone;
    }
    if (frame_ < unstickUntil_) {
        // Shaking loose: the jump pressed again every few refreshes.
        return (unstickActions_ & ~NavJump) | PressJump((frame_ % 8) < 4);
    }

    const Node at = NodeOf(player->GetPosition());
    if (targetSide_ == 0) {
        if (roomFrames_ % ReplanFrames == 1) {
            ChooseDoor(floor, *room, at);
        }
    } else if (roomFrames_ % ReplanFrames == 0 && UnvisitedDoorOpened(floor)) {
        // A room's doors unlock one after another once it is won: a way on beats the way back.
        ChooseDoor(floor, *room, at);
    } else if (at != lastNode_ || roomFrames_ % ReplanFrames == 0) {
        path_ = PlanToDoor(*room, at, targetSide_);
        if (path_.empty()) {
            ChooseDoor(floor, *room, at);
        }
    }
    lastNode_ = at;
    if (targetSide_ == 0) {
        return Fight(*player, *room);
    }

    if (path_.size() < bestRemaining_) {
        bestRemaining_ = path_.size();
        lastProgressFrame_ = frame_;
    } else if (frame_ - lastProgressFrame_ > StuckFrames) {
        if (frame_ - doorSince_ > GiveUpFrames) {
            failedSides_.insert(targetSide_);
            ++doorsGivenUp_;
            targetSide_ = 0;
            path_.clear();
            return NavNone;
        }
        unstickActions_ = NavJump | ((frame_ / StuckFrames) % 2 == 0 ? NavLeft : NavRight);
        unstickUntil_ = frame_ + UnstickFrames;
        bestRemaining_ = std::numeric_limits<std::size_t>::max();
        return NavNone;
    }
    return Steer(*player, *room);
}

NavActions Navigator::Steer(const game::Player& player, const game::Room& room) {
    const fw::Vec2f position = player.GetPosition();
    NavActions actions = NavNone;
    // A climb also holds a rising jump until the player is as high as the place it stands on, so that
    // it comes down onto that place and not below it.
    const bool wantsUp = [&] {
        if (path_.size() <= 1) {
            return !climbGoal_ && targetSide_ == 4;
        }
        const Node at = path_.front();
        for (std::size_t i = 1; i < path_.size() && i <= 6; ++i) {
            if (path_[i].Y < at.Y) {
                return true;
            }
            if (path_[i].Y > at.Y) {
                return false;
            }
        }
        return false;
    }() || (climbGoal_ && player.state == 1 && position.Y > PositionOf(*climbGoal_).Y);

    float targetX = 0.0f;
    if (path_.size() <= 1 && climbGoal_) {
        targetX = PositionOf(*climbGoal_).X;
    } else if (path_.size() <= 1) {
        // In the doorway: on through it.
        switch (targetSide_) {
            case 1: targetX = -32.0f; break;
            case 2: targetX = 368.0f; break;
            default: targetX = DoorMiddle(*room.DoorOnSide(targetSide_)); break;
        }
    } else {
        targetX = PositionOf(path_[std::min<std::size_t>(3, path_.size() - 1)]).X;
    }
    const float dx = targetX - position.X;
    if (dx > 1.5f) {
        actions |= NavRight;
    } else if (dx < -1.5f) {
        actions |= NavLeft;
    }

    const bool wantsDown = targetSide_ == 8 && !climbGoal_
                               ? path_.size() <= 1 || (path_.size() > 1 && path_[1].Y > path_[0].Y)
                               : path_.size() > 1 && path_[1].Y > path_[0].Y;
    if (wantsUp) {
        actions |= NavUp;
        switch (player.state) {
            case 3: {
                // On a wall: climb, or jump off it when the way goes on away from the wall.
                const bool away = player.wallSide != 0.0f && dx * player.wallSide > 4.0f;
                if (away) {
                    actions |= PressJump(true);
                } else {
                    jumpWasHeld_ = false;
                    if (player.wallSide != 0.0f) {
                        actions &= ~(NavLeft | NavRight);
                        actions |= player.wallSide > 0.0f ? NavLeft : NavRight;
                    }
                }
                break;
            }
            default: actions |= Rise(player); break;
        }
    } else if (wantsDown && player.state == 0) {
        // Through a platform: down with the jump held.
        actions |= NavDown | NavJump;
        jumpWasHeld_ = true;
    } else {
        if (wantsDown) {
            actions |= NavDown;
        }
        jumpWasHeld_ = false;
    }
    return actions;
}

bool Navigator::StandsAt(const game::Player& player, Node node) noexcept {
    return player.IsOnGround() && NodeOf(player.GetPosition()) == node;
}

NavActions Navigator::ClimbTo(const game::Floor& floor, Node goal) {
    ++frame_;
    const game::Room* room = floor.CurrentRoom();
    const game::Player* player = floor.GetPlayer();
    // The way to the door is taken up afresh once the climb is over.
    lastProgressFrame_ = doorSince_ = frame_;
    bestRemaining_ = std::numeric_limits<std::size_t>::max();
    unstickUntil_ = 0;
    if (room == nullptr || player == nullptr || !floor.IsReady() || floor.transitionPhase != 0 ||
        StandsAt(*player, goal)) {
        jumpWasHeld_ = false;
        return NavNone;
    }
    const Node at = NodeOf(player->GetPosition());
    if (climbGoal_ != goal || at != climbPlannedAt_ || frame_ % ReplanFrames == 0) {
        path_ = PlanToNode(*room, at, goal);
        climbPlannedAt_ = at;
    }
    // The door's plan is made anew when Next runs again.
    lastNode_ = {-1, -1};
    if (path_.empty()) {
        jumpWasHeld_ = false;
        climbGoal_.reset();
        return NavNone;
    }
    climbGoal_ = goal;
    return Steer(*player, *room);
}

std::optional<NavActions> Navigator::TakeReward(const game::Floor& floor) {
    const game::Room* room = floor.CurrentRoom();
    const game::Player* player = floor.GetPlayer();
    if (room == nullptr || player == nullptr || !floor.IsReady() || floor.transitionPhase != 0 || !room->IsCleared() ||
        !room->Objects()) {
        return std::nullopt;
    }
    const std::pair<std::int32_t, std::int32_t> key{floor.CurrentRoomX(), floor.CurrentRoomY()};
    if (rewardRoom_ != key) {
        rewardRoom_ = key;
        rewardFrames_ = 0;
    }
    const game::InteractiveObject* reward = nullptr;
    for (const std::unique_ptr<game::InteractiveObject>& object : *room->Objects()) {
        if (object && object->IsPresentOrPending()) {
            reward = object.get();
            break;
        }
    }
    if (reward == nullptr || ++rewardFrames_ > RewardFrames) {
        return std::nullopt;
    }
    if (reward->IsSelected()) {
        // Within reach: a strike takes it.
        jumpWasHeld_ = false;
        return PressAttack(true);
    }
    const fw::Vec2f at = reward->Position();
    if (const NavActions climb = ClimbTo(floor, NodeOf(at)); climb != NavNone) {
        return climb;
    }
    // Still falling, or lying where no plan leads: along the floor toward it.
    const float dx = at.X - player->GetPosition().X;
    return dx > 1.5f ? NavRight : (dx < -1.5f ? NavLeft : NavNone);
}

}  // namespace e2e
