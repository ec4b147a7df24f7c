#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/host/KeyMaskSnapshot.h"

namespace fw {

// The keyboard as the game polls it: a fresh key mask built from the list of keys the host last
// reported down. Main thread only.
class KeyboardInput {
public:
    using KeyList = std::shared_ptr<const std::vector<std::int32_t>>;

    static KeyMaskSnapshot GetState();
    // The same as GetState.
    static KeyMaskSnapshot GetCurrentState() { return GetState(); }
    // Replaces the pressed-key list (kept as given, not copied); none means no key is down.
    static void SetKeys(KeyList keys);
    static KeyList Keys();
};

}  // namespace fw
