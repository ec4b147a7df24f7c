/*
 * Turns an input path into the player that drives it, owned by the caller.
 */
#include <memory>

#include "tests/e2e/driver/KeyboardPlayer.h"
#include "tests/e2e/driver/PadPlayer.h"
#include "tests/e2e/driver/ScriptedPlayer.h"
#include "tests/e2e/driver/TouchPlayer.h"

namespace e2e {

std::unique_ptr<ScriptedPlayer> MakePlayer(InputPath path, Script& script) {
    switch (path) {
        case InputPath::Keyboard:
            return std::make_unique<KeyboardPlayer>(script);
        case InputPath::Pad:
            // The constructor's default plugs the controller in at once.
            return std::make_unique<PadPlayer>(script);
        case InputPath::Touch:
            return std::make_unique<TouchPlayer>(script);
    }
    // Reached only by a value outside the enumeration.
    return nullptr;
}

}  // namespace e2e
