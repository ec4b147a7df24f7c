#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/PlayerProfile.h"
#include "tests/e2e/driver/Navigator.h"
#include "tests/e2e/soak/SoakFloors.h"

namespace e2e {
namespace {

constexpr std::uint8_t Solid = 32;
constexpr std::uint8_t Platform = 16;

// A room walled all round with a floor, its doors' tiles free, as the factory leaves an open door.
class PlanRoom {
public:
    PlanRoom() : room(std::make_unique<game::Room>(0, 0, 0)) {
        for (std::int32_t x = 0; x < game::Room::TileColumns; ++x) {
            for (std::int32_t y = 0; y < game::Room::TileRows; ++y) {
                const bool edge = x <= 1 || x >= game::Room::TileColumns - 2 || y <= 1 || y >= game::Room::TileRows - 2;
                room->SetTile(x, y, edge ? Solid : 0);
            }
        }
    }
    void Fill(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint8_t code) {
        for (std::int32_t x = x0; x <= x1; ++x) {
            for (std::int32_t y = y0; y <= y1; ++y) {
                room->SetTile(x, y, code);
            }
        }
    }
    // A door on a side at a cell of the 16-unit grid, its six tiles free.
    void Door(std::int32_t side, fw::IntPoint2 cell) {
        const std::int32_t tx = 2 * cell.X;
        const std::int32_t ty = 2 * cell.Y;
        switch (side) {
            case 1: room->SetLeftDoorCell(cell); Fill(0, ty, 1, ty + 5, 0); break;
            case 2: room->SetRightDoorCell(cell); Fill(40, ty, 41, ty + 5, 0); break;
            case 4: room->SetTopDoorCell(cell); Fill(tx, 0, tx + 5, 1, 0); break;
            default: room->SetBottomDoorCell(cell); Fill(tx, 28, tx + 5, 29, 0); break;
        }
    }

    std::unique_ptr<game::Room> room;
};

// Where the player stands on the floor of the room, in the middle.
const Navigator::Node Middle = Navigator::NodeOf({168.0f, 216.0f});

TEST(Navigator, NodesAndPositionsRoundTrip) {
    for (const Navigator::Node node : {Navigator::Node{0, 0}, Navigator::Node{20, 13}, Navigator::Node{40, 28}}) {
        EXPECT_EQ(Navigator::NodeOf(Navigator::PositionOf(node)), node);
    }
    // Outside the room (a player leaving through a door) the node stays on the grid.
    EXPECT_EQ(Navigator::NodeOf({-40.0f, 300.0f}), (Navigator::Node{0, 28}));
    EXPECT_EQ(Navigator::NodeOf({400.0f, -20.0f}), (Navigator::Node{40, 0}));
}

TEST(Navigator, PlansAWalkToASideDoorOnTheFloor) {
    PlanRoom plan;
    plan.Door(1, {0, 11});
    const std::vector<Navigator::Node> path = Navigator::PlanToDoor(*plan.room, Middle, 1);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), Middle);
    EXPECT_EQ(path.back().X, 0);
    for (const Navigator::Node node : path) {
        EXPECT_EQ(node.Y, Middle.Y) << "a walk on a flat floor needs no jump";
    }
}

TEST(Navigator, ReachesADoorHighOnAWallByClimbingAndNotAWalledOffOne) {
    PlanRoom plan;
    plan.Door(2, {20, 1});
    EXPECT_FALSE(Navigator::PlanToDoor(*plan.room, Middle, 2).empty()) << "the right wall can be climbed";

    // The same door behind a solid block: no way there.
    plan.Fill(30, 2, 39, 12, Solid);
    EXPECT_TRUE(Navigator::PlanToDoor(*plan.room, Middle, 2).empty());
    // No door on that side at all.
    EXPECT_TRUE(Navigator::PlanToDoor(*plan.room, Middle, 1).empty());
}

TEST(Navigator, ClimbsToATopDoorOnlyOverPlatformsWithinAJump) {
    PlanRoom plan;
    plan.Door(4, {9, 0});
    // The door hangs over the middle of a tall room, far from the walls: out of reach.
    EXPECT_TRUE(Navigator::PlanToDoor(*plan.room, Middle, 4).empty());
    // Platforms a jump apart lead up to it.
    plan.Fill(16, 20, 25, 20, Platform);
    plan.Fill(16, 10, 25, 10, Platform);
    const std::vector<Navigator::Node> path = Navigator::PlanToDoor(*plan.room, Middle, 4);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back().Y, 0);
}

