#include "game/core/InterfaceFrameTables.h"

namespace game {

InterfaceFrameTables::InterfaceFrameTables() {}

}  // namespace game
