/*
 * Connects the input devices to the screens and the floor through one replaceable interface.
 * Current hands out the production targets, which forward each call to a singleton, unless
 * SetCurrent has put another object in their place. Held play actions take one extra step:
 * HeldEntryOfAction translates the action number into the floor's own entry number.
 */
#include "game/services/InputTargets.h"

#include <array>

#include "game/floors/Floor.h"
#include "game/menus/AnimatedPanelScreen.h"
#include "game/menus/MenuScreen.h"
#include "game/menus/TextPanelScreen.h"

namespace game {

namespace {

// Holds no state and looks the singleton up again on every call, so no pointer to a screen or
// floor is kept between calls.
class ProductionTargets final : public InputTargets {
public:
    void MenuConfirm(bool fromPointer) override { MenuScreen::Instance().OnConfirm(fromPointer); }
    void MenuBack() override { MenuScreen::Instance().OnBack(); }
    void MenuSecondaryButton() override { MenuScreen::Instance().OnSecondaryButton(); }
    void MenuPreviousTab() override { MenuScreen::Instance().OnPreviousTab(); }
    void MenuNextTab() override { MenuScreen::Instance().OnNextTab(); }
    void MenuUp() override { MenuScreen::Instance().OnUp(); }
    void MenuDown() override { MenuScreen::Instance().OnDown(); }
    void MenuLeft() override { MenuScreen::Instance().OnLeft(); }
    void MenuRight() override { MenuScreen::Instance().OnRight(); }

    void TextPanelConfirm() override { TextPanelScreen::Instance().Confirm(); }

    void PanelConfirm(bool fromPointer) override { AnimatedPanelScreen::Instance().Confirm(fromPointer); }
    void PanelScrollUp() override { AnimatedPanelScreen::Instance().ScrollUp(); }
    void PanelScrollDown() override { AnimatedPanelScreen::Instance().ScrollDown(); }
    void PanelSelectPrevious() override { AnimatedPanelScreen::Instance().SelectPrevious(); }
    void PanelSelectNext() override { AnimatedPanelScreen::Instance().SelectNext(); }

    void PauseAccept(bool fromPointer) override { Floor::Instance().OnMenuAccept(fromPointer); }
    void PauseBack() override { Floor::Instance().OnMenuBack(); }
    void PauseAlternate() override { Floor::Instance().OnMenuAlternate(); }
    void PausePreviousTab() override { Floor::Instance().OnMenuPreviousTab(); }
    void PauseNextTab() override { Floor::Instance().OnMenuNextTab(); }
    void PauseUp() override { Floor::Instance().OnMenuUp(); }
    void PauseDown() override { Floor::Instance().OnMenuDown(); }
    void PauseLeft() override { Floor::Instance().OnMenuLeft(); }
    void PauseRight() override { Floor::Instance().OnMenuRight(); }

    // The floor numbers its vectors: 1 is movement, 2 is aim and 3 is stick aim. Swapping two of
    // them would still compile, as all three take the same type.
    void SetMoveVector(fw::Vec2f value) override { Floor::Instance().SetInputVector1(value); }
    void SetAimVector(fw::Vec2f value) override { Floor::Instance().SetInputVector2(value); }
    void SetStickAimVector(fw::Vec2f value) override { Floor::Instance().SetInputVector3(value); }
    void SetActionHeld(std::int32_t action, bool held) override {
        // Actions without an entry, such as the four directions 0-3, are dropped here; movement
        // reaches the floor through SetMoveVector instead.
        if (const std::int32_t entry = HeldEntryOfAction(action); entry >= 0) {
            Floor::Instance().SetActionPressed(entry, held);
        }
    }
    void SetPauseHeld(bool held) override { Floor::Instance().SetPauseInput(held); }
    void SetBackHeld(bool held) override { Floor::Instance().SetBackInput(held); }
    void SetConfirmHeld(bool held) override { Floor::Instance().SetConfirmInput(held); }
    void SetPointerHeld(bool held) override { Floor::Instance().SetPointerHeld(held); }
    void SetThirdHeld(bool held) override { Floor::Instance().SetAltInput(held); }
    void SetPointerClick(bool clicked) override { Floor::Instance().SetPointerClick(clicked); }
    void SetPointerWheel(std::int32_t value) override { Floor::Instance().SetScrollValue(value); }
    // The earlier wheel value is kept by the floor, not by these targets, so a device can compare
    // its new reading with it.
    std::int32_t GetPreviousPointerWheel() override { return Floor::Instance().GetPreviousScrollValue(); }
    bool IsMapOpen() override { return Floor::Instance().IsMapOpen(); }
    bool IsPauseOpen() override { return Floor::Instance().IsPauseOpen(); }
};

// Returns a reference to the pointer itself, so that SetCurrent can assign through the call. Being
// a function-local static, it is ready whenever it is first used, whatever the initialization
// order of other files.
InputTargets*& Override() {
    static InputTargets* targets = nullptr;
    return targets;
}

}  // namespace

// The override is looked up on each call, so a replacement takes effect at the next call; a
// reference obtained earlier still leads to the old targets.
InputTargets& InputTargets::Current() {
    static ProductionTargets production;
    InputTargets* targets = Override();
    return targets != nullptr ? *targets : production;
}

// Only the pointer is stored and nothing is deleted here: the caller keeps ownership and must keep
// the object alive until it is replaced. Null brings the production targets back.
void InputTargets::SetCurrent(InputTargets* targets) noexcept { Override() = targets; }

std::int32_t InputTargets::HeldEntryOfAction(std::int32_t action) noexcept {
    // The position is the floor's entry and the value is the action. Action 8 gives entry 0,
    // action 4 entry 1, and action 7 entry 3, ahead of action 6 at entry 4. Actions 4-11 each
    // appear once, so the order can't be replaced by subtracting 4.
    static constexpr std::array<std::int32_t, 8> EntryActions{8, 4, 5, 7, 6, 9, 10, 11};
    for (std::size_t entry = 0; entry < EntryActions.size(); ++entry) {
        if (EntryActions[entry] == action) {
            return static_cast<std::int32_t>(entry);
        }
    }
    // Callers must test for this before using the result as an entry, as SetActionHeld does.
    return -1;
}

}  // namespace game
