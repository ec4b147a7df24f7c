/*
 * Moves ground shockwaves along, striking the player and the room as they go, and draws them. Init
 * takes the current value of the shared strike counter, so a new strike needs NextStrikeId before
 * its waves are added. Each Update moves the wave first and then strikes, animates, trails dust
 * and probes the room at the new position; its result tells the ring whether the wave has ended.
 */
#include "game/world/Shockwave.h"

#include <cmath>
#include <memory>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/world/CollisionBox.h"
#include "game/world/EffectPool.h"
#include "game/world/Player.h"

namespace game {
namespace {

constexpr std::int32_t GroundContactKind = 2;
constexpr float EdgeProbe = 17.0f;
constexpr float GroundProbeLift = 2.0f;

std::int32_t& StrikeIdCounter() noexcept {
    static std::int32_t counter = 0;
    return counter;
}

}  // namespace

std::int32_t Shockwave::NextStrikeId() noexcept {
    std::int32_t& counter = StrikeIdCounter();
    // Added as unsigned because signed overflow is undefined: 2147483647 wraps to -2147483648.
    // Counting on from there, -2 is followed by 0, since -1 marks a wave that has not been set up.
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
    if (counter == -1) {
        counter = 0;
    }
    return counter;
}

std::int32_t Shockwave::CurrentStrikeId() noexcept {
    return StrikeIdCounter();
}

void Shockwave::Init(const AnimatedStrip& strip, std::int32_t direction, float x, float y) {
    strip_ = strip;
    direction_ = direction;
    position_ = fw::Vec2f(x, y);
    startX_ = x;
    frameClock_ = 0.0f;
    frame_ = 0;
    effectClock_ = 0.0f;
    // Reads the counter without advancing it, so waves added for the same strike share one id.
    strikeId_ = CurrentStrikeId();
}

bool Shockwave::Update(float dt, Room& room, Player& player) {
    const float sign = direction_ == 0 ? -1.0f : 1.0f;
    position_.X += sign * Speed * dt;

    player.StrikeSweep(StrikeKind, nullptr, strikeId_, position_, fw::Vec2f::Zero, Radius, fw::Vec2f::Zero);

    frameClock_ += dt;
    if (frameClock_ >= strip_.frameTime) {
        // Keeps the remainder, so the animation does not drift: a clock of 0.12 with 0.1 per frame
        // goes on from 0.02. At most one frame passes per call.
        frameClock_ -= strip_.frameTime;
        // Guards the modulo against an empty strip.
        if (strip_.FrameCount() > 0) {
            frame_ = (frame_ + 1) % strip_.FrameCount();
        }
    }

    effectClock_ += dt;
    if (effectClock_ >= TrailInterval) {
        effectClock_ -= TrailInterval;
        SpawnDust();
    }

    const float damage = PlayerProfile::Instance().ComputeAttackFactor() * 1.25f;
    const fw::Vec2f velocity(sign, 0.0f);
    // Each probe also deals the damage to what it touches. The tests below stop at the first that
    // holds, so a wave at a wall does not reach out to the ground 17 units ahead.
    auto touches = [&](fw::Vec2f at) {
        return CollisionBox::CircleHitsRoom(room, GroundContactKind, strikeId_, at, fw::Vec2f::Zero, Radius,
                                            velocity, damage) != 0;
    };
    // Ends against a wall, where the ground ahead stops, or once it has run its reach.
    const bool ended = touches(fw::Vec2f(position_.X, position_.Y - GroundProbeLift)) ||
                       !touches(fw::Vec2f(position_.X + sign * EdgeProbe, position_.Y)) ||
                       std::fabs(startX_ - position_.X) > Reach;
    if (ended) {
        SpawnDust();
    }
    return ended;
}

void Shockwave::SpawnDust() const {
    EffectsManager::Instance().Layer(1).Spawn(TrailEffect, position_, 0.0f, 0.0f, direction_, false, 0);
}

void Shockwave::Draw(fw::QuadBatch& batch, fw::Vec2f camera) const {
    const fw::IntRect* source = strip_.FrameAt(frame_);
    const std::shared_ptr<fw::Texture2DObject> texture = source != nullptr ? strip_.Texture() : nullptr;
    // A missing frame leaves the texture null too, so this one test also covers the use of source
    // below.
    if (!texture) {
        return;
    }
    const fw::IntRect destination(fw::TruncateToInt32(position_.X + camera.X),
                                  fw::TruncateToInt32(position_.Y + camera.Y), source->Width, source->Height);
    batch.DrawToRectangleEx(texture, destination, *source, fw::PackedColor::White, 0.0f, strip_.origin,
                            direction_ != 0 ? 1 : 0, 0.0f);
}

void ShockwavePool::Add(const AnimatedStrip& strip, std::int32_t direction, float x, float y) {
    ring_.Add().Init(strip, direction, x, y);
}

void ShockwavePool::Update(float dt, Room& room, Player& player) {
    ring_.Update([&](Shockwave& shockwave) { return shockwave.Update(dt, room, player); });
}

void ShockwavePool::Draw(fw::QuadBatch& batch, fw::Vec2f camera) const {
    ring_.ForEach([&](const Shockwave& shockwave) { shockwave.Draw(batch, camera); });
}

}  // namespace game
