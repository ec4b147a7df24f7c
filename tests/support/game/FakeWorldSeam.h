#pragma once

#include <string>

#include "game/core/WorldSeam.h"
#include "tests/support/game/SeamTrace.h"

namespace testsupport {

// World objects that record the player's landing: its two flags and the size of the tile grid.
class FakeWorldSeam final : public game::WorldSeam {
public:
    explicit FakeWorldSeam(SeamTrace& trace) : trace_(&trace) {}

    void OnLanded(game::Player&, bool first, bool second, std::span<const std::uint8_t> tiles, game::Room&) override {
        trace_->Record(std::string("OnLanded ") + (first ? "1" : "0") + (second ? " 1 " : " 0 ") +
                       std::to_string(tiles.size()));
    }

private:
    SeamTrace* trace_;
};

}  // namespace testsupport
