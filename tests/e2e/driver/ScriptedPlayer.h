#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>

#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"

namespace e2e {

class Script;

// The three ways a player reaches the game; scenarios are written once and run with each.
enum class InputPath { Keyboard, Pad, Touch };

std::string PathName(InputPath path);
inline std::ostream& operator<<(std::ostream& out, InputPath path) { return out << PathName(path); }

// What a player does, in the game's own terms. The first twelve follow the game's bindings
// (InputBindings: actions 0-3 the directions, 4 jump, 5 attack - which also interacts with objects -,
// 6 smash, 7 dash, 8 shoot, 9 hold, 10 super, 11 map); Pause, Confirm and Back are the fixed menu
// inputs of each device.
enum class Action : std::int32_t {
    Up,
    Down,
    Left,
    Right,
    Jump,
    Attack,
    Smash,
    Dash,
    Shoot,
    Hold,
    Super,
    Map,
    Pause,
    Confirm,
    Back,
};
constexpr std::int32_t ActionCount = 15;
// Interacting with an object is the attack input.
constexpr Action Interact = Action::Attack;

// The binding number of a bound action (0-11); -1 for Pause, Confirm and Back.
std::int32_t BindingOf(Action action) noexcept;
// The action of a binding number 0-11 (e.g. the guide's action ids are binding numbers + 20).
Action ActionOfBinding(std::int32_t binding);
std::string ActionName(Action action);

// A menu entry as a screen's tables give it: its place in its list, its rectangle in 480x270 game
// units, and how to read the list's highlight. Keyboard and pad move the highlight onto it and
// confirm; touch taps the rectangle.
struct MenuEntry {
    std::int32_t index = 0;
    fw::IntRect rect;
    // The list's highlighted entry now (any value outside the list: none).
    std::function<std::int32_t()> highlighted;
    // Entries in the list (bounds the moves of the highlight).
    std::int32_t count = 1;
    // The list runs left to right (Left/Right move the highlight) instead of top to bottom.
    bool horizontal = false;
};

// A player on one input path, driving the game through the real devices: what it holds takes effect
// at the next refresh. Scenario code calls it from the script thread only.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(Script& script) : script_(script) {}
    virtual ~ScriptedPlayer() = default;
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    virtual InputPath Path() const = 0;
    // Starts or stops holding the action (nothing when already so).
    virtual void Hold(Action action) = 0;
    virtual void Release(Action action) = 0;
    virtual bool IsHeld(Action action) const = 0;
    // A tap of the pointer at a point in game units: a mouse click (keyboard) or a finger (touch).
    // False on a path without a pointer (pad).
    virtual bool Click(fw::IntPoint2 point) = 0;
    // Activates the entry (see MenuEntry); false when the highlight never reached it.
    virtual bool ActivateEntry(const MenuEntry& entry);

    // Lets go of everything held.
    void ReleaseAll();
    // Holds exactly these actions from the next refresh on.
    void HoldOnly(std::initializer_list<Action> actions);
    // Holds the action for holdFrames refreshes, then lets go for releaseFrames.
    void Press(Action action, std::int32_t holdFrames = 3, std::int32_t releaseFrames = 3);

    Script& GetScript() noexcept { return script_; }

protected:
    Script& script_;
};

// The player of a path; null for a path whose player is not built.
std::unique_ptr<ScriptedPlayer> MakePlayer(InputPath path, Script& script);

}  // namespace e2e
