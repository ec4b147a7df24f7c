#pragma once

#include <memory>
#include <vector>

namespace platform {

class GameController;

// Where the controller list comes from: the desktop's game controllers or a test's script.
class ControllerSource {
public:
    virtual ~ControllerSource() = default;
    // The connected controllers in a stable order, their state brought up to date. The same object
    // stands for the same controller from call to call, so a player index stays bound to it.
    virtual std::vector<std::shared_ptr<GameController>> Controllers() = 0;
};

}  // namespace platform
