#include "game/floors/Floor.h"

#include "game/data/ManagerS2.h"

namespace game {

void Floor::ClearItemMarkers() {
    ManagerS2& actors = ManagerS2::Instance();
    actors.ClearActors();
    actors.ClearMarkers();
}

}  // namespace game
