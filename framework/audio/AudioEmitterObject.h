/*
 * Stores the placement of one sound source as plain values: what a setter was given is what the
 * getter returns, with no normalising. A new object sits at the origin at rest, facing negative Z
 * with Y up, with a Doppler scale of 1.
 */
#pragma once

#include "framework/base/Errors.h"
#include "framework/math/Vec3f.h"

namespace fw {

// Where a 3D sound comes from, as SoundInstance::Apply3D reads it.
class AudioEmitterObject {
public:
    float DopplerScale() const noexcept { return dopplerScale_; }
    void SetDopplerScale(float value) {
        // Negating the test also refuses NaN, for which value < 0 would be false.
        if (!(value >= 0.0f)) {
            throw ArgumentOutOfRangeError("DopplerScale: must be 0 or more");
        }
        dopplerScale_ = value;
    }
    const Vec3f& Forward() const noexcept { return forward_; }
    void SetForward(const Vec3f& value) noexcept { forward_ = value; }
    const Vec3f& Position() const noexcept { return position_; }
    void SetPosition(const Vec3f& value) noexcept { position_ = value; }
    const Vec3f& Up() const noexcept { return up_; }
    void SetUp(const Vec3f& value) noexcept { up_ = value; }
    const Vec3f& Velocity() const noexcept { return velocity_; }
    void SetVelocity(const Vec3f& value) noexcept { velocity_ = value; }

private:
    float dopplerScale_ = 1.0f;
    Vec3f forward_{0.0f, 0.0f, -1.0f};
    Vec3f position_{};
    Vec3f up_{0.0f, 1.0f, 0.0f};
    Vec3f velocity_{};
};

}  // namespace fw
