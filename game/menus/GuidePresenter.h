#pragma once

#include <cstdint>

namespace game {

// The scripted guide of the guided introduction. Placeholder until it lands: it holds only its state
// number, which the touch controls read to bring in the controls one by one.
class GuidePresenter {
public:
    static GuidePresenter& Instance() {
        static GuidePresenter instance;
        return instance;
    }

    std::int32_t State = 0;

    // The guide has run to its end (rooms of its level then never count as locked).
    bool IsFinished() const noexcept { return finished; }
    bool finished = false;

    // The actor manager hands out a wave of the guided introduction; counted here.
    void OnFinalTrigger(bool suppress) noexcept {
        ++finalTriggers;
        finalTriggerSuppressed = suppress;
    }
    std::int32_t finalTriggers = 0;
    bool finalTriggerSuppressed = false;

    // Actor decisions and attacks during the guided introduction.
    // False in the states where the guide holds the room's actors still (its lines about them run).
    bool AllowsActorActions() const noexcept {
        switch (State) {
        case 10: case 11: case 13: case 15: case 19: case 20: case 22: case 23: case 25:
            return false;
        default:
            return true;
        }
    }
};

}  // namespace game
