/*
 * Plays attack swings once through and draws them at a shared anchor. Init fixes angle and
 * mirroring for the whole swing, Update advances at most one frame per call and reports the end,
 * and the pool passes that report to its ring.
 */
#include "game/world/SlashEffect.h"

#include <memory>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"

namespace game {
namespace {

constexpr std::int32_t MirroredVertically = 2;

}  // namespace

void SlashEffect::Init(const AnimatedStrip& strip, float angle) {
    strip_ = strip;
    angle_ = angle;
    // Expects an angle between -pi and pi: 3.0 points backwards and is mirrored, 1.0 is not, but
    // 6.0 would be mirrored although it points forwards.
    mirror_ = angle < -MirrorAngle || angle > MirrorAngle ? MirroredVertically : 0;
    frameClock_ = 0.0f;
    frame_ = 0;
}

bool SlashEffect::Update(float dt) {
    frameClock_ += dt;
    if (frameClock_ < strip_.frameTime) {
        return false;
    }
    frameClock_ -= strip_.frameTime;
    ++frame_;
    // At or past the end, so that an empty strip ends too.
    return frame_ >= strip_.FrameCount();
}

void SlashEffect::Draw(fw::QuadBatch& batch, fw::Vec2f at) const {
    const fw::IntRect* source = strip_.FrameAt(frame_);
    const std::shared_ptr<fw::Texture2DObject> texture = source != nullptr ? strip_.Texture() : nullptr;
    if (!texture) {
        return;
    }
    batch.DrawAtPositionUniformScale(texture, at, *source, fw::PackedColor::White, angle_, strip_.origin, 1.0f,
                                     mirror_, 0.0f);
}

void SlashPool::Add(const AnimatedStrip& strip, float angle) {
    ring_.Add().Init(strip, angle);
}

void SlashPool::Update(float dt) {
    ring_.Update([dt](SlashEffect& slash) { return slash.Update(dt); });
}

void SlashPool::Draw(fw::QuadBatch& batch, fw::Vec2f anchor, fw::Vec2f camera) const {
    // Rounded once for the whole pool, so all slashes sit on the same whole pixel.
    const fw::Vec2f at(static_cast<float>(fw::TruncateToInt32(anchor.X + camera.X)),
                       static_cast<float>(fw::TruncateToInt32(anchor.Y + camera.Y)));
    ring_.ForEach([&](const SlashEffect& slash) { slash.Draw(batch, at); });
}

}  // namespace game
