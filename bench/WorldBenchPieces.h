#pragma once

#include <ctime>
#include <memory>

#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/world/EffectPool.h"
#include "game/world/PickupPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"
#include "game/world/ProjectileTemplate.h"

namespace benchsupport {

// Time the work takes on the calling thread's CPU clock (the GL driver's own threads left out).
template <typename F>
double ThreadSeconds(F&& work) {
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    const double start = now();
    work();
    return now() - start;
}

// A shot of the speed that spawns no effects and plays no sounds, bouncing four times.
inline game::ProjectileTemplate QuietBouncingShot(float speed) {
    game::ProjectileTemplate t;
    game::ProjectileStats& s = t.stats;
    s.speed = speed;
    s.scale = 1.0f;
    s.radius = 2.0f;
    s.impactEffect = s.hitEffect = s.expireEffect = s.bounceEffect = -1;
    s.explosionFillEffect = s.explosionInnerEffect = s.explosionRingEffect = -1;
    s.trailEffect = s.launchEffect = -1;
    s.damage = 1.0f;
    s.bounces = 4;
    return t;
}

// The floor as one visited room, the current one, with the player on it; the room it holds.
inline game::Room& EnterOneRoomFloor(std::unique_ptr<game::Room> room, game::Player& player) {
    game::Floor& floor = game::Floor::Instance();
    floor.rooms.emplace(1, 1);
    floor.rooms->At(0, 0) = std::move(room);
    floor.mapCells.emplace(1, 1);
    floor.mapCells->At(0, 0) = game::Floor::CellVisited;
    floor.currentRoomX = floor.currentRoomY = 0;
    floor.SetPlayer(&player);
    return *floor.CurrentRoom();
}

// Empties what a floor benchmark filled: the actors and markers, the shots, the effects, the
// pickups, then the floor's player and rooms.
inline void LeaveOneRoomFloor() {
    game::Floor& floor = game::Floor::Instance();
    floor.ready = false;
    game::ManagerS2::Instance().ClearActors();
    game::ManagerS2::Instance().ClearMarkers();
    game::ProjectileManager::Instance().ClearAll();
    game::EffectsManager::Instance().ClearAll();
    game::PickupPool::Instance().CollectAll();
    floor.SetPlayer(nullptr);
    floor.rooms.reset();
    floor.mapCells.reset();
}

}  // namespace benchsupport
