// The options screen's input: the cursor, the confirm and back actions, the binding reset, and the
// per-step update with the binding capture.
#include <algorithm>
#include <optional>

#include "framework/host/KeyboardKey.h"
#include "game/core/GameRoot.h"
#include "game/menus/GameSettings.h"
#include "game/menus/OptionsScreen.h"
#include "game/services/InputBinding.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/InputStateValue.h"

namespace game {

namespace {

// Turns cursor moves, confirms and taps into changes of the selected option, the settings and the
// binding tables. Options share one run of ids split among the tabs, and the move methods keep the
// cursor inside the current tab's part. Confirming a binding row sets WaitingForBinding; from then
// on the move, confirm, save and reset methods return early, and Update hands each step to
// UpdateCapture until a press is taken, cancelled or no device is left. Outside a capture, Update
// compares the cursor and hover state with the previous step's to pick sounds and start the row
// flash.
constexpr std::int32_t MoveSound = 24;
constexpr std::int32_t CancelSound = 27;
constexpr std::int32_t ConfirmSound = 28;
constexpr float NoteFlashSeconds = 0.1f;
constexpr float FrameSeconds = 0.05f;
constexpr std::int32_t EscapeKey = 27;
// A tap at or right of this x steps the selected value up (the right half of the screen).
constexpr std::int32_t RightHalf = 241;
// HoveredControl is compared with these values. Update tests a range from ControlScrollUp to
// ControlApplyDisplay, so their numeric order matters.
constexpr std::int32_t ControlLeftArrow = 1;
constexpr std::int32_t ControlRightArrow = 2;
constexpr std::int32_t ControlScrollUp = 3;
constexpr std::int32_t ControlScrollDown = 4;
constexpr std::int32_t ControlBack = 5;
constexpr std::int32_t ControlApplyDisplay = 6;
constexpr std::int32_t ControlResetBindings = 7;

// The flag is inverted: false from GetActiveDeviceFlag means that a pad is in use.
bool IsPadActive() { return !InputBindings::Instance().GetActiveDeviceFlag(); }

bool IsBindingId(std::int32_t id) { return id >= OptionsScreen::FirstBindingId && id <= OptionsScreen::LastBindingId; }

// The tabs' id ranges join without gaps: 1 to 8, 9 to 12, 13 to 15, 16 to 31 and 32 to 40. Moving
// a boundary means changing LastIdOfTab and the literal ids in MoveUp, MoveDown and HandleInput as
// well.
std::int32_t FirstIdOfTab(std::int32_t tab) {
    switch (tab) {
        case 2: return 9;
        case 3: return 13;
        case 4: return 16;
        case 5: return 32;
        default: return 1;
    }
}

std::int32_t LastIdOfTab(std::int32_t tab) {
    switch (tab) {
        case 2: return 12;
        case 3: return 15;
        case 4: return 31;
        case 5: return 40;
        default: return 8;
    }
}

// Scrolls a list of seven visible rows so that the row stays in view.
void KeepRowVisible(std::int32_t& scroll, std::int32_t row, bool up) {
    // The scroll is zero or negative and is added to a row to get its place on screen. With scroll
    // -3, moving up to row 2 gives -1, so the scroll becomes -2 and row 2 is the top line.
    if (up && row + scroll < 0) {
        scroll = -row;
    } else if (!up && row + scroll >= OptionsScreen::VisibleRows) {
        // Puts the row on the last visible line: row 9 with scroll 0 gives 7 - 1 - 9 = -3, and 9 -
        // 3 = 6.
        scroll = OptionsScreen::VisibleRows - 1 - row;
    }
}

}  // namespace

void OptionsScreen::MoveUp() {
    if (WaitingForBinding) {
        return;
    }
    // An id left over from another tab is not stepped. The first press only places the cursor on
    // the tab's first option.
    if (OptionId < FirstIdOfTab(Tab) || OptionId > LastIdOfTab(Tab)) {
        OptionId = FirstIdOfTab(Tab);
        return;
    }
    std::int32_t id = OptionId - 1;
    switch (Tab) {
        case 1:
            // Ids 7 and 3 cannot be selected, so the cursor steps over them: up from 8 lands on 6.
            // MoveDown skips the same ids.
            if (id == 7) {
                id = 6;
            } else if (id == 3) {
                id = 2;
            }
            id = std::max(id, 1);
            if (id == 5) {
                NoteFlashTimer = NoteFlashSeconds;
            }
            break;
        case 4:
            if (id == 19) {
                id = 18;
            }
            id = std::max(id, 16);
            // The skipped id 19 still counts as a row here, so id 20 is row 4 while id 18 is row
            // 2.
            KeepRowVisible(ScrollOffset, id - 16, true);
            break;
        case 5:
            if (id == 36) {
                id = 35;
            }
            // Pressing up on the first option keeps the cursor there and returns the list to its
            // top, with or without a pad.
            if (id < 32) {
                id = 32;
                ScrollOffset = 0;
            }
            if (id == 37 || id == 38) {
                NoteFlashTimer = NoteFlashSeconds;
            }
            if (IsPadActive()) {
                // Unlike tab 4, the skipped id 36 takes no row: 35 is row 3 and 37 is row 4. The
                // list follows the cursor only while a pad is active.
                KeepRowVisible(ScrollOffset, id <= 36 ? id - 32 : id - 33, true);
            }
            break;
        default: id = std::max(id, FirstIdOfTab(Tab)); break;
    }
    OptionId = id;
}

void OptionsScreen::MoveDown() {
    if (WaitingForBinding) {
        return;
    }
    if (OptionId < FirstIdOfTab(Tab) || OptionId > LastIdOfTab(Tab)) {
        OptionId = FirstIdOfTab(Tab);
        return;
    }
    std::int32_t id = OptionId + 1;
    switch (Tab) {
        case 1:
            if (id == 3) {
                id = 4;
            } else if (id == 7) {
                id = 8;
            }
            id = std::min(id, 8);
            if (id == 5) {
                NoteFlashTimer = NoteFlashSeconds;
            }
            break;
        case 4:
            if (id == 19) {
                id = 20;
            }
            id = std::min(id, 31);
            KeepRowVisible(ScrollOffset, id - 16, false);
            break;
        case 5:
            if (id == 36) {
                id = 37;
            }
            id = std::min(id, 40);
            // Id 40 is the end stop, so its note flashes on arrival from 39 but not on further
            // presses that leave the cursor there.
            if (id == 37 || id == 38 || (id == 40 && OptionId != 40)) {
                NoteFlashTimer = NoteFlashSeconds;
            }
            if (IsPadActive()) {
                KeepRowVisible(ScrollOffset, id <= 36 ? id - 32 : id - 33, false);
            }
            break;
        default: id = std::min(id, LastIdOfTab(Tab)); break;
    }
    OptionId = id;
}

void OptionsScreen::ResetBothBindingTables() {
    InputBindings& bindings = InputBindings::Instance();
    bindings.ResetPadBindings();
    bindings.ResetKeyBindings();
    bindings.MarkPadBindingsCustom();
    bindings.MarkKeyBindingsCustom();
    Play(ConfirmSound);
}

void OptionsScreen::RequestDisplayApply() {
    GameSettings& settings = GameSettings::Instance();
    // Clearing the changed flag makes a repeated call do nothing until the display settings change
    // again.
    if (settings.DisplayChanged()) {
        settings.SetDisplayChanged(false);
        GameRoot::DisplayChangeRequested = true;
    }
}

// Returns true only when the back prompt runs SaveSettings successfully; the other paths return
// false. Checks go from prompts to tab headers to rows, so an earlier match keeps a later one from
// acting on the same input.
bool OptionsScreen::HandleInput(bool fromPointer) {
    if (WaitingForBinding) {
        return false;
    }
    std::optional<fw::IntPoint2> pointer;
    InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice();
    if (fromPointer && device != nullptr) {
        pointer = device->GetPointerPosition();
    }
    const bool onPrompt = HoveredControl == ControlBack || HoveredControl == ControlApplyDisplay ||
                          HoveredControl == ControlResetBindings;
    // Without a pad a tap anywhere but on a header or a prompt steps the selected value: a tap on
    // the right half of the screen wraps it up. The prompts keep their own meaning, so that a tap
    // can reset the bindings.
    if (!IsPadActive() && fromPointer && HoveredTab == 0 && !onPrompt) {
        // The position is empty when there is no device, and then the tap changes nothing. A tap
        // on the left half is also consumed without effect.
        if (pointer && pointer->X >= RightHalf) {
            IncreaseValue(true);
        }
        return false;
    }
    if (fromPointer && HoveredControl == ControlApplyDisplay) {
        RequestDisplayApply();
        return false;
    }
    if (fromPointer && HoveredControl == ControlResetBindings) {
        ResetBothBindingTables();
        return false;
    }
    if (fromPointer && HoveredControl == ControlBack) {
        return SaveSettings();
    }
    // This does not depend on fromPointer: a confirm from a button also switches tab while a
    // header is hovered.
    if (HoveredTab != 0) {
        ChangeTabTo(HoveredTab);
        return false;
    }
    if (Tab != 4) {
        if (fromPointer) {
            if (HoveredControl == ControlLeftArrow) {
                DecreaseValue();
            } else if (HoveredControl == ControlRightArrow) {
                IncreaseValue(false);
            } else if ((Tab == 1 || Tab == 5) && HoveredControl == ControlScrollUp) {
                MoveUp();
            } else if ((Tab == 1 || Tab == 5) && HoveredControl == ControlScrollDown) {
                MoveDown();
            }
        } else if (Tab == 2) {
            // On tab 2 a confirm that is not from the pointer applies a pending display change.
            RequestDisplayApply();
        }
        return false;
    }
    if (fromPointer && OptionId >= 16 && OptionId <= 19 &&
        (HoveredControl == ControlLeftArrow || HoveredControl == ControlRightArrow)) {
        if (HoveredControl == ControlLeftArrow) {
            DecreaseValue();
        } else {
            IncreaseValue(false);
        }
    } else if (fromPointer && HoveredControl == ControlScrollUp) {
        OptionId = 15 - ScrollOffset;
        MoveUp();
    } else if (fromPointer && HoveredControl == ControlScrollDown) {
        OptionId = 21 - ScrollOffset;
        MoveDown();
    } else if (IsBindingId(OptionId)) {
        // The capture starts on a later Update. If no device is active by then, UpdateCapture
        // drops the wait.
        WaitingForBinding = true;
        Play(ConfirmSound);
        if (device != nullptr) {
            device->ResyncPreviousState();
        }
    }
    return false;
}

// False means a binding capture is still running and nothing was saved; otherwise true lets the
// caller leave the screen.
bool OptionsScreen::SaveSettings() {
    if (WaitingForBinding) {
        return false;
    }
    GameSettings::Instance().Save();
    // A rebinding would otherwise be lost at exit.
    InputBindings::Instance().SaveAll();
    RequestDisplayApply();
    return true;
}

void OptionsScreen::ResetBindings() {
    if (Tab != 4 || WaitingForBinding) {
        return;
    }
    ResetBothBindingTables();
}

void OptionsScreen::UpdateCapture() {
    InputBindings& bindings = InputBindings::Instance();
    InputDeviceInterface* device = bindings.GetActiveDevice();
    if (device == nullptr) {
        WaitingForBinding = false;
        return;
    }
    const bool binding = IsBindingId(OptionId);
    // For an id below FirstBindingId the subtraction is negative and the cast makes it a huge
    // index, so the slot may be used only when binding is true.
    const auto slot = static_cast<std::size_t>(OptionId - FirstBindingId);
    std::int32_t code = 0;
    // The pad is polled first, so a pad button wins over a key pressed in the same step.
    if (device->TryCapturePadButton(code)) {
        // A code the glyph table has no entry for is not stored.
        if (binding && code >= 0 && code <= NoButton) {
            bindings.PadBindings[slot] = InputStateValue(code);
        }
        bindings.MarkPadBindingsCustom();
        WaitingForBinding = false;
        Play(ConfirmSound);
        return;
    }
    std::int32_t key = 0;
    std::int32_t mouseButton = 0;
    std::int32_t kind = 0;
    if (!device->TryCaptureKeyOrMouseButton(key, mouseButton, kind)) {
        return;
    }
    // Escape is tested before storing, so it cancels the capture and cannot be bound to an action.
    // A mouse button is not mistaken for it because the kind is checked too.
    if (kind == InputBinding::KindKey && key == EscapeKey) {
        WaitingForBinding = false;
        Play(CancelSound);
        return;
    }
    if (binding) {
        if (kind == InputBinding::KindKey) {
            if (fw::IsDefinedKey(key)) {
                bindings.KeyBindings[slot] = InputBinding(key);
            }
        } else if (mouseButton >= 0 && mouseButton < InputBinding::MouseButtonCount) {
            bindings.KeyBindings[slot] = InputBinding::Mouse(mouseButton);
        }
    }
    bindings.MarkKeyBindingsCustom();
    WaitingForBinding = false;
    Play(ConfirmSound);
}

void OptionsScreen::Update(float dt) {
    if (WaitingForBinding) {
        UpdateCapture();
    } else {
        // A cursor change restarts the flash at frame 1, even if one is running. The comparison is
        // skipped during a capture.
        if (OptionId != PreviousOptionId) {
            Play(MoveSound);
            RowFlashTimer = 0.0f;
            RowFlashFrame = 1;
        }
        PreviousOptionId = OptionId;
        if (HoveredTab != PreviousHoveredTab && HoveredTab != 0) {
            Play(MoveSound);
        }
        PreviousHoveredTab = HoveredTab;
        // Only values 3 to 6 make a sound on hover; the left and right arrows stay silent.
        if (HoveredControl != PreviousHoveredControl && HoveredControl >= ControlScrollUp &&
            HoveredControl <= ControlApplyDisplay) {
            Play(MoveSound);
        }
        PreviousHoveredControl = HoveredControl;

        bool sliding = false;
        if (SlideOffset != 0) {
            SlideTimer += dt;
            if (SlideTimer >= FrameSeconds) {
                // Subtracting the frame length instead of zeroing the timer carries the excess
                // over: 0.06 leaves 0.01 for the next frame. One call advances at most one frame.
                SlideTimer -= FrameSeconds;
                // The slide goes from -3 to 2 to 0, or from 3 to -2 to 0, changing side once
                // before it rests.
                SlideOffset = SlideOffset == -3 ? 2 : (SlideOffset == 3 ? -2 : 0);
            }
            sliding = (SlideOffset == -3 || SlideOffset == 3) && SlideTimer < FrameSeconds;
        }
        // The row flash waits while the slide is at its starting offset of 3 or -3. It then runs
        // through frames 1, 2 and 3 and stops at 0, about 0.15 seconds in all.
        if (!sliding && RowFlashFrame != 0) {
            RowFlashTimer += dt;
            if (RowFlashTimer >= FrameSeconds) {
                RowFlashTimer -= FrameSeconds;
                RowFlashFrame = (RowFlashFrame + 1) % 4;
            }
        }
    }
    // Runs during a capture too, so a note flash still ends while the screen waits for a press.
    if (NoteFlashTimer > 0.0f) {
        NoteFlashTimer -= dt;
    }
}

}  // namespace game
