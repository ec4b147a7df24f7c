#pragma once

#include <array>
#include <cstdint>

#include "framework/math/Vec2f.h"

namespace game {

class GameSettings;
class RandomSource;

// Seven screen-shake channels. A trigger starts a shake of a strength and a duration on one channel,
// optionally along a direction; every fixed step each running channel takes a random offset that
// decays with the square of the elapsed fraction, and drawing code adds a channel's offset to what it
// draws. Channel 0 takes the world's impacts, 1 the floor's own shakes, 2 the HUD and interactive
// objects, 5 object and panel feedback (read back by owner), 6 the HUD's counter gains. Only channels
// 0 and 1 obey the player's shake setting (0 off, 1 normal, 2 doubled).
class SmallSingletonD {
public:
    static constexpr std::int32_t ChannelCount = 7;
    static constexpr float IdleDuration = 0.5f;

    static SmallSingletonD& Instance();
    // Draws from random and reads the shake setting from settings; both outlive the channels.
    SmallSingletonD(RandomSource& random, const GameSettings& settings);
    SmallSingletonD(const SmallSingletonD&) = delete;
    SmallSingletonD& operator=(const SmallSingletonD&) = delete;

    // Settles every channel (duration 0.5 s, nothing running); the owner is kept.
    void Reset();
    // Advances all seven channels; each running channel draws two floats (one when it has a
    // direction), in channel order.
    void Update(float dt);
    // strengthLevel 1 gives 3.0, any other non-zero level 12.5; durationLevel 1 gives 0.25 s, any
    // other non-zero level 0.5 s. A level of 0 does nothing, and neither does a shake weaker than the
    // one the channel holds. direction is normalised; the zero vector shakes in any direction.
    void Trigger(std::int32_t strengthLevel, std::int32_t durationLevel, std::int32_t channel, fw::Vec2f direction,
                 const void* owner);
    fw::Vec2f GetOffset(std::int32_t channel) const;
    // The channel's offset when owner started the most recent shake, else zero.
    fw::Vec2f GetEntry(std::int32_t channel, const void* owner) const;

    float GetStrength(std::int32_t channel) const;
    float GetDuration(std::int32_t channel) const;

private:
    static std::size_t Channel(std::int32_t channel);

    RandomSource* random_;
    const GameSettings* settings_;
    std::array<float, ChannelCount> duration_{};
    std::array<float, ChannelCount> elapsed_{};
    std::array<float, ChannelCount> strength_{};
    std::array<fw::Vec2f, ChannelCount> offset_{};
    std::array<fw::Vec2f, ChannelCount> direction_{};
    const void* owner_ = nullptr;
};

}  // namespace game
