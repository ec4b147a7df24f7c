/*
 * Holds what the input paths share: names and binding numbers of actions, and timed presses and
 * menu moves built on the virtual Hold and Release. Press steps the script, so it and
 * ActivateEntry return some refreshes later, while HoldOnly and ReleaseAll step none themselves.
 */
#include "tests/e2e/driver/ScriptedPlayer.h"

#include <array>
#include <stdexcept>

#include "tests/e2e/driver/Lockstep.h"

namespace e2e {

namespace {

constexpr std::array<const char*, ActionCount> ActionNames = {
    "Up", "Down", "Left", "Right", "Jump", "Attack", "Smash", "Dash",
    "Shoot", "Hold", "Super", "Map", "Pause", "Confirm", "Back"};

// The binding number of each action, in the order of the enumeration.
constexpr std::array<std::int32_t, ActionCount> Bindings = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1, -1, -1};

}  // namespace

std::string PathName(InputPath path) {
    switch (path) {
        case InputPath::Keyboard:
            return "Keyboard";
        case InputPath::Pad:
            return "Pad";
        case InputPath::Touch:
            return "Touch";
    }
    return "Unknown";
}

std::int32_t BindingOf(Action action) noexcept { return Bindings[static_cast<std::size_t>(action)]; }

Action ActionOfBinding(std::int32_t binding) {
    if (binding < 0 || binding > 11) {
        throw std::out_of_range("binding " + std::to_string(binding) + " is not 0-11");
    }
    // The cast works because the first twelve enumerators are numbered like their bindings, from 0
    // for Up to 11 for Map; reordering them would break it.
    return static_cast<Action>(binding);
}

std::string ActionName(Action action) { return ActionNames[static_cast<std::size_t>(action)]; }

void ScriptedPlayer::ReleaseAll() {
    for (std::int32_t i = 0; i < ActionCount; ++i) {
        Release(static_cast<Action>(i));
    }
}

void ScriptedPlayer::HoldOnly(std::initializer_list<Action> actions) {
    std::array<bool, ActionCount> wanted{};
    for (const Action action : actions) {
        wanted[static_cast<std::size_t>(action)] = true;
    }
    // Releases come before holds, and an action both held and wanted is left alone, so it gets no
    // new press.
    for (std::int32_t i = 0; i < ActionCount; ++i) {
        if (!wanted[static_cast<std::size_t>(i)]) {
            Release(static_cast<Action>(i));
        }
    }
    for (const Action action : actions) {
        Hold(action);
    }
}

void ScriptedPlayer::Press(Action action, std::int32_t holdFrames, std::int32_t releaseFrames) {
    Hold(action);
    script_.Step(holdFrames);
    Release(action);
    script_.Step(releaseFrames);
}

bool ScriptedPlayer::ActivateEntry(const MenuEntry& entry) {
    const Action forward = entry.horizontal ? Action::Right : Action::Down;
    const Action backward = entry.horizontal ? Action::Left : Action::Up;
    // The highlight moves one entry per press; twice the list's length covers any start, a list
    // without a highlight included.
    for (std::int32_t move = 0; move < 2 * entry.count + 2 && entry.highlighted() != entry.index; ++move) {
        // Read afresh on each pass, since the last press may have moved it. For entry 2 of 4, a
        // highlight at 3 goes backward and one at 0 or -1 forward, for at most 10 presses.
        const std::int32_t now = entry.highlighted();
        const bool inList = now >= 0 && now < entry.count;
        Press(inList && now > entry.index ? backward : forward);
    }
    // The loop also ends when its presses run out; confirming then would activate another entry.
    if (entry.highlighted() != entry.index) {
        return false;
    }
    Press(Action::Confirm);
    return true;
}

}  // namespace e2e
