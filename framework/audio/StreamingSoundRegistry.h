#pragma once

#include <memory>

namespace fw {

class StreamingSoundInstance;

// Weak references to the streaming instances that were started, so the per-frame upkeep can refill
// their queues without keeping an abandoned instance alive.
class StreamingSoundRegistry {
public:
    static void Add(const std::shared_ptr<StreamingSoundInstance>& instance);
    static void Remove(const StreamingSoundInstance& instance);
    static void UpdateAll();
    static std::size_t Count();
    static void Clear();
};

}  // namespace fw
