#include "game/floors/Floor.h"

#include "game/data/ManagerS2.h"
#include "game/floors/FloorLayoutGenerator.h"

namespace game {

void Floor::ClearItemMarkers() {
    ManagerS2& actors = ManagerS2::Instance();
    actors.ClearActors();
    actors.ClearMarkers();
}

std::int32_t Floor::TargetRoomCount(std::int32_t level) noexcept {
    constexpr std::array<std::int32_t, 8> counts{1, 1, 1, 2, 1, 2, 3, 1};
    return level >= 0 && level < static_cast<std::int32_t>(counts.size()) ? counts[static_cast<std::size_t>(level)] : 1;
}

void Floor::GenerateRooms(std::int32_t level, std::int32_t roomCount) {
    FloorLayoutGenerator& generator = FloorLayoutGenerator::Instance();
    rooms = generator.GenerateFloor(level, roomCount, TargetRoomCount(level));
    resumedFloor = generator.LastFloorResumed();
}

}  // namespace game
