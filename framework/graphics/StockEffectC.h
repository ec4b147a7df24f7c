#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/EffectMatrices.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/graphics/StockEffectSettings.h"
#include "framework/math/Matrix4.h"
#include "framework/math/Vec3f.h"

namespace fw {

class EffectParam;
class RenderDevice;
class Texture2DObject;

// The two-texture built-in effect: two textures, each on its own texture coordinates, modulating
// each other and the material colour (optionally the vertex colour too), optional fog, no
// lighting. Setters only store and mark dirty bits (StockEffectMath); the pre-apply step uploads
// what is marked and picks one of four techniques.
class StockEffectC : public ShaderEffect, public EffectMatrices, public StockEffectSettings {
public:
    explicit StockEffectC(const std::shared_ptr<RenderDevice>& device);
    // A clone recomputes everything, its technique included, at its first application. The
    // textures travel with the parameters the base copies.
    explicit StockEffectC(const StockEffectC* source);

    std::shared_ptr<ShaderEffect> Clone() const override;
    void PreApply() override;

    const Matrix4& GetWorld() const noexcept override { return world_; }
    void SetWorld(const Matrix4& value) noexcept override { StoreWorld(value); }
    const Matrix4& GetView() const noexcept override { return view_; }
    void SetView(const Matrix4& value) noexcept override { StoreView(value); }
    const Matrix4& GetProjection() const noexcept override { return projection_; }
    void SetProjection(const Matrix4& value) noexcept override { StoreProjection(value); }

    // InvalidCastError when the parameter was given a texture of another kind.
    std::shared_ptr<Texture2DObject> GetSecondTexture() const;
    void SetSecondTexture(std::shared_ptr<Texture2DObject> texture);
    bool GetUseVertexColor() const noexcept { return useVertexColor_; }
    void SetUseVertexColor(bool value) noexcept;

protected:
    const char* TypeName() const noexcept override { return "StockEffectC"; }

private:
    std::shared_ptr<EffectParam> secondTextureParam_;
    bool useVertexColor_ = false;
};

}  // namespace fw
