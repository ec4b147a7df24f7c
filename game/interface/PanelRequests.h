#pragma once

#include <array>
#include <cstdint>

namespace game {

// What the floor asked of the in-game panels that have no bodies yet, and the answers they give
// meanwhile. The interface manager's panel least bodies write and read it; it goes when the panels
// land.
struct PanelRequests {
    // One panel step's inputs: up, down, left, right, confirm, pointer press, pointer click, and (the
    // codex) whether the wheel moved.
    struct Inputs {
        bool up = false;
        bool down = false;
        bool left = false;
        bool right = false;
        bool confirm = false;
        bool pointerPress = false;
        bool pointerClick = false;
        bool wheelMoved = false;
        float dt = 0.0f;
    };

    // Choice panel.
    std::int32_t choiceIndex = -1;
    std::int32_t scatterCount = 0;
    bool scatterInstant = false;
    bool choiceConfirmHovered = false;
    bool choiceExtraHovered = false;
    // Message panel: the message opened, the answers given (first, second) and what they return.
    std::int32_t messageId = -1;
    std::array<std::int32_t, 2> messageAnswers{};
    bool messageReady = false;
    bool messageFirstHovered = false;
    bool messageSecondHovered = false;
    bool messageAnswerCloses = false;
    // Modifier board, upgrade tree and codex: opens, steps with their last inputs, and whether a step
    // asks to close.
    std::array<bool, 6> seededInputs{};
    std::int32_t seedCount = 0;
    std::int32_t boardSteps = 0;
    std::int32_t upgradeOpens = 0;
    std::int32_t upgradeSteps = 0;
    std::int32_t entryListOpens = 0;
    std::int32_t entryListBacks = 0;
    std::int32_t entryListSteps = 0;
    Inputs lastInputs;
    bool stepCloses = false;
    bool entryListAtTop = false;
};

}  // namespace game
