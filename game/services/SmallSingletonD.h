#pragma once

#include <array>
#include <cstdint>

#include "framework/base/Errors.h"
#include "framework/math/Vec2f.h"

namespace game {

// Screen-shake channels. Placeholder until the impact feedback lands: triggers are ignored, so every
// channel's offset stays zero.
class SmallSingletonD {
public:
    static constexpr std::int32_t ChannelCount = 7;

    static SmallSingletonD& Instance() {
        static SmallSingletonD instance;
        return instance;
    }

    void Update(float) {}
    void Trigger(std::int32_t, std::int32_t, std::int32_t, fw::Vec2f, const void*) {}
    fw::Vec2f GetOffset(std::int32_t channel) const {
        if (channel < 0 || channel >= ChannelCount) {
            throw fw::IndexOutOfRangeError("shake channel out of range");
        }
        return offsets_[static_cast<std::size_t>(channel)];
    }

private:
    std::array<fw::Vec2f, ChannelCount> offsets_{};
};

}  // namespace game
