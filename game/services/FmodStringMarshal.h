#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "game/services/FmodStringEncoder.h"

namespace game {

// The process-wide pool of text encoders. It grows by one encoder whenever every encoder is held
// and never shrinks; its lock guards the encoders' in-use flags, so any thread may take one.
class FmodStringMarshal {
public:
    // An encoder marked in use, the caller's until it calls Release.
    static FmodStringEncoder& AcquireEncoder();
    static std::size_t EncoderCount();
    static std::mutex& Lock();

    // Holds an encoder for a scope and releases it on every way out.
    class Lease {
    public:
        Lease() : encoder_(AcquireEncoder()) {}
        ~Lease() { encoder_.Release(); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        FmodStringEncoder& operator*() const noexcept { return encoder_; }
        FmodStringEncoder* operator->() const noexcept { return &encoder_; }

    private:
        FmodStringEncoder& encoder_;
    };

private:
    static std::vector<std::unique_ptr<FmodStringEncoder>>& Encoders();
};

}  // namespace game
