/*
 * Tests whether straight lines from a point to the player pass through the room's tiles unblocked.
 * Update reads WorldPosition and Active but sets neither, so both must be current before the call.
 * It casts one ray, or nine when the game mode wraps the playfield, and leaves the answers in
 * ClearLines.
 */
#include "game/data/SightPoint.h"

#include <utility>

#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/world/CollisionBox.h"
#include "game/world/Player.h"

namespace game {
namespace {

// Where the player's images lie in the eight neighbouring copies of a wrapping room, in the order of
// ClearLines[1..8]: above, then clockwise.
constexpr std::array<fw::Vec2f, 8> ImageOffsets = {{
    {0.0f, -SightPoint::PlayfieldHeight},
    {SightPoint::PlayfieldWidth, -SightPoint::PlayfieldHeight},
    {SightPoint::PlayfieldWidth, 0.0f},
    {SightPoint::PlayfieldWidth, SightPoint::PlayfieldHeight},
    {0.0f, SightPoint::PlayfieldHeight},
    {-SightPoint::PlayfieldWidth, SightPoint::PlayfieldHeight},
    {-SightPoint::PlayfieldWidth, 0.0f},
    {-SightPoint::PlayfieldWidth, -SightPoint::PlayfieldHeight},
}};

// The stages whose playfield wraps around.
bool PlayfieldWraps() {
    const std::int32_t mode = PlayerProfile::Instance().GetGameMode();
    return mode == 6 || mode == 7;
}

}  // namespace

SightPoint::SightPoint(std::string name, float x, float y, float radius, std::int32_t kind, bool flag)
    : Name(std::move(name)), LocalPosition(x, y), Radius(radius), Kind(kind), Flag(flag) {}

SightPoint SightPoint::Clone() const {
    return SightPoint(Name, LocalPosition.X, LocalPosition.Y, Radius, Kind, Flag);
}

void SightPoint::Update(const Player* player, const Room* room) {
    // Cleared ahead of the early return, so an inactive point keeps no lines from an earlier step.
    ClearLines.fill(false);
    if (!Active || player == nullptr || room == nullptr) {
        return;
    }
    const fw::Vec2f target = player->GetPosition();
    const auto clear = [&](fw::Vec2f to, bool wrap) {
        // A distance below zero counts as a clear line, zero or more as a blocked one.
        return CollisionBox::RaycastTiles(room->TileGrid(), WorldPosition, to, true, wrap).distance < 0.0f;
    };
    ClearLines[0] = clear(target, false);
    if (!PlayfieldWraps()) {
        return;
    }
    // Slot 0 is the direct line, hence i + 1: for a player at (10, 100), offset 6 gives the image
    // at (-326, 100) and fills ClearLines[7].
    for (std::size_t i = 0; i < ImageOffsets.size(); ++i) {
        ClearLines[i + 1] = clear(target + ImageOffsets[i], true);
    }
}

}  // namespace game
