#pragma once

#include <cstdint>
#include <vector>

#include "framework/host/KeyboardKey.h"

namespace fw {

// Where the desktop backend hands in key presses and releases. It keeps the keys that are down and
// publishes them to KeyboardInput after every change, as a new list, so a list the game holds never
// changes under it. Keys without a member of the key enumeration are ignored. Main thread only.
class KeyboardFeed {
public:
    static void KeyDownUsage(std::int32_t hidUsage);
    static void KeyUpUsage(std::int32_t hidUsage);
    static void KeyDown(KeyboardKey key);
    static void KeyUp(KeyboardKey key);
    // Lets go of every key, for when the window loses the keyboard or the game is deactivated: the
    // key-up events of keys held at that moment never arrive.
    static void ReleaseAll();

private:
    static std::vector<std::int32_t>& Down();
    static void Publish();
};

}  // namespace fw
