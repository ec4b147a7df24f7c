/*
 * Keeps two process-wide lists behind one lock: the instances that count as playing, and idle ones
 * waiting for reuse. Add puts an instance on the first list when it starts, and Update walks that
 * list to stop and remove those that ended. Remove also moves an instance marked as pooled to the
 * idle list, from which GetInstance takes it and resets it. Both lists hold shared ownership, so a
 * sound started without a kept handle lives until it is collected.
 */
#include "framework/audio/SoundInstancePool.h"

#include <algorithm>
#include <mutex>

#include "framework/audio/SoundClip.h"
#include "framework/audio/SoundInstance.h"

namespace fw {
namespace {

struct PoolState {
    // Re-entrant: the upkeep removes and stops instances while it holds the lock.
    std::recursive_mutex lock;
    std::vector<std::shared_ptr<SoundInstance>> playing;
    std::vector<std::shared_ptr<SoundInstance>> pooled;

    PoolState() {
        playing.reserve(SoundInstancePool::MaxPlaying);
        pooled.reserve(SoundInstancePool::MaxPlaying);
    }
};

// Never destroyed: instances still listed at exit must not call into a library being torn down.
PoolState& State() {
    static PoolState* state = new PoolState;
    return *state;
}

}  // namespace

bool SoundInstancePool::SoundsAvailable() {
    std::lock_guard guard(State().lock);
    // Paused sounds and ended ones not yet collected count too: with 31 listed the answer is true,
    // with 32 false.
    return State().playing.size() < MaxPlaying;
}

std::shared_ptr<SoundInstance> SoundInstancePool::GetInstance(bool forCueEngine) {
    std::lock_guard guard(State().lock);
    auto& pooled = State().pooled;
    if (!pooled.empty()) {
        // Remove cleared the clip, so the caller has to set one before Play.
        std::shared_ptr<SoundInstance> instance = std::move(pooled.back());
        pooled.pop_back();
        instance->SetPooled(true);
        // Set before SetVolume, which consults it to decide whether the master volume scales the
        // gain.
        instance->SetForCueEngine(forCueEngine);
        instance->SetVolume(1.0f);
        instance->SetPan(0.0f);
        instance->SetPitch(0.0f);
        instance->SetIsLooped(false);
        instance->SetReverbMix(0.0f);
        instance->ClearFilter();
        return instance;
    }
    // A new instance already has the volume, pan, pitch and looping values that the setters above
    // restore.
    auto instance = std::make_shared<SoundInstance>();
    instance->SetPooled(true);
    instance->SetForCueEngine(forCueEngine);
    return instance;
}

void SoundInstancePool::Add(const std::shared_ptr<SoundInstance>& instance) {
    std::lock_guard guard(State().lock);
    auto& playing = State().playing;
    if (std::find(playing.begin(), playing.end(), instance) == playing.end()) {
        playing.push_back(instance);
    }
}

void SoundInstancePool::Remove(SoundInstance& instance) {
    std::lock_guard guard(State().lock);
    auto& playing = State().playing;
    const auto it = std::find_if(playing.begin(), playing.end(),
                                 [&](const std::shared_ptr<SoundInstance>& p) { return p.get() == &instance; });
    // The list entry may be the last owner of the instance. This extra reference keeps it alive
    // through the erase below, until the function returns.
    std::shared_ptr<SoundInstance> keep = it != playing.end() ? *it : instance.weak_from_this().lock();
    if (instance.IsPooled() && keep) {
        // An idle instance must not keep a clip and its samples in memory.
        instance.SetClip(nullptr);
        if (std::find(State().pooled.begin(), State().pooled.end(), keep) == State().pooled.end()) {
            State().pooled.push_back(keep);
        }
    }
    if (it != playing.end()) {
        playing.erase(it);
    }
}

bool SoundInstancePool::Contains(const SoundInstance& instance) {
    std::lock_guard guard(State().lock);
    const auto& playing = State().playing;
    return std::any_of(playing.begin(), playing.end(),
                       [&](const std::shared_ptr<SoundInstance>& p) { return p.get() == &instance; });
}

void SoundInstancePool::Update() {
    std::lock_guard guard(State().lock);
    auto& playing = State().playing;
    for (std::size_t i = 0; i < playing.size();) {
        // A copy and not a reference, since Remove erases the element while the instance is still
        // in use.
        std::shared_ptr<SoundInstance> instance = playing[i];
        // Cue engine instances are not collected here; they stay listed until Remove is called for
        // them.
        if (instance->ForCueEngine()) {
            ++i;
            continue;
        }
        // Tested before State(), which throws for a disposed streaming instance.
        if (instance->IsDisposed()) {
            Remove(*instance);
            continue;
        }
        // Streaming instances play from a queue and have no clip, so a missing clip ends only the
        // other kind. Paused sounds stay listed.
        if (instance->State() == SoundState::Stopped || (!instance->Clip() && !instance->IsStreaming())) {
            instance->Stop(true);
            Remove(*instance);
            // The index stays, because the erase moved the next instance into this place.
            continue;
        }
        ++i;
    }
}

// Stops every listed instance of the clip, pooled or not. OpenAL refuses to delete a buffer that a
// source still uses, so this has to come before the clip's samples are freed.
void SoundInstancePool::StopPooledInstances(const SoundClip& clip) {
    std::lock_guard guard(State().lock);
    auto& playing = State().playing;
    for (std::size_t i = 0; i < playing.size();) {
        std::shared_ptr<SoundInstance> instance = playing[i];
        if (instance->Clip().get() == &clip) {
            instance->Stop(true);
            Remove(*instance);
            continue;
        }
        ++i;
    }
}

void SoundInstancePool::UpdateMasterVolume() {
    std::lock_guard guard(State().lock);
    for (const auto& instance : State().playing) {
        if (!instance->ForCueEngine()) {
            // Setting an instance's own volume again recomputes its gain: 0.5 under a new master
            // volume of 0.8 becomes 0.4, while Volume() still reports 0.5.
            instance->SetVolume(instance->Volume());
        }
    }
}

std::size_t SoundInstancePool::PlayingCount() {
    std::lock_guard guard(State().lock);
    return State().playing.size();
}

std::size_t SoundInstancePool::PooledCount() {
    std::lock_guard guard(State().lock);
    return State().pooled.size();
}

// Returns a copy, so the caller can walk it without the lock and the instances in it stay alive
// meanwhile.
std::vector<std::shared_ptr<SoundInstance>> SoundInstancePool::Playing() {
    std::lock_guard guard(State().lock);
    return State().playing;
}

void SoundInstancePool::Clear() {
    std::vector<std::shared_ptr<SoundInstance>> playing;
    std::vector<std::shared_ptr<SoundInstance>> pooled;
    {
        std::lock_guard guard(State().lock);
        // The lists are swapped out under the lock, but the instances are released when the locals
        // go out of scope, so their destructors run with the lock already free.
        playing.swap(State().playing);
        pooled.swap(State().pooled);
    }
}

}  // namespace fw
