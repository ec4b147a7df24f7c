#include <memory>

#include "tests/e2e/driver/KeyboardPlayer.h"
#include "tests/e2e/driver/ScriptedPlayer.h"

namespace e2e {

std::unique_ptr<ScriptedPlayer> MakePlayer(InputPath path, Script& script) {
    switch (path) {
        case InputPath::Keyboard:
            return std::make_unique<KeyboardPlayer>(script);
        case InputPath::Pad:
            return nullptr;
        case InputPath::Touch:
            return nullptr;
    }
    return nullptr;
}

}  // namespace e2e
