#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "framework/math/Vec2f.h"

namespace game {

// Placeholder until interactive objects land: an object of a room keeps its kind, state and position
// and the values a stored run saves of it; it neither moves, draws nor grants anything.
class InteractiveObject {
public:
    using IntList = std::optional<std::vector<std::int32_t>>;

    // Taken, bought or broken: the object is gone from its room.
    static constexpr std::int32_t FinishedState = 4;

    // The price mode and the arrival sound matter only to the object's own update.
    InteractiveObject(std::int32_t kind, std::int32_t state, std::int32_t /*priceMode*/, bool /*altArrivalSound*/,
                      float x, float y)
        : kind_(kind), position_(x, y), state_(state) {}

    // Copies the saved values in; an absent list leaves the object's own list as it is.
    void RestoreSaved(std::int32_t alternativeIndex, const IntList& alternatives, std::int32_t rerollCount,
                      std::int32_t option1, std::int32_t option2, std::int32_t option3, const IntList& altOptions1,
                      const IntList& altOptions2, const IntList& altOptions3) {
        alternativeIndex_ = alternativeIndex;
        rerollCount_ = rerollCount;
        option1_ = option1;
        option2_ = option2;
        option3_ = option3;
        for (auto [from, to] : {std::pair{&alternatives, &alternatives_}, std::pair{&altOptions1, &altOptions1_},
                                std::pair{&altOptions2, &altOptions2_}, std::pair{&altOptions3, &altOptions3_}}) {
            if (from->has_value()) {
                *to = *from;
            }
        }
    }

    std::int32_t Kind() const noexcept { return kind_; }
    std::int32_t AlternativeIndex() const noexcept { return alternativeIndex_; }
    const IntList& Alternatives() const noexcept { return alternatives_; }
    std::int32_t RerollCount() const noexcept { return rerollCount_; }
    std::int32_t Option1() const noexcept { return option1_; }
    std::int32_t Option2() const noexcept { return option2_; }
    std::int32_t Option3() const noexcept { return option3_; }
    const IntList& AltOptions1() const noexcept { return altOptions1_; }
    const IntList& AltOptions2() const noexcept { return altOptions2_; }
    const IntList& AltOptions3() const noexcept { return altOptions3_; }
    fw::Vec2f Position() const noexcept { return position_; }
    bool IsFinished() const noexcept { return state_ == FinishedState; }
    // Shown, or waiting with its appearance still counting down.
    bool IsPresentOrPending() const noexcept { return state_ == 1 || (state_ == 0 && countdown > 0.0f); }
    float countdown = 0.0f;

    // Room and collision calls, by their final names; the placeholder keeps only what they touch.
    // Waiting, present, pending or displayed (not finished).
    bool IsActiveState() const noexcept { return state_ >= 0 && state_ <= 3; }
    // Pending or displayed; the profile's unlock of an objects room comes with the objects themselves.
    bool IsAvailableIn(const class Room* /*room*/) const noexcept { return state_ == 2 || state_ == 3; }
    bool IsSelected() const noexcept { return selected_; }
    void SetSelected(bool value) noexcept { selected_ = value; }
    // Onto display after delay seconds (pending), or at once (displayed).
    void Activate(float delay) noexcept {
        countdown = delay;
        state_ = delay > 0.0f ? 2 : 3;
    }
    // Event 0 uses the object, 1 strikes it, any other only plays its reaction; true when a strike or
    // use was consumed. The placeholder remembers the last event and answers consumesInteraction.
    bool HandleInteraction(std::int32_t event, fw::Vec2f /*direction*/) noexcept {
        lastEvent = event;
        ++interactionCount;
        return consumesInteraction;
    }
    std::int32_t lastEvent = -1;
    std::int32_t interactionCount = 0;
    bool consumesInteraction = false;

private:
    bool selected_ = false;
    IntList alternatives_;
    IntList altOptions1_;
    IntList altOptions2_;
    IntList altOptions3_;
    std::int32_t kind_ = 0;
    std::int32_t alternativeIndex_ = 0;
    fw::Vec2f position_;
    std::int32_t state_ = 0;
    std::int32_t option1_ = 0;
    std::int32_t option2_ = 0;
    std::int32_t option3_ = 0;
    std::int32_t rerollCount_ = 0;
};

}  // namespace game
