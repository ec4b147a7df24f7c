#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace fw {

class SoundClip;
class SoundInstance;

// Counts the instances that play (at most 32, one per source), collects finished ones once per
// frame and hands out recycled instances for plays that need no handle.
class SoundInstancePool {
public:
    static constexpr std::size_t MaxPlaying = 32;

    static bool SoundsAvailable();
    static std::shared_ptr<SoundInstance> GetInstance(bool forCueEngine);
    // Lists an instance as playing; an instance already listed is not listed again.
    static void Add(const std::shared_ptr<SoundInstance>& instance);
    static void Remove(SoundInstance& instance);
    static bool Contains(const SoundInstance& instance);
    static void Update();
    static void StopPooledInstances(const SoundClip& clip);
    static void UpdateMasterVolume();

    static std::size_t PlayingCount();
    static std::size_t PooledCount();
    static std::vector<std::shared_ptr<SoundInstance>> Playing();
    // Forgets every listed and pooled instance (after the audio system shut down).
    static void Clear();
};

}  // namespace fw
