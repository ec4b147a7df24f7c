// The run-modifier board's step: its animations, the cursor moved by pointer and directions, and
// switching the selected modifier to its next value in the profile.
#include "framework/math/IntRect.h"
#include "framework/math/Vec2f.h"
#include "game/interface/ActiveInput.h"
#include "game/interface/UiManager.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonD.h"

namespace game {

namespace {

constexpr std::int32_t SwitchOnFrameCount = 9;
constexpr std::int32_t SwitchOffFrameCount = 4;
constexpr float ActivationCooldown = 0.5f;
// The shake of a switch turned on.
constexpr std::int32_t SwitchShakeStrength = 1;
constexpr std::int32_t SwitchShakeDuration = 2;
constexpr std::int32_t SwitchShakeChannel = 5;
// Sounds.
constexpr std::int32_t CursorSound = 103;
constexpr std::int32_t SwitchOnSound = 104;
constexpr std::int32_t SwitchOffSound = 106;

// Guards the node number before it is used as an index into the board's tables.
bool IsBoardNode(std::int32_t node) { return node >= 0 && node < ModifierBoardGroup::ModifierCount; }

}  // namespace

// Choosing the node that is already selected makes no sound, but it still restarts the cursor
// animation.
void UiManager::SetModifierCursor(std::int32_t node) {
    if (!IsBoardNode(node)) {
        return;
    }
    const bool moved = node != Board.ModifierCursor;
    // The old node is saved before it is overwritten, because the draw shows the fading cursor
    // there.
    Board.ModifierPrevCursor = Board.ModifierCursor;
    Board.ModifierCursor = node;
    if (moved) {
        PlayPanelSound(CursorSound);
    }
    Board.ModifierCursorStep = ModifierBoardGroup::CursorMoveStep;
    Board.ModifierCursorTimer = 0.0f;
}

// The cursor and the two switch animations run on separate clocks, so the cursor can move on while
// a switch is still playing.
void UiManager::StepModifierAnimations(float dt) {
    StepPanelCursor(Board.ModifierCursorStep, Board.ModifierCursorTimer, ModifierBoardGroup::CursorRestStep, dt);
    StepPanelFrames(Board.ModifierOnFrame, Board.ModifierOnTimer, SwitchOnFrameCount, dt);
    StepPanelFrames(Board.ModifierOffFrame, Board.ModifierOffTimer, SwitchOffFrameCount, dt);
}

void UiManager::MoveModifierCursor(ModifierBoardGroup::Direction direction) {
    if (!IsBoardNode(Board.ModifierCursor)) {
        return;
    }
    const std::int32_t next =
        ModifierBoardGroup::ModifierNeighbours[static_cast<std::size_t>(Board.ModifierCursor)][direction];
    // NoNode in the table marks a side without a neighbour; the cursor then stays, with no sound
    // and no restarted animation.
    if (next != ModifierBoardGroup::NoNode) {
        SetModifierCursor(next);
    }
}

// Expects a valid cursor, which UpdateModifierBoard checks before calling.
void UiManager::ActivateModifier() {
    const std::int32_t node = Board.ModifierCursor;
    // Besides blocking another switch for half a second, the cooldown makes DrawModifierDetails
    // hide the activate prompt.
    Shared.Panels.PanelCooldown = ActivationCooldown;
    const std::int32_t value = PlayerProfile::Instance().CycleOptionSelection(node);
    // The node is remembered apart from the cursor, so the effects stay with the switched modifier
    // when the selection moves on.
    Board.ModifierAnimNode = node;
    // The value after the change decides: 1 and 2 both count as on and play the on animation, 0
    // plays the off one. Starting one animation puts NoNode in the other, so the two do not
    // overlap.
    if (value > 0) {
        Board.ModifierOnFrame = 0;
        Board.ModifierOnTimer = 0.0f;
        Board.ModifierOffFrame = ModifierBoardGroup::NoNode;
        PlayPanelSound(SwitchOnSound);
        SmallSingletonD::Instance().Trigger(SwitchShakeStrength, SwitchShakeDuration, SwitchShakeChannel,
                                            fw::Vec2f::Zero, nullptr);
    } else {
        Board.ModifierOffFrame = 0;
        Board.ModifierOffTimer = 0.0f;
        Board.ModifierOnFrame = ModifierBoardGroup::NoNode;
        PlayPanelSound(SwitchOffSound);
    }
}

// Answers true when the board is to close. The pointer is handled before the directions and the
// directions before confirm, so a confirm acts on the node selected in this same step. The prompt
// hovers it tests come from the last draw.
bool UiManager::UpdateModifierBoard(bool up, bool down, bool left, bool right, bool confirm, bool pointerPress,
                                    bool pointerClick, float dt) {
    PanelMemory& memory = Shared.Panels;
    StepModifierAnimations(dt);

    // A pointer that moved selects the node under it (of overlapping nodes, the last).
    if (const std::optional<fw::IntPoint2> pointer = activeinput::Pointer()) {
        // Only a moved pointer selects; a pointer at rest on a node would otherwise pull the
        // cursor back after each direction press.
        if (*pointer != memory.LastPointerPosition) {
            for (std::int32_t n = 0; n < ModifierBoardGroup::ModifierCount; ++n) {
                const fw::IntRect area = PanelNodeArea(Board.ModifierNodePositions[static_cast<std::size_t>(n)]);
                if (n != Board.ModifierCursor && area.ContainsPoint(*pointer)) {
                    SetModifierCursor(n);
                }
            }
        }
        memory.LastPointerPosition = *pointer;
    }

    // Directions act once per press: one of up and down, then one of left and right.
    if (up && !memory.PanelPrevUp) {
        MoveModifierCursor(ModifierBoardGroup::Up);
    } else if (down && !memory.PanelPrevDown) {
        MoveModifierCursor(ModifierBoardGroup::Down);
    }
    // This starts from the node the vertical move reached, so fresh presses of up and left in one
    // step can follow two links.
    if (left && !memory.PanelPrevLeft) {
        MoveModifierCursor(ModifierBoardGroup::Left);
    } else if (right && !memory.PanelPrevRight) {
        MoveModifierCursor(ModifierBoardGroup::Right);
    }

    // With a pad confirm switches and a held pointer button closes; in touch play a click does both,
    // over the prompt it hits.
    const bool touch = activeinput::IsTouchPlay();
    const bool activating = touch ? pointerClick : confirm;
    const bool closing = touch ? pointerClick : pointerPress;
    // The cooldown is lowered before it is tested, so a press in the step that uses it up already
    // counts. It may end slightly below 0, hence the comparisons with <= 0.
    if (memory.PanelCooldown > 0.0f) {
        memory.PanelCooldown -= dt;
    }

    bool close = false;
    if (activating && !memory.PanelPrevConfirm) {
        // Closing is tested first, so one press cannot both close the board and switch a modifier.
        if (memory.PanelCloseHovered && closing) {
            close = true;
        } else if (IsBoardNode(Board.ModifierCursor) && memory.PanelCooldown <= 0.0f &&
                   (!touch || memory.PanelActivateHovered)) {
            ActivateModifier();
        }
    }

    // This has to come last: the tests above compare with the previous step's inputs, and storing
    // the new ones earlier would make each fresh press look held. The value stored for confirm is
    // activating, so in touch play it is the click.
    memory.RememberInputs(up, down, left, right, activating);
    return close;
}

}  // namespace game
