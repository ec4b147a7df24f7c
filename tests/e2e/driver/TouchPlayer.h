#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "framework/math/IntPoint2.h"
#include "framework/math/Vec2f.h"
#include "tests/e2e/driver/ScriptedPlayer.h"

namespace e2e {

// Fingers on the screen, as a phone player uses them: SDL finger events through the window's
// translation into the platform's input sink, so they reach the framework's touch panel, and from
// there the game's on-screen controls and its touch pointer, exactly as in the window.
//
// In play the actions touch the on-screen controls where the controls have laid them out: the
// directions push a virtual stick held in the left half, the bound actions hold the face button,
// small button or corner button that presses their pad binding (Jump the bottom face button, Attack
// the left one, Smash the top one, Shoot the right one, Super the second small button, Map and Back
// the corner button, Pause the first small button, Confirm the jump button), and Dash flicks the
// stick. Outside play (menus, the pause menu, the story) Confirm taps the middle of the screen and
// menu entries are tapped at their rectangles; directions and Back have no touch there.
class TouchPlayer final : public ScriptedPlayer {
public:
    explicit TouchPlayer(Script& script) : ScriptedPlayer(script) {}

    InputPath Path() const override { return InputPath::Touch; }
    void Hold(Action action) override;
    void Release(Action action) override;
    bool IsHeld(Action action) const override;
    // A tap: a finger down on the point (game units), lifted three refreshes later.
    bool Click(fw::IntPoint2 point) override;
    // Taps the middle of the entry's rectangle.
    bool ActivateEntry(const MenuEntry& entry) override;

    // The touch button (TouchControls numbering: 0-5 face and small buttons, 6 the flick, 7 the corner
    // button) an action holds in play; -1 for the directions and for an action no control presses.
    static std::int32_t ControlOf(Action action);
    // Where a finger presses a touch button 0-5 or 7, in presented pixels (the controls' own layout).
    static fw::Vec2f ControlCentre(std::int32_t control);
    // The game is in play (a floor with its pause menu closed): the actions go to the controls.
    static bool InPlay();

private:
    struct Finger {
        std::int64_t id = 0;
        fw::Vec2f position;
    };

    void Down(Finger& finger, fw::Vec2f position);
    void Move(Finger& finger, fw::Vec2f position);
    void Up(Finger& finger);
    // Puts the stick where the held directions push it (lifts it when none is held).
    void UpdateStick();
    void Flick();

    std::array<bool, ActionCount> held_{};
    // The finger holding each action's control (id 0: none).
    std::array<Finger, ActionCount> fingers_{};
    Finger stick_;
    fw::Vec2f stickOrigin_;
    std::int64_t nextId_ = 1;
};

}  // namespace e2e
