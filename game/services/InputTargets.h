#pragma once

#include <cstdint>

#include "framework/math/Vec2f.h"

namespace game {

// What the input devices drive: the input operations of the title menu, the text panel, the
// animated panel screen and the floor's pause menu, and the floor's input block. The production
// targets forward to those singletons; tests put a recording set in their place.
class InputTargets {
public:
    virtual ~InputTargets() = default;

    // The production targets, unless a test set others.
    static InputTargets& Current();
    // Null restores the production targets.
    static void SetCurrent(InputTargets* targets) noexcept;

    // Title menu (MenuScreen). The confirm flag is true for a pointer click.
    virtual void MenuConfirm(bool fromPointer) = 0;
    virtual void MenuBack() = 0;
    virtual void MenuSecondaryButton() = 0;
    virtual void MenuPreviousTab() = 0;
    virtual void MenuNextTab() = 0;
    virtual void MenuUp() = 0;
    virtual void MenuDown() = 0;
    virtual void MenuLeft() = 0;
    virtual void MenuRight() = 0;

    // Text panel (TextPanelScreen).
    virtual void TextPanelConfirm() = 0;

    // Animated panel screen (AnimatedPanelScreen).
    virtual void PanelConfirm(bool fromPointer) = 0;
    virtual void PanelScrollUp() = 0;
    virtual void PanelScrollDown() = 0;
    virtual void PanelSelectPrevious() = 0;
    virtual void PanelSelectNext() = 0;

    // The floor's pause menu.
    virtual void PauseAccept(bool fromPointer) = 0;
    virtual void PauseBack() = 0;
    virtual void PauseAlternate() = 0;
    virtual void PausePreviousTab() = 0;
    virtual void PauseNextTab() = 0;
    virtual void PauseUp() = 0;
    virtual void PauseDown() = 0;
    virtual void PauseLeft() = 0;
    virtual void PauseRight() = 0;

    // The floor's input block: move, aim and stick-aim vectors.
    virtual void SetMoveVector(fw::Vec2f value) = 0;
    virtual void SetAimVector(fw::Vec2f value) = 0;
    virtual void SetStickAimVector(fw::Vec2f value) = 0;
    // The held flag of play action 4-11 (other actions have none and are ignored).
    virtual void SetActionHeld(std::int32_t action, bool held) = 0;
    virtual void SetPauseHeld(bool held) = 0;
    virtual void SetBackHeld(bool held) = 0;
    virtual void SetConfirmHeld(bool held) = 0;
    virtual void SetPointerHeld(bool held) = 0;
    virtual void SetThirdHeld(bool held) = 0;
    virtual void SetPointerClick(bool clicked) = 0;
    virtual void SetPointerWheel(std::int32_t value) = 0;
    virtual std::int32_t GetPreviousPointerWheel() = 0;
    // The floor's map screen is shown.
    virtual bool IsMapOpen() = 0;
    // The floor's pause menu is open.
    virtual bool IsPauseOpen() = 0;

    // The floor's held-flag entry of a play action: actions 8, 4, 5, 7, 6, 9, 10, 11 take entries
    // 0-7; -1 for an action without one.
    static std::int32_t HeldEntryOfAction(std::int32_t action) noexcept;
};

}  // namespace game
