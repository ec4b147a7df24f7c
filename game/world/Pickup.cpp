/*
 * Runs one currency pickup from launch to collection. Activation resets a reused slot and rolls
 * the flight's strength and length. Each update then takes one of three paths: the eased flight,
 * the large kind's frames, or homing on the target. It returns true when the pickup is done, which
 * tells the ring to credit it. Drawing relies on the frame and trail offset that the last update
 * left.
 */
#include "game/world/Pickup.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/EasingCurves.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/services/RandomSource.h"
#include "game/services/SoundManager.h"
#include "game/world/EffectPool.h"
#include "game/world/PickupPool.h"

namespace game {
namespace {

constexpr std::int32_t SheetIndex = 0;
constexpr std::int32_t SheetSet = 3;
constexpr std::int32_t LargeKind = 4;

}  // namespace

void Pickup::Activate(std::int32_t kind, fw::Vec2f position, fw::Vec2f launch) {
    RandomSource& random = RandomSource::Instance();
    kind_ = kind;
    position_ = position;
    launchOrigin_ = position;
    // A draw of 0.5 scales the launch by 0.75 + 0.225 = 0.975. This draw comes before the one for
    // the duration, so swapping them would change the flights a given random sequence produces.
    launchVector_ = launch * (0.75f + 0.45f * random.NextFloat());
    frame_ = 0;
    launchTime_ = 0.0f;
    frames_ = &PickupPool::SpriteFrames(kind);
    launchDuration_ = 0.3f + 0.3f * random.NextFloat();
    homingSpeed_ = 0.0f;
    frameTimer_ = 0.0f;
    trailOffset_ = fw::Vec2f::Zero;
    launchDistance_ = kind == LargeKind ? 48.0f : 32.0f;
}

bool Pickup::StepFrameClock(float dt) noexcept {
    frameTimer_ += dt;
    if (frameTimer_ < FrameInterval) {
        return false;
    }
    // Subtracting the interval instead of zeroing the timer keeps the remainder: 0.09 + 0.02
    // leaves 0.01 for the next frame. One call advances at most one frame, however long dt is.
    frameTimer_ -= FrameInterval;
    return true;
}

bool Pickup::Update(float dt, fw::Vec2f target) {
    const std::int32_t frameCount = FrameCount();
    if (launchTime_ < launchDuration_) {
        launchTime_ += dt;
        if (launchTime_ >= launchDuration_) {
            // Keeps the easing's time within its duration and ends the launching state, so the
            // next update goes on to the code below this branch.
            launchTime_ = launchDuration_;
            if (kind_ == 0) {
                // Small change never homes: it counts where its flight ends.
                return true;
            }
        }
        position_ = launchOrigin_ +
                    launchVector_ * EasingQuart::EaseOut(launchTime_, 0.0f, launchDistance_, launchDuration_);
        // The last frame is kept for the trail.
        if (kind_ != LargeKind && frameCount >= 3 && StepFrameClock(dt)) {
            // With 7 frames the index runs from 0 to 5 and then back to 0.
            frame_ = (frame_ + 1) % (frameCount - 1);
        }
        return false;
    }

    // The large pickup first plays its frames once.
    if (kind_ == LargeKind && frame_ < frameCount - 1) {
        // The pickup hangs where its flight ended while these frames play; homing waits until the
        // last frame is reached.
        if (StepFrameClock(dt)) {
            ++frame_;
        }
        return false;
    }

    fw::Vec2f direction = target - position_;
    // A pickup exactly on the target has no direction to normalise; it keeps the zero vector and
    // is collected below.
    if (direction != fw::Vec2f::Zero) {
        direction.Normalize();
    }
    // From rest the cap of 400 is reached after 0.5 s of homing.
    homingSpeed_ = std::min(homingSpeed_ + HomingAcceleration * dt, HomingTopSpeed);
    position_ = position_ + direction * homingSpeed_ * dt;
    // The trail lies opposite the movement and grows with speed up to 5 units: 2.5 at speed 100,
    // the full 5 from 200 on.
    trailOffset_ = direction * std::min(homingSpeed_ / 200.0f, 1.0f) * -5.0f;
    frame_ = kind_ == LargeKind ? std::max(frameCount - 1, 0) : 0;
    if (fw::Vec2f::DistanceSquared(position_, target) > CollectDistanceSquared) {
        return false;
    }
    OnCollected();
    return true;
}

void Pickup::OnCollected() const {
    if (kind_ != LargeKind) {
        SoundManager::Instance().Play(CollectSound);
        return;
    }
    SoundManager::Instance().Play(LargeCollectSound);
    EffectsManager::Instance().Layer(1).Spawn(LargeCollectEffect, position_, 0.0f, 0.0f, 0, false, 0);
}

std::int32_t Pickup::Value() const noexcept {
    return PickupPool::ValueTable()[static_cast<std::size_t>(std::clamp(kind_, 0, KindCount - 1))];
}

void Pickup::Draw(fw::QuadBatch& batch, fw::Vec2f offset) {
    const std::int32_t frameCount = FrameCount();
    // Also covers a slot that was never activated: it has no strip, so its count is 0 and frame 0
    // is rejected.
    if (frame_ < 0 || frame_ >= frameCount) {
        return;
    }
    const std::shared_ptr<fw::Texture2DObject> texture = SpriteAtlasCatalog::Instance().GetTexture(SheetIndex, SheetSet);
    if (!texture) {
        return;
    }
    const fw::IntRect& source = (*frames_)[static_cast<std::size_t>(frame_)];
    // The position is the sprite's centre. Truncating after the offset is added puts the corner on
    // whole units.
    const fw::Vec2f at(
        static_cast<float>(fw::TruncateToInt32(offset.X + position_.X - static_cast<float>(source.Width / 2))),
        static_cast<float>(fw::TruncateToInt32(offset.Y + position_.Y - static_cast<float>(source.Height / 2))));
    if (kind_ != LargeKind && frameCount > 2 && !IsLaunching()) {
        trailOffset_ = fw::Vec2f(static_cast<float>(fw::TruncateToInt32(trailOffset_.X)),
                                 static_cast<float>(fw::TruncateToInt32(trailOffset_.Y)));
        batch.DrawAtPositionFromSource(texture, at + trailOffset_, (*frames_)[static_cast<std::size_t>(frameCount - 1)],
                                       fw::PackedColor::White);
    }
    batch.DrawAtPositionFromSource(texture, at, source, fw::PackedColor::White);
}

}  // namespace game
