#pragma once

#include "game/core/GameSeams.h"
#include "game/core/ScreenTransition.h"
#include "tests/support/game/FakeCoreContentSeam.h"
#include "tests/support/game/FakeDataSeam.h"
#include "tests/support/game/FakeFloorsSeam.h"
#include "tests/support/game/FakeInterfaceSeam.h"
#include "tests/support/game/FakeMenusSeam.h"
#include "tests/support/game/FakeServicesSeam.h"
#include "tests/support/game/FakeWorldSeam.h"

namespace testsupport {

// Every fake neighbour of the game object over one trace, and a transition of their own. Releases
// every held call when it goes, so that no worker stays blocked.
struct FakeGameSeams {
    SeamTrace trace;
    FakeServicesSeam services{trace};
    FakeDataSeam data{trace};
    FakeWorldSeam world{trace};
    FakeFloorsSeam floors{trace};
    FakeInterfaceSeam ui{trace};
    FakeMenusSeam menus{trace};
    FakeCoreContentSeam content{trace};
    game::ScreenTransition transition{services, menus, content};

    FakeGameSeams() = default;
    FakeGameSeams(const FakeGameSeams&) = delete;
    FakeGameSeams& operator=(const FakeGameSeams&) = delete;
    ~FakeGameSeams() { trace.ReleaseAll(); }

    game::GameSeams Seams() { return {&services, &data, &world, &floors, &ui, &menus, &content, &transition}; }
};

}  // namespace testsupport
