/*
 * Hands out encoders from one process-wide list. The search and the marking happen under the same
 * lock that an encoder's Release takes to clear its flag, so two threads cannot be given the same
 * one.
 */
#include "game/services/FmodStringMarshal.h"

namespace game {

std::mutex& FmodStringMarshal::Lock() {
    static std::mutex lock;
    return lock;
}

std::vector<std::unique_ptr<FmodStringEncoder>>& FmodStringMarshal::Encoders() {
    static std::vector<std::unique_ptr<FmodStringEncoder>> encoders = [] {
        std::vector<std::unique_ptr<FmodStringEncoder>> list;
        list.reserve(1);
        return list;
    }();
    return encoders;
}

FmodStringEncoder& FmodStringMarshal::AcquireEncoder() {
    std::lock_guard guard(Lock());
    std::vector<std::unique_ptr<FmodStringEncoder>>& encoders = Encoders();
    for (const std::unique_ptr<FmodStringEncoder>& encoder : encoders) {
        if (!encoder->InUse()) {
            encoder->SetInUse();
            return *encoder;
        }
    }
    // The list holds pointers, so when it grows the encoders themselves stay put and references
    // already handed out remain good.
    encoders.push_back(std::make_unique<FmodStringEncoder>());
    encoders.back()->SetInUse();
    return *encoders.back();
}

std::size_t FmodStringMarshal::EncoderCount() {
    std::lock_guard guard(Lock());
    return Encoders().size();
}

}  // namespace game
