#pragma once

#include <memory>
#include <vector>

#include "platform/gamecontroller/ControllerSource.h"
#include "platform/gamecontroller/GameController.h"

namespace platform {

// The class-wide controller list. It reads the desktop's game controllers unless a source was
// installed (tests install a scripted one). Main thread only.
class ControllerList {
public:
    static std::vector<std::shared_ptr<GameController>> controllers();

    // Installs a source; none restores the desktop source.
    static void SetSource(std::shared_ptr<ControllerSource> source);
    static std::shared_ptr<ControllerSource> Source();
};

}  // namespace platform
