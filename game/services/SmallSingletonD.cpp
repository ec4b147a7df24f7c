/*
 * Runs independent screen shakes, one per channel. Trigger starts or replaces a channel's shake,
 * Update ages it and rolls a new offset, and the getters hand out the current values. The owner
 * pointer is shared by all channels.
 */
#include "game/services/SmallSingletonD.h"

#include "framework/base/Errors.h"
#include "game/menus/GameSettings.h"
#include "game/services/RandomSource.h"

namespace game {

namespace {

constexpr float WeakStrength = 3.0f;
constexpr float StrongStrength = 12.5f;
constexpr float ShortDuration = 0.25f;
constexpr float LongDuration = 0.5f;
constexpr std::int32_t ShakeOff = 0;
constexpr std::int32_t ShakeDoubled = 2;

}  // namespace

SmallSingletonD& SmallSingletonD::Instance() {
    static SmallSingletonD instance(RandomSource::Instance(), GameSettings::Instance());
    return instance;
}

SmallSingletonD::SmallSingletonD(RandomSource& random, const GameSettings& settings)
    : random_(&random), settings_(&settings) {
    Reset();
}

std::size_t SmallSingletonD::Channel(std::int32_t channel) {
    if (channel < 0 || channel >= ChannelCount) {
        throw fw::IndexOutOfRangeError("shake channel out of range");
    }
    return static_cast<std::size_t>(channel);
}

// An elapsed time of 0 counts as running, so for the next 0.5 s Update still draws random numbers
// for each channel, while strength 0 keeps the offsets at zero.
void SmallSingletonD::Reset() {
    duration_.fill(IdleDuration);
    elapsed_.fill(0.0f);
    strength_.fill(0.0f);
    offset_.fill(fw::Vec2f::Zero);
    direction_.fill(fw::Vec2f::Zero);
}

void SmallSingletonD::Update(float dt) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(ChannelCount); ++i) {
        if (elapsed_[i] >= duration_[i]) {
            strength_[i] = 0.0f;
            offset_[i] = fw::Vec2f::Zero;
            continue;
        }
        elapsed_[i] += dt;
        // Halfway through a 0.5 s shake of strength 12.5 the fraction is 0.5 and k is 0.75 x 12.5
        // = 9.375, so an offset without direction stays within about 4.69 on each axis.
        const double fraction = static_cast<double>(elapsed_[i]) / static_cast<double>(duration_[i]);
        const auto k = static_cast<float>((1.0 - fraction * fraction) * static_cast<double>(strength_[i]));
        if (direction_[i] == fw::Vec2f::Zero) {
            const float r1 = random_->NextFloat();
            const float r2 = random_->NextFloat();
            offset_[i] = {(r1 - 0.5f) * k, (r2 - 0.5f) * k};
        } else {
            const float r = random_->NextFloat();
            offset_[i] = direction_[i] * (r - 0.5f) * k;
        }
    }
}

void SmallSingletonD::Trigger(std::int32_t strengthLevel, std::int32_t durationLevel, std::int32_t channel,
                              fw::Vec2f direction, const void* owner) {
    const std::size_t i = Channel(channel);
    if (strengthLevel == 0 || durationLevel == 0) {
        return;
    }
    const std::int32_t setting = settings_->ScreenShake();
    if (channel <= 1 && setting == ShakeOff) {
        return;
    }
    float strength = strengthLevel == 1 ? WeakStrength : StrongStrength;
    float duration = durationLevel == 1 ? ShortDuration : LongDuration;
    if (setting == ShakeDoubled) {
        strength *= 2.0f;
        duration *= 2.0f;
    }
    // An equally strong shake restarts the channel. A finished shake keeps its strength until the
    // next Update clears it, and turns weaker ones away until then.
    if (strength < strength_[i]) {
        return;
    }
    strength_[i] = strength;
    duration_[i] = duration;
    elapsed_[i] = 0.0f;
    offset_[i] = fw::Vec2f::Zero;
    direction_[i] = direction == fw::Vec2f::Zero ? fw::Vec2f::Zero : fw::Vec2f::Normalized(direction);
    owner_ = owner;
}

fw::Vec2f SmallSingletonD::GetOffset(std::int32_t channel) const { return offset_[Channel(channel)]; }

// A later shake by another owner, on whatever channel, makes this return zero for the earlier
// owner.
fw::Vec2f SmallSingletonD::GetEntry(std::int32_t channel, const void* owner) const {
    const std::size_t i = Channel(channel);
    return owner_ == owner ? offset_[i] : fw::Vec2f::Zero;
}

float SmallSingletonD::GetStrength(std::int32_t channel) const { return strength_[Channel(channel)]; }

float SmallSingletonD::GetDuration(std::int32_t channel) const { return duration_[Channel(channel)]; }

}  // namespace game
