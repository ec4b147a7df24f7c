/*
 * Turns the action mask of one refresh into a Hold or Release call on the player for each mapped
 * action.
 */
#include "tests/e2e/driver/NavActions.h"

#include <array>
#include <utility>

#include "tests/e2e/driver/ScriptedPlayer.h"

namespace e2e {

void HoldNavActions(ScriptedPlayer& player, NavActions actions) {
    // A NavAction bit without a row here is silently ignored.
    static constexpr std::array<std::pair<NavAction, Action>, 6> Map{{{NavLeft, Action::Left},
                                                                      {NavRight, Action::Right},
                                                                      {NavUp, Action::Up},
                                                                      {NavDown, Action::Down},
                                                                      {NavJump, Action::Jump},
                                                                      {NavAttack, Action::Attack}}};
    for (const auto& [nav, action] : Map) {
        if (Holds(actions, nav)) {
            player.Hold(action);
        } else {
            // The mask is the whole wanted state, so clear bits are let go: after NavLeft |
            // NavJump (17), a mask of 1 releases Jump.
            player.Release(action);
        }
    }
}

}  // namespace e2e