TEST(Navigator, DropsToABottomDoor) {
    PlanRoom plan;
    plan.Door(8, {3, 14});
    // A ledge over the door's shaft: the player starts on it and falls through.
    plan.Fill(4, 18, 12, 18, Platform);
    const Navigator::Node onLedge = Navigator::NodeOf({72.0f, 136.0f});
    const std::vector<Navigator::Node> path = Navigator::PlanToDoor(*plan.room, onLedge, 8);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back().Y, 28);
}

TEST(Navigator, PlansAClimbOntoAPlatformStraightUpAndADropThroughItStraightDown) {
    PlanRoom plan;
    plan.Fill(12, 16, 19, 16, Platform);
    const Navigator::Node onFloor = Navigator::NodeOf({112.0f, 216.0f});
    const Navigator::Node onPlatform = Navigator::NodeOf({112.0f, 120.0f});
    ASSERT_EQ(onPlatform, (Navigator::Node{onFloor.X, onFloor.Y - 12}));
    const std::vector<Navigator::Node> up = Navigator::PlanToNode(*plan.room, onFloor, onPlatform);
    const std::vector<Navigator::Node> down = Navigator::PlanToNode(*plan.room, onPlatform, onFloor);
    for (const std::vector<Navigator::Node>* path : {&up, &down}) {
        ASSERT_EQ(path->size(), 13u);
        for (const Navigator::Node node : *path) {
            EXPECT_EQ(node.X, onFloor.X) << "a way straight up or down needs no step aside";
        }
    }
    EXPECT_EQ(up.back(), onPlatform);
    EXPECT_EQ(down.back(), onFloor);
    // Inside the wall there is no standing place.
    EXPECT_TRUE(Navigator::PlanToNode(*plan.room, onFloor, {0, onFloor.Y}).empty());
}

// The navigator wins the fights of generated floors: on each level it walks from room to room, and every
// room it enters with a fight going on is cleared by its own strikes, the player still standing.
class NavigatorFights : public SoakFloors {};

// The generated levels in the order a run meets them (as the soak plays them).
constexpr std::array<std::int32_t, 6> FightLevels{0, 2, 3, 5, 6, 7};
// Fights to win on each level; the walk ends early once one is won and the navigator has been
// through this many rooms (some floors hold few fights within reach of its doors). The refreshes
// the walk may take: about three minutes of game time.
constexpr std::int32_t FightsPerLevel = 2;
constexpr std::int32_t RoomsPerLevel = 12;
constexpr int FightRefreshes = 10800;

