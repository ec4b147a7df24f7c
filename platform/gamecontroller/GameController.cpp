/*
 * Stores the new index, then passes it to the listener if one is set.
 */
#include "platform/gamecontroller/GameController.h"

namespace platform {

void GameController::setPlayerIndex(std::int64_t index) {
    playerIndex_ = index;
    if (indexListener_) {
        indexListener_(index);
    }
}

}  // namespace platform
