#pragma once

#include <cstdint>

#include "framework/math/Vec2f.h"

namespace fw {
class QuadBatch;
}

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

    // What the floor's passes and the room's exit ask of the guide.
    // Moves the guide on when a world trigger (the exit opening) happens; true when it moved.
    bool AdvanceOnTrigger();
    // The guide's pictures over the room (offset: the playfield's place in the layer).
    void Draw(fw::QuadBatch& batch, fw::Vec2f offset);
    void DrawIntroFrames(fw::QuadBatch& batch, fw::Vec2f offset);
    // Strength 0-1 of the intro's white fade, which the floor hands to the compositing.
    float GetIntroFadeAlpha() const;
};

}  // namespace game
