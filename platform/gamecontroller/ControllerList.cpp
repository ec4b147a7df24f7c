/*
 * Keeps one controller source for the process and reads the controller list from it, creating an
 * SDL source when none is set.
 */
#include "platform/gamecontroller/ControllerList.h"

#include "platform/gamecontroller/SdlControllerSource.h"

namespace platform {
namespace {

std::shared_ptr<ControllerSource>& Installed() {
    static std::shared_ptr<ControllerSource> source;
    return source;
}

}  // namespace

std::vector<std::shared_ptr<GameController>> ControllerList::controllers() { return Source()->Controllers(); }

void ControllerList::SetSource(std::shared_ptr<ControllerSource> source) { Installed() = std::move(source); }

std::shared_ptr<ControllerSource> ControllerList::Source() {
    // A reference to the stored pointer, so the source made below is kept for later calls.
    auto& source = Installed();
    if (!source) {
        source = std::make_shared<SdlControllerSource>();
    }
    return source;
}

}  // namespace platform
