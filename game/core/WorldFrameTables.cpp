#include "game/core/WorldFrameTables.h"

namespace game {

WorldFrameTables::WorldFrameTables() {}

std::array<std::array<FrameStrip, 5>, 73> WorldFrameTables::BuildObjectFramesB(const std::array<std::int32_t, 5>&) {
    return {};
}

}  // namespace game
