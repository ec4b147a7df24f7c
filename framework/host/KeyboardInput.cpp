/*
 * Holds one shared list of pressed keys, replaced whole by SetKeys, and builds a new mask from it
 * at each poll.
 */
#include "framework/host/KeyboardInput.h"

#include <utility>

namespace fw {
namespace {

KeyboardInput::KeyList& PressedKeys() {
    static KeyboardInput::KeyList keys;
    return keys;
}

}  // namespace

KeyMaskSnapshot KeyboardInput::GetState() {
    const KeyList& keys = PressedKeys();
    // The list is null until the first SetKeys.
    if (!keys) {
        return KeyMaskSnapshot();
    }
    return KeyMaskSnapshot(std::span<const std::int32_t>(*keys), false, false);
}

void KeyboardInput::SetKeys(KeyList keys) { PressedKeys() = std::move(keys); }

KeyboardInput::KeyList KeyboardInput::Keys() { return PressedKeys(); }

}  // namespace fw
