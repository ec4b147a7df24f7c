/*
 * Turns key events into the list of held keys that KeyboardInput serves. Usage codes are mapped to
 * keys first, then KeyDown or KeyUp edits one shared list and publishes a copy if it changed.
 */
#include "framework/host/KeyboardFeed.h"

#include <algorithm>
#include <memory>

#include "framework/host/KeyboardInput.h"
#include "framework/host/HidKeyMap.h"

namespace fw {

std::vector<std::int32_t>& KeyboardFeed::Down() {
    static std::vector<std::int32_t> down;
    return down;
}

// The copy lets the working list be edited later without touching lists already handed out.
void KeyboardFeed::Publish() { KeyboardInput::SetKeys(std::make_shared<const std::vector<std::int32_t>>(Down())); }

void KeyboardFeed::KeyDownUsage(std::int32_t hidUsage) { KeyDown(HidKeyMap::KeyFromUsage(hidUsage)); }

void KeyboardFeed::KeyUpUsage(std::int32_t hidUsage) { KeyUp(HidKeyMap::KeyFromUsage(hidUsage)); }

void KeyboardFeed::KeyDown(KeyboardKey key) {
    const auto code = static_cast<std::int32_t>(key);
    auto& down = Down();
    // Auto-repeat delivers further presses of a held key; it is down once.
    if (key == KeyboardKey::None || std::find(down.begin(), down.end(), code) != down.end()) {
        return;
    }
    down.push_back(code);
    Publish();
}

void KeyboardFeed::KeyUp(KeyboardKey key) {
    const auto code = static_cast<std::int32_t>(key);
    auto& down = Down();
    const auto it = std::find(down.begin(), down.end(), code);
    // A release without a recorded press, such as one following ReleaseAll, publishes nothing.
    if (it == down.end()) {
        return;
    }
    down.erase(it);
    Publish();
}

void KeyboardFeed::ReleaseAll() {
    Down().clear();
    Publish();
}

}  // namespace fw
