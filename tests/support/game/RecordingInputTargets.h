/*
 * Captures what the input devices ask for, so a test can check it without real screens. Menu,
 * panel and pause operations append a name to one list, which Take hands over and empties.
 * Movement, aim and held buttons overwrite fields instead, so only their latest state is visible,
 * and ClearBlock resets them between updates. The map and pause answers and the previous wheel
 * value come from fields the test sets.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/math/Vec2f.h"
#include "game/services/InputTargets.h"

namespace testsupport {

// Stands in for the screens and the floor the input devices drive: screen operations are recorded
// by name in call order ("MenuConfirm(true)", "PauseBack"), the floor's input block is kept as
// fields. Installed for as long as it lives.
class RecordingInputTargets final : public game::InputTargets {
public:
    // The current target is one global slot. The destructor sets it to null rather than bringing
    // back an earlier target, so keep only one of these alive at a time.
    RecordingInputTargets() { game::InputTargets::SetCurrent(this); }
    ~RecordingInputTargets() override { game::InputTargets::SetCurrent(nullptr); }
    RecordingInputTargets(const RecordingInputTargets&) = delete;
    RecordingInputTargets& operator=(const RecordingInputTargets&) = delete;

    // The calls since the last Take, and a fresh list.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        // Swapping with an empty list moves the calls out and clears the member at once, so a
        // second Take with no calls between returns nothing.
        taken.swap(calls);
        return taken;
    }
    // Compares whole strings and sees only calls since the last Take: after MenuConfirm(true),
    // Count("MenuConfirm") is 0 and Count("MenuConfirm(true)") is 1.
    std::int32_t Count(const std::string& call) const {
        return static_cast<std::int32_t>(std::count(calls.begin(), calls.end(), call));
    }
    // The floor clears its block at the start of each of its updates.
    void ClearBlock() {
        // The wheel values, the map and pause answers and the recorded calls are left alone, so
        // what a test set up there survives the clear.
        move = aim = stickAim = fw::Vec2f::Zero;
        moveSet = aimSet = stickAimSet = false;
        held = {};
        pauseHeld = backHeld = confirmHeld = pointerHeld = thirdHeld = pointerClick = false;
    }
    // Has no range check, unlike SetActionHeld: action must be 0 to 11.
    bool Held(std::int32_t action) const { return held[static_cast<std::size_t>(action)]; }

    void MenuConfirm(bool fromPointer) override { Record(fromPointer ? "MenuConfirm(true)" : "MenuConfirm(false)"); }
    void MenuBack() override { Record("MenuBack"); }
    void MenuSecondaryButton() override { Record("MenuSecondaryButton"); }
    void MenuPreviousTab() override { Record("MenuPreviousTab"); }
    void MenuNextTab() override { Record("MenuNextTab"); }
    void MenuUp() override { Record("MenuUp"); }
    void MenuDown() override { Record("MenuDown"); }
    void MenuLeft() override { Record("MenuLeft"); }
    void MenuRight() override { Record("MenuRight"); }
    void TextPanelConfirm() override { Record("TextPanelConfirm"); }
    void PanelConfirm(bool fromPointer) override { Record(fromPointer ? "PanelConfirm(true)" : "PanelConfirm(false)"); }
    void PanelScrollUp() override { Record("PanelScrollUp"); }
    void PanelScrollDown() override { Record("PanelScrollDown"); }
    void PanelSelectPrevious() override { Record("PanelSelectPrevious"); }
    void PanelSelectNext() override { Record("PanelSelectNext"); }
    void PauseAccept(bool fromPointer) override { Record(fromPointer ? "PauseAccept(true)" : "PauseAccept(false)"); }
    void PauseBack() override { Record("PauseBack"); }
    void PauseAlternate() override { Record("PauseAlternate"); }
    void PausePreviousTab() override { Record("PausePreviousTab"); }
    void PauseNextTab() override { Record("PauseNextTab"); }
    void PauseUp() override { Record("PauseUp"); }
    void PauseDown() override { Record("PauseDown"); }
    void PauseLeft() override { Record("PauseLeft"); }
    void PauseRight() override { Record("PauseRight"); }

    void SetMoveVector(fw::Vec2f value) override {
        move = value;
        // Tells a zero vector that was sent apart from no call at all, since move is zero in both
        // cases. The two aim setters do the same with their own flags.
        moveSet = true;
    }
    void SetAimVector(fw::Vec2f value) override {
        aim = value;
        aimSet = true;
    }
    void SetStickAimVector(fw::Vec2f value) override {
        stickAim = value;
        stickAimSet = true;
    }
    void SetActionHeld(std::int32_t action, bool value) override {
        // Actions outside the array are dropped silently: 11 is stored, while 12 and -1 change
        // nothing.
        if (action >= 0 && action < 12) {
            held[static_cast<std::size_t>(action)] = value;
        }
    }
    void SetPauseHeld(bool value) override { pauseHeld = value; }
    void SetBackHeld(bool value) override { backHeld = value; }
    void SetConfirmHeld(bool value) override { confirmHeld = value; }
    void SetPointerHeld(bool value) override { pointerHeld = value; }
    void SetThirdHeld(bool value) override { thirdHeld = value; }
    void SetPointerClick(bool value) override { pointerClick = value; }
    // Leaves previousWheel as it is, so a test that wants a wheel movement across updates must set
    // that field itself.
    void SetPointerWheel(std::int32_t value) override { wheel = value; }
    std::int32_t GetPreviousPointerWheel() override { return previousWheel; }
    bool IsMapOpen() override { return mapOpen; }
    bool IsPauseOpen() override { return pauseOpen; }

    std::vector<std::string> calls;
    fw::Vec2f move;
    fw::Vec2f aim;
    fw::Vec2f stickAim;
    bool moveSet = false;
    bool aimSet = false;
    bool stickAimSet = false;
    std::array<bool, 12> held{};
    bool pauseHeld = false;
    bool backHeld = false;
    bool confirmHeld = false;
    bool pointerHeld = false;
    bool thirdHeld = false;
    bool pointerClick = false;
    std::int32_t wheel = 0;
    std::int32_t previousWheel = 0;
    bool mapOpen = false;
    bool pauseOpen = false;

private:
    // Takes no lock, so calls must come from one thread at a time.
    void Record(const char* call) { calls.emplace_back(call); }
};

}  // namespace testsupport
