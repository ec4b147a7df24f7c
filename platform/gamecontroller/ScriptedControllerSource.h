#pragma once

#include <memory>
#include <vector>

#include "platform/gamecontroller/ControllerSource.h"
#include "platform/gamecontroller/GameController.h"

namespace platform {

// A controller list that tests fill by hand: entries may be empty, profiles and player indexes are
// set directly on the controllers.
class ScriptedControllerSource : public ControllerSource {
public:
    std::vector<std::shared_ptr<GameController>> Controllers() override { return controllers_; }

    std::shared_ptr<GameController> Add() {
        auto controller = std::make_shared<GameController>();
        controllers_.push_back(controller);
        return controller;
    }
    void AddEmptyEntry() { controllers_.push_back(nullptr); }
    void Clear() { controllers_.clear(); }

private:
    std::vector<std::shared_ptr<GameController>> controllers_;
};

}  // namespace platform
