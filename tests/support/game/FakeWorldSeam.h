#pragma once

#include "game/core/WorldSeam.h"
#include "tests/support/game/SeamTrace.h"

namespace testsupport {

// World objects that record the player's effect routine.
class FakeWorldSeam final : public game::WorldSeam {
public:
    explicit FakeWorldSeam(SeamTrace& trace) : trace_(&trace) {}

    void UpdateDeathSequence(game::Player&, bool, bool, std::span<const std::uint8_t>, game::Room&) override {
        trace_->Record("UpdateDeathSequence");
    }

private:
    SeamTrace* trace_;
};

}  // namespace testsupport
