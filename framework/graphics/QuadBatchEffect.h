#pragma once

#include <memory>
#include <optional>

#include "framework/graphics/ShaderEffect.h"
#include "framework/math/Matrix4.h"
#include "framework/resources/ViewportValue.h"

namespace fw {

class EffectParam;
class RenderDevice;

// The built-in effect of the sprite batch: carries pixel coordinates to clip space through one
// matrix, the orthographic projection of the current viewport (recomputed only when the viewport's
// size changes), with the caller's transform applied first when there is one.
class QuadBatchEffect : public ShaderEffect {
public:
    // The name of the effect's one matrix parameter.
    static constexpr const char* TransformParameterName = "MatrixTransform";

    explicit QuadBatchEffect(const std::shared_ptr<RenderDevice>& device);
    // A clone: no transform, and a projection still to be computed.
    explicit QuadBatchEffect(const QuadBatchEffect* source);

    std::shared_ptr<ShaderEffect> Clone() const override;
    void PreApply() override;

    std::optional<Matrix4> GetTransform() const noexcept { return transform_; }
    void SetTransform(const std::optional<Matrix4>& transform) noexcept { transform_ = transform; }
    const Matrix4& GetProjection() const noexcept { return projection_; }
    const std::shared_ptr<EffectParam>& GetTransformParam() const noexcept { return transformParam_; }

protected:
    const char* TypeName() const noexcept override { return "QuadBatchEffect"; }

private:
    void LookUpParameters();

    std::shared_ptr<EffectParam> transformParam_;
    ViewportValue cachedViewport_;
    Matrix4 projection_;
    std::optional<Matrix4> transform_;
};

}  // namespace fw
