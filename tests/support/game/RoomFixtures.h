#pragma once

#include "game/floors/Room.h"

namespace testsupport {

// A level-0 room with a door on every side, each locking when placed: top at (9, 0), bottom at
// (9, 14), right at (20, 6), left at (0, 6).
inline game::Room FourDoorRoom() {
    game::Room room(0, 0, 0);
    room.SetTopDoorCell({9, 0});
    room.SetBottomDoorCell({9, 14});
    room.SetRightDoorCell({20, 6});
    room.SetLeftDoorCell({0, 6});
    return room;
}

}  // namespace testsupport
