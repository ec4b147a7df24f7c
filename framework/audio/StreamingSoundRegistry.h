#pragma once

namespace fw {

// The weak list of streaming sound instances that refill their buffer queues once per frame.
class StreamingSoundRegistry {
public:
    static void UpdateAll();
};

}  // namespace fw
