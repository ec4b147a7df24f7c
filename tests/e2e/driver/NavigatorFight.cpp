// The navigator's fight: while a room's fight holds its doors, the player goes for the nearest actor
// it can strike, faces it and slashes, jumping after actors above it and dropping through platforms
// after actors below, until the actor manager has no one left.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>

#include "game/data/ManagerS2.h"
#include "game/data/RoomActor.h"
#include "game/data/SightPoint.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/world/Player.h"
#include "game/world/Projectile.h"
#include "game/world/ProjectileManager.h"
#include "tests/e2e/driver/Navigator.h"

namespace e2e {
namespace {

// The slash strikes a circle of radius 16 centred 16 units ahead of the player, and turns toward an
// actor within 32 units: a target whose nearest edge lies within this distance is in reach.
constexpr float StrikeReach = 24.0f;
// Closer than this to an actor's edge the player's own box touches it: the fighter backs off a little.
constexpr float TouchGap = 4.0f;
// Heights at which an actor counts as above or below rather than level with the player.
constexpr float Above = 20.0f;
constexpr float Below = 28.0f;
// Refreshes without getting closer before a detour, and how long the detour lasts.
constexpr std::int64_t NoProgressFrames = 150;
constexpr std::int64_t DetourFrames = 40;
// Wrapping levels: an actor is fought at its nearest copy.
constexpr std::int32_t FirstWrappingLevel = 6;
constexpr float PlayfieldWidth = 336.0f;
constexpr float PlayfieldHeight = 240.0f;
// The floor that harms a player standing on it for a second (a run selection).
constexpr std::int32_t HarmfulFloorSelection = game::Player::HarmfulFloorSelection;
constexpr float HarmfulFloorHop = 0.6f;

// Enemy shots: one that passes within this distance of the player's centre in the next steps is
// dodged.
constexpr float ShotMiss = 14.0f;
constexpr float ShotLookAheadSteps = 24.0f;

bool Platform(std::uint8_t code) noexcept { return code == 16 || code == 24; }

// Where the fighter aims at an actor and how far its edge lies from that point.
struct Mark {
    fw::Vec2f point;
    // Half the actor's extent along x and y around the point (a circle's radius on both).
    fw::Vec2f half;
    float gap = 0.0f;
};

// The distance from the player's centre to a shape around a point: a box of the half extents.
float GapTo(fw::Vec2f from, fw::Vec2f point, fw::Vec2f half) noexcept {
    const float dx = std::max(std::abs(point.X - from.X) - half.X, 0.0f);
    const float dy = std::max(std::abs(point.Y - from.Y) - half.Y, 0.0f);
    return std::sqrt(dx * dx + dy * dy);
}

// The actor's marks the player's strikes test: its usable hit circles, else its hurt box.
template <typename F>
void EachMark(const game::RoomActor& actor, F&& f) {
    const std::span<game::SightPoint* const> circles = actor.GetSightPoints();
    if (!circles.empty()) {
        for (const game::SightPoint* circle : circles) {
            if (circle != nullptr && circle->Kind == 0 && circle->Active) {
                f(circle->WorldPosition, fw::Vec2f(circle->Radius, circle->Radius));
            }
        }
        return;
    }
    const game::CollisionBox box = actor.GetHurtBox();
    const fw::Vec2f at = actor.GetPosition();
    f(fw::Vec2f(at.X + box.x + box.width * 0.5f, at.Y + box.y + box.height * 0.5f),
      fw::Vec2f(box.width * 0.5f, box.height * 0.5f));
}

// The nearest mark of the actors the player can strike now (their nearest copies on wrapping levels).
// Height counts double: reaching an actor above or below takes more than walking to it.
std::optional<Mark> NearestMark(fw::Vec2f from, bool wrapping) {
    std::optional<Mark> best;
    float bestCost = std::numeric_limits<float>::max();
    for (const std::shared_ptr<game::RoomActor>& actor : game::ManagerS2::Instance().Actors()) {
        if (!actor || !actor->IsAlive() || !actor->CanBeStruck()) {
            continue;
        }
        EachMark(*actor, [&](fw::Vec2f point, fw::Vec2f half) {
            for (std::int32_t sx = wrapping ? -1 : 0; sx <= (wrapping ? 1 : 0); ++sx) {
                for (std::int32_t sy = wrapping ? -1 : 0; sy <= (wrapping ? 1 : 0); ++sy) {
                    const fw::Vec2f copy(point.X + PlayfieldWidth * static_cast<float>(sx),
                                         point.Y + PlayfieldHeight * static_cast<float>(sy));
                    const float gap = GapTo(from, copy, half);
                    const float cost = gap + std::abs(copy.Y - from.Y);
                    if (cost < bestCost) {
                        bestCost = cost;
                        best = Mark{copy, half, gap};
                    }
                }
            }
        });
    }
    return best;
}

// Any listed actor still in the fight (one that cannot be struck now: hidden, burrowed, arriving).
std::optional<fw::Vec2f> AnyLiveActor() {
    for (const std::shared_ptr<game::RoomActor>& actor : game::ManagerS2::Instance().Actors()) {
        if (actor && actor->IsAlive() && !actor->IsFeatured()) {
            return actor->GetPosition();
        }
    }
    return std::nullopt;
}

// The player stands on a one-way platform it can drop through.
bool OnPlatform(const game::Player& player, const game::Room& room) noexcept {
    const std::span<const std::uint8_t> tiles = room.TileGrid();
    const fw::Vec2f p = player.GetPosition();
    const std::int32_t row = static_cast<std::int32_t>(std::floor((p.Y + 9.0f) / 8.0f));
    for (const float x : {p.X - 4.0f, p.X + 4.0f}) {
        const std::int32_t column = static_cast<std::int32_t>(std::floor(x / 8.0f));
        if (column < 0 || row < 0 || column >= game::Room::TileColumns || row >= game::Room::TileRows) {
            return false;
        }
        if (!Platform(tiles[static_cast<std::size_t>(column + game::Room::TileColumns * row)])) {
            return false;
        }
    }
    return true;
}

// An enemy shot on its way to the player: where it is and its move per step.
struct Shot {
    fw::Vec2f at;
    fw::Vec2f step;
};

// The enemy shot that reaches the player first, when one is coming.
std::optional<Shot> IncomingShot(fw::Vec2f from) {
    game::ProjectilePool& shots = game::ProjectileManager::Instance().enemyPool;
    std::optional<Shot> first;
    float soonest = ShotLookAheadSteps;
    for (std::int32_t n = 0; n < shots.Count(); ++n) {
        const game::Projectile& shot = shots.Active(n);
        const fw::Vec2f step = shot.position - shot.previousPosition;
        const float speed = fw::Vec2f::Dot(step, step);
        if (!(speed > 1e-6f)) {
            continue;
        }
        const fw::Vec2f r = from - shot.position;
        const float t = fw::Vec2f::Dot(r, step) / speed;
        if (t < 0.0f || t > soonest) {
            continue;
        }
        const fw::Vec2f miss = shot.position + step * t - from;
        if (miss.Length() < ShotMiss) {
            soonest = t;
            first = Shot{shot.position, step};
        }
    }
    return first;
}

}  // namespace

NavActions Navigator::PressAttack(bool want) {
    // Strikes start on a press: a held attack is let go for one refresh before the next press.
    if (!want || fight_.attackWasHeld) {
        fight_.attackWasHeld = false;
        return NavNone;
    }
    fight_.attackWasHeld = true;
    return NavAttack;
}

NavActions Navigator::Fight(const game::Player& player, const game::Room& room) {
    const fw::Vec2f position = player.GetPosition();
    if (fight_.room != room_.value_or(std::pair<std::int32_t, std::int32_t>{-1, -1})) {
        fight_ = FightState{};
        fight_.room = room_.value_or(std::pair<std::int32_t, std::int32_t>{-1, -1});
        fight_.bestDistance = std::numeric_limits<float>::max();
        fight_.progressFrame = frame_;
    }
    const game::PlayerProfile& profile = game::PlayerProfile::Instance();
    // A floor that harms the standing player: hop before its second is up.
    const bool harmfulFloor = profile.SelectionsActive && profile.GetOptionSelection(HarmfulFloorSelection) != 0 &&
                              player.hazardTimer > HarmfulFloorHop;

    if (frame_ < fight_.detourUntil) {
        return fight_.detour | PressJump(player.state == 0 || (player.state == 2 && player.airJumpReady)) |
               PressAttack(true);
    }

    if (const std::optional<Shot> shot = IncomingShot(position)) {
        // A shot on its way: over one flying level, aside from one falling.
        if (std::abs(shot->step.X) >= std::abs(shot->step.Y)) {
            if (player.state == 1 && jumpWasHeld_) {
                return NavJump | PressAttack(true);
            }
            return PressJump(player.state == 0 || player.state == 3 || player.airJumpReady) | PressAttack(true);
        }
        return (shot->at.X < position.X ? NavRight : NavLeft) | PressAttack(true);
    }

    const std::optional<Mark> mark = NearestMark(position, profile.GameMode >= FirstWrappingLevel);
    if (!mark) {
        fight_.bestDistance = std::numeric_limits<float>::max();
        fight_.progressFrame = frame_;
        if (const std::optional<fw::Vec2f> hidden = AnyLiveActor()) {
            // An actor out of reach of strikes (burrowed, hidden, arriving): keep moving, away from it.
            const NavActions away = hidden->X < position.X ? NavRight : NavLeft;
            return ((frame_ / 60) % 3 == 0 ? (away ^ (NavLeft | NavRight)) : away) |
                   PressJump(harmfulFloor || (frame_ % 45) == 0);
        }
        // Nothing to strike: walk the room to and fro until a wave comes or a door opens.
        NavActions actions = (frame_ / 90) % 2 == 0 ? NavRight : NavLeft;
        return actions | PressJump(harmfulFloor || ((frame_ % 40) < 20 && player.state == 0));
    }

    const fw::Vec2f d = mark->point - position;
    NavActions actions = NavNone;
    if (mark->gap + 2.0f < fight_.bestDistance) {
        fight_.bestDistance = mark->gap;
        fight_.progressFrame = frame_;
    } else if (frame_ - fight_.progressFrame > NoProgressFrames && mark->gap > StrikeReach) {
        // No closer for a while: jump away and come back from another side.
        fight_.detour = d.X < 0.0f ? NavRight : NavLeft;
        fight_.detourUntil = frame_ + DetourFrames;
        fight_.bestDistance = std::numeric_limits<float>::max();
        fight_.progressFrame = frame_ + DetourFrames;
        return NavNone;
    }

    const bool above = d.Y < -(mark->half.Y + Above);
    const bool below = d.Y > mark->half.Y + Below;
    if (mark->gap <= StrikeReach) {
        // In reach: face the actor (the slash turns toward it from there) and strike.
        if (std::abs(d.X) >= std::abs(d.Y) * 0.5f || std::abs(d.X) > 10.0f) {
            actions |= d.X < 0.0f ? NavLeft : NavRight;
            if (mark->gap < TouchGap && std::abs(d.Y) < mark->half.Y + 8.0f) {
                // Too close: face it without walking into it.
                actions = (frame_ % 2 == 0) ? actions : NavNone;
            }
        } else {
            actions |= d.Y < 0.0f ? NavUp : NavDown;
        }
        actions |= PressAttack(true);
        if (above && player.state == 0) {
            actions |= PressJump(true);
        }
        return actions | (harmfulFloor ? PressJump(true) : NavNone);
    }

    // Out of reach: close in.
    if (std::abs(d.X) > mark->half.X + 10.0f) {
        actions |= d.X < 0.0f ? NavLeft : NavRight;
    }
    if (above) {
        switch (player.state) {
            case 3:
                // On a wall: climb while the actor is above.
                actions |= NavUp;
                jumpWasHeld_ = false;
                break;
            case 1: actions |= jumpWasHeld_ ? NavJump : PressJump(true); break;
            case 2: actions |= PressJump(player.airJumpReady || player.coyoteTimer > 0.0f); break;
            default: actions |= PressJump(true); break;
        }
    } else if (below && player.state == 0 && OnPlatform(player, room)) {
        // Through the platform: down with the jump held.
        actions |= NavDown | NavJump;
        jumpWasHeld_ = true;
    } else {
        actions |= PressJump(harmfulFloor);
    }
    // Strike on the way in: an actor moving toward the player meets the slash.
    return actions | PressAttack(mark->gap <= StrikeReach + 16.0f);
}

}  // namespace e2e
