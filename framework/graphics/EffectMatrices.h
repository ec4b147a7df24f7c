#pragma once

#include "framework/math/Matrix4.h"

namespace fw {

// The world, view and projection setters that the built-in effects share. A model sets these on
// every effect of a mesh before drawing it, so an effect without them cannot draw a model.
class EffectMatrices {
public:
    virtual ~EffectMatrices() = default;

    virtual const Matrix4& GetWorld() const noexcept = 0;
    virtual void SetWorld(const Matrix4& value) noexcept = 0;
    virtual const Matrix4& GetView() const noexcept = 0;
    virtual void SetView(const Matrix4& value) noexcept = 0;
    virtual const Matrix4& GetProjection() const noexcept = 0;
    virtual void SetProjection(const Matrix4& value) noexcept = 0;

protected:
    EffectMatrices() = default;
    EffectMatrices(const EffectMatrices&) = default;
    EffectMatrices& operator=(const EffectMatrices&) = default;
};

}  // namespace fw
