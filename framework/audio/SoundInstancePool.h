#pragma once

namespace fw {

// Sound instances that play fire-and-forget clips; finished ones return to the pool once per frame.
class SoundInstancePool {
public:
    static void Update();
};

}  // namespace fw
