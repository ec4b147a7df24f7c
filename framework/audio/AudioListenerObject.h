/*
 * Stores the listener's pose and velocity exactly as set. Cue::Apply3D uses Forward and Up without
 * normalising them, so they need to be unit length and at right angles for the angle and pan to
 * come out true.
 */
#pragma once

#include "framework/math/Vec3f.h"

namespace fw {

// Where a 3D sound is heard from, as SoundInstance::Apply3D reads it.
class AudioListenerObject {
public:
    const Vec3f& Forward() const noexcept { return forward_; }
    void SetForward(const Vec3f& value) noexcept { forward_ = value; }
    const Vec3f& Position() const noexcept { return position_; }
    void SetPosition(const Vec3f& value) noexcept { position_ = value; }
    const Vec3f& Up() const noexcept { return up_; }
    void SetUp(const Vec3f& value) noexcept { up_ = value; }
    const Vec3f& Velocity() const noexcept { return velocity_; }
    void SetVelocity(const Vec3f& value) noexcept { velocity_ = value; }

private:
    Vec3f forward_{0.0f, 0.0f, -1.0f};
    Vec3f position_{};
    Vec3f up_{0.0f, 1.0f, 0.0f};
    Vec3f velocity_{};
};

}  // namespace fw
