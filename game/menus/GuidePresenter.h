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

    // What the regular actors ask of the guide.
    std::int32_t GetState() const noexcept;
    // False in the states in which the guide holds the actors still.
    bool AllowsActorActions() const noexcept;

    // What the floor's update and room events ask of the guide: its step with world time, a world
    // trigger of the current lesson, and whether the opening has played.
    void Update(float dt);
    bool AdvanceOnTrigger();
    bool IsIntroPlayed() const noexcept;
};

}  // namespace game
