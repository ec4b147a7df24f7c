#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>

#include "framework/math/IntPoint2.h"
#include "tests/e2e/driver/ScriptedPlayer.h"

namespace e2e {

// Keyboard and mouse, as a desktop player uses them: SDL key and mouse events through the window's
// translation into the platform's input sink, so they reach the framework keyboard and mouse (and
// the mouse's primary button the touch panel) exactly as in the window. Bound actions press what
// the game's key bindings hold at the time of the press (a key, or a mouse button where the binding
// is one); Confirm is Enter, Back and Pause are Escape. The mouse rests where the last click left it.
class KeyboardPlayer final : public ScriptedPlayer {
public:
    explicit KeyboardPlayer(Script& script) : ScriptedPlayer(script) {}

    InputPath Path() const override { return InputPath::Keyboard; }
    void Hold(Action action) override;
    void Release(Action action) override;
    bool IsHeld(Action action) const override;
    bool Click(fw::IntPoint2 point) override;

    // The SDL scancode of a key of the framework's key enumeration (0 when none maps to it).
    static std::int32_t ScancodeOfKey(std::int32_t keyCode);
    // A point in 480x270 game units as pixels of the presented frame (the centre of its pixel block).
    static fw::IntPoint2 GameToPixels(fw::IntPoint2 point);
    // Moves the mouse to a point in game units (no button).
    void MoveMouse(fw::IntPoint2 point);

private:
    // A physical input: a key (kind 0, scancode) or a mouse button (kind 1, SDL button number).
    using Input = std::pair<std::int32_t, std::int32_t>;

    Input InputFor(Action action) const;
    void Send(const Input& input, bool down);

    std::array<bool, ActionCount> held_{};
    std::array<Input, ActionCount> heldInput_{};
    // How many held actions share each pressed input.
    std::map<Input, std::int32_t> pressed_;
    fw::IntPoint2 mouse_{0, 0};
};

}  // namespace e2e
