#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "framework/math/IntPoint2.h"
#include "framework/math/Vec2f.h"
#include "tests/e2e/driver/NavActions.h"

namespace game {
class Floor;
class Room;
class Player;
}  // namespace game

namespace e2e {

// Walks the player of a floor from room to room. Each display refresh it reads the floor (the
// current room, the grid and the map, the doors, the player's position and movement state), picks a
// door toward a neighbour room not visited yet that the player can reach, and answers the actions to
// hold until the room changes. It plans over the room's tiles with a coarse model of the player's
// movement (walking, falling, jumping with the air jump, climbing walls), and steers toward the next
// points of that plan. It knows nothing of input devices: scripted players map its actions.
class Navigator {
public:
    // A position of the planning grid: the player's box over tiles (x, x + 1) and rows (y, y + 1).
    using Node = fw::IntPoint2;

    // Door sides in the order the navigator prefers them: walking, dropping, then climbing.
    static constexpr std::int32_t SidePreference[4] = {1, 2, 8, 4};

    // The actions of this refresh. Call once per display refresh while the floor plays.
    NavActions Next(const game::Floor& floor);

    // The actions of this refresh that take the player into the current room's open exit, which ends
    // the floor; none while the room has no open exit.
    NavActions TakeExit(const game::Floor& floor);

    // The actions of this refresh on the guided level: what a won room leaves first (TakeReward), then
    // an open exit (TakeExit), else the way on to the next room (Next).
    NavActions PlayOn(const game::Floor& floor);

    // Forgets the room, the plan and the doors given up (a new floor).
    void Reset();

    // Room changes seen since the last Reset.
    std::int32_t RoomsEntered() const noexcept { return roomsEntered_; }
    // The door side it heads for in the current room; 0 while it has none (a fight, no usable door).
    std::int32_t TargetSide() const noexcept { return targetSide_; }
    // Doors given up since the last Reset (the player never got through them in time).
    std::int32_t DoorsGivenUp() const noexcept { return doorsGivenUp_; }

    // Planning, open to tests. The node a player position lies in (clamped to the grid), and the
    // position of a node.
    static Node NodeOf(fw::Vec2f position) noexcept;
    static fw::Vec2f PositionOf(Node node) noexcept;
    // The nodes from start to a node that stands in the door of that side (empty when the player
    // cannot get there, or the room has no such door).
    static std::vector<Node> PlanToDoor(const game::Room& room, Node start, std::int32_t side);
    // The usable doors of the current room, in the order the navigator tries them: toward rooms not
    // visited first, each group in SidePreference order. A usable door exists, is neither locked,
    // hidden nor sealed, and leads to a room of the grid.
    static std::vector<std::int32_t> CandidateDoors(const game::Floor& floor);

    // Climbing about the current room (the guide's jump lesson): the actions of this refresh that bring
    // the player to stand at the node - walking, jumping up through one-way platforms and coming down
    // onto them, dropping through them - planned and steered as the way to a door is. Call it once per
    // refresh in place of Next; it answers nothing once the player stands there. Next takes its door up
    // afresh afterwards.
    NavActions ClimbTo(const game::Floor& floor, Node goal);
    // The player stands on the ground at the node.
    static bool StandsAt(const game::Player& player, Node node) noexcept;
    // The nodes from start to the node (empty when the player cannot get there).
    static std::vector<Node> PlanToNode(const game::Room& room, Node start, Node goal);

    // Taking what a won room leaves (the guided level's health): the actions of this refresh that bring
    // the player to the object lying free in the cleared room and strike it, which takes it; none while
    // the room has no such object or the player has tried for too long (then Next takes over).
    std::optional<NavActions> TakeReward(const game::Floor& floor);

private:
    NavActions Steer(const game::Player& player, const game::Room& room);
    NavActions Fight(const game::Player& player, const game::Room& room);
    void ChooseDoor(const game::Floor& floor, const game::Room& room, Node at);
    // A door toward a room not visited yet has become usable while the target leads back.
    bool UnvisitedDoorOpened(const game::Floor& floor) const;
    NavActions PressJump(bool want);
    // Up: a jump from the ground, held while rising, the air jump when it is ready.
    NavActions Rise(const game::Player& player);

    std::optional<std::pair<std::int32_t, std::int32_t>> room_;
    std::int32_t roomsEntered_ = 0;
    std::int32_t targetSide_ = 0;
    std::int32_t doorsGivenUp_ = 0;
    std::vector<Node> path_;
    // Doors of the current room the navigator gave up on.
    std::set<std::int32_t> failedSides_;
    std::int64_t frame_ = 0;
    std::int64_t roomFrames_ = 0;
    std::int64_t lastProgressFrame_ = 0;
    std::int64_t doorSince_ = 0;
    std::size_t bestRemaining_ = 0;
    std::int64_t unstickUntil_ = 0;
    NavActions unstickActions_ = NavNone;
    bool jumpWasHeld_ = false;
    Node lastNode_{-1, -1};

    // The fight (NavigatorFight.cpp): what the fighter keeps from refresh to refresh.
    struct FightState {
        std::pair<std::int32_t, std::int32_t> room{-1, -1};
        // The nearest the fighter came to its target since it last made progress, and when.
        float bestDistance = 0.0f;
        std::int64_t progressFrame = 0;
        // A detour (a jump away and back) after no progress for a while.
        std::int64_t detourUntil = 0;
        NavActions detour = NavNone;
        bool attackWasHeld = false;
    };
    NavActions PressAttack(bool want);
    FightState fight_;

    // The nodes from start to the first node the goal accepts (empty when none can be reached).
    static std::vector<Node> PlanTo(const game::Room& room, Node start, const std::function<bool(Node)>& isGoal);
    // The node ClimbTo steers for (none while Next heads for a door), and where the plan was made.
    std::optional<Node> climbGoal_;
    Node climbPlannedAt_{-1, -1};

    // TakeReward: the room it tries in and its refreshes there.
    std::pair<std::int32_t, std::int32_t> rewardRoom_{-1, -1};
    std::int64_t rewardFrames_ = 0;
};

}  // namespace e2e