TEST_F(NavigatorFights, WinsTheFightsOfGeneratedFloors) {
    BootToGuidedLevel();
    if (HasFatalFailure()) {
        return;
    }
    game::PlayerProfile& profile = game::PlayerProfile::Instance();
    game::Floor& floor = game::Floor::Instance();
    std::int32_t seed = 1;
    EndFloor(seed++);
    for (const std::int32_t level : FightLevels) {
        SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed - 1));
        AwaitFloor(level);
        if (HasFatalFailure()) {
            return;
        }
        // Each level is fought from full health: the levels are checked one by one, not as one long run.
        profile.SetHealth(profile.MaxHealth);
        Navigator navigator;
        std::int32_t won = 0;
        std::int32_t left = 0;
        bool inFight = false;
        std::pair<std::int32_t, std::int32_t> room{-1, -1};
        int refreshes = 0;
        Play(
            [&] {
                ++refreshes;
                if (floor.IsRunOver()) {
                    return true;
                }
                const game::Room* current = floor.CurrentRoom();
                const std::pair<std::int32_t, std::int32_t> now{floor.CurrentRoomX(), floor.CurrentRoomY()};
                if (floor.transitionPhase == 0 && current != nullptr) {
                    if (now != room) {
                        left += inFight ? 1 : 0;
                        room = now;
                        inFight = !current->IsCleared();
                        if (inFight) {
                            std::fprintf(stderr, "level %d: fight in room %d,%d at refresh %d, health %d\n", level,
                                         now.first, now.second, refreshes, profile.Health);
                        }
                    } else if (inFight && current->IsCleared()) {
                        inFight = false;
                        ++won;
                        std::fprintf(stderr, "level %d: won at refresh %d, health %d\n", level, refreshes,
                                     profile.Health);
                    }
                }
                if (!inFight && (won >= FightsPerLevel || (won >= 1 && navigator.RoomsEntered() >= RoomsPerLevel))) {
                    return true;
                }
                Hold(navigator.Next(floor));
                return false;
            },
            FightRefreshes);
        Hold(NavNone);
        EXPECT_FALSE(floor.IsRunOver()) << "the player was defeated";
        EXPECT_FALSE(inFight) << "the fight in room " << room.first << "," << room.second << " was not won in time ("
                              << game::ManagerS2::Instance().ActorCount() << " actors listed)";
        EXPECT_EQ(left, 0) << "the player left rooms whose fight went on";
        EXPECT_GE(won, 1) << "no fight in " << navigator.RoomsEntered() << " rooms";
        if (HasFailure()) {
            return;
        }

        EndLevel(level, seed++);
        if (HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// The navigator on the guided level, as the product plays it from the title: it pages the guide's
// lines with the interact input, wins the fights and otherwise walks where it likes; the guide's
// lessons are not acted out.
class GuidedWalk : public SoakFloors {};

std::string RoomList(const std::vector<fw::IntPoint2>& rooms) {
    std::string text;
    for (const fw::IntPoint2 room : rooms) {
        text += "(" + std::to_string(room.X) + "," + std::to_string(room.Y) + ")";
    }
    return text;
}

// Refreshes for the nine rooms of the walk (two minutes of game time), and for the last room's fight,
// the guide's last line and the way out.
constexpr int GuidedWalkRefreshes = 7200;
constexpr int GuidedEndRefreshes = 3600;
constexpr std::int32_t GuidedMode = 4;
constexpr std::int32_t FirstStageMode = 0;

TEST_F(GuidedWalk, TheNavigatorWalksTheWholeGuidedCorridorAndLeavesItForTheFirstStage) {
    BootToGuidedLevel();
    if (HasFatalFailure()) {
        return;
    }
    game::Floor& floor = game::Floor::Instance();
    // The whole corridor: it climbs three times, from (2, 3), (3, 2) and (3, 1) through their top doors.
    const std::vector<fw::IntPoint2> route{{0, 3}, {1, 3}, {2, 3}, {2, 2}, {3, 2}, {3, 1}, {3, 0}, {2, 0}, {1, 0}};
    std::vector<fw::IntPoint2> walked{{floor.CurrentRoomX(), floor.CurrentRoomY()}};
    Navigator navigator;
    const game::DialogueBox& box = game::DialogueBox::Instance();
    std::int64_t refresh = 0;
    Play(
        [&] {
            const fw::IntPoint2 at{floor.CurrentRoomX(), floor.CurrentRoomY()};
            if (at != walked.back()) {
                walked.push_back(at);
            }
            if (walked.size() >= route.size() && floor.transitionPhase == 0) {
                return true;
            }
            ++refresh;
            if (!box.IsIdle()) {
                // A guide's line: paged on with the interact input.
                Hold(refresh % 12 < 6 ? NavAttack : NavNone);
            } else {
                Hold(navigator.PlayOn(floor));
            }
            return false;
        },
        GuidedWalkRefreshes);
    Hold(NavNone);
    const game::GuidePresenter& guide = game::GuidePresenter::Instance();
    EXPECT_EQ(RoomList(walked), RoomList(route))
        << "stopped in (" << floor.CurrentRoomX() << ", " << floor.CurrentRoomY() << "), heading for door "
        << navigator.TargetSide() << ", guide state " << guide.GetState();
    EXPECT_EQ(navigator.DoorsGivenUp(), 0);
    // Entering (1, 0) moved the guide to its last lesson.
    EXPECT_GE(guide.GetState(), 29);
    std::printf("guided walk: %lld refreshes, guide state %d\n", static_cast<long long>(refresh), guide.GetState());

    // The last room's fight won, the guide says its last line and the room's exit opens; through it the
    // first stage of a run begins.
    game::PlayerProfile& profile = game::PlayerProfile::Instance();
    bool finishedBeforeLeaving = false;
    Play(
        [&] {
            if (profile.GameMode != GuidedMode) {
                return floor.IsReady();
            }
            finishedBeforeLeaving = guide.IsFinished();
            ++refresh;
            if (!box.IsIdle()) {
                Hold(refresh % 12 < 6 ? NavAttack : NavNone);
            } else {
                Hold(navigator.PlayOn(floor));
            }
            return false;
        },
        GuidedEndRefreshes);
    Hold(NavNone);
    EXPECT_TRUE(finishedBeforeLeaving) << "the guided level was left before its guide finished";
    EXPECT_EQ(profile.GameMode, FirstStageMode) << "guide state " << guide.GetState();
    EXPECT_TRUE(floor.IsReady());
    std::printf("guided level left after %lld refreshes\n", static_cast<long long>(refresh));
}

}  // namespace
}  // namespace e2e
