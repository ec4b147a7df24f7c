/*
 * Builds the shared generator on the first Instance call and returns that same object afterwards.
 */
#include "game/services/RandomSource.h"

namespace game {

RandomSource& RandomSource::Instance() {
    static RandomSource instance;
    return instance;
}

}  // namespace game
