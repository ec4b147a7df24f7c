#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/EffectMatrices.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/math/Matrix4.h"
#include "framework/math/Vec3f.h"

namespace fw {

class EffectParam;
class Texture2DObject;

// The two-texture built-in effect: two textures, each on its own texture coordinates, modulating
// each other and the material colour (optionally the vertex colour too), optional fog, no
// lighting. Setters only store and mark dirty bits (StockEffectMath); the pre-apply step uploads
// what is marked and picks one of four techniques.
class StockEffectC : public ShaderEffect, public EffectMatrices {
public:
    explicit StockEffectC(const std::shared_ptr<RenderDevice>& device);
    // A clone recomputes everything, its technique included, at its first application. The
    // textures travel with the parameters the base copies.
    explicit StockEffectC(const StockEffectC* source);

    std::shared_ptr<ShaderEffect> Clone() const override;
    void PreApply() override;

    const Matrix4& GetWorld() const noexcept override { return world_; }
    void SetWorld(const Matrix4& value) noexcept override;
    const Matrix4& GetView() const noexcept override { return view_; }
    void SetView(const Matrix4& value) noexcept override;
    const Matrix4& GetProjection() const noexcept override { return projection_; }
    void SetProjection(const Matrix4& value) noexcept override;

    const Vec3f& GetDiffuse() const noexcept { return diffuse_; }
    void SetDiffuse(const Vec3f& value) noexcept;
    float GetAlpha() const noexcept { return alpha_; }
    void SetAlpha(float value) noexcept;
    bool GetUseFog() const noexcept { return useFog_; }
    void SetUseFog(bool value) noexcept;
    float GetFogStart() const noexcept { return fogStart_; }
    void SetFogStart(float value) noexcept;
    float GetFogEnd() const noexcept { return fogEnd_; }
    void SetFogEnd(float value) noexcept;
    Vec3f GetFogColor() const;
    void SetFogColor(const Vec3f& value);
    std::shared_ptr<Texture2DObject> GetTexture() const;
    void SetTexture(std::shared_ptr<Texture2DObject> texture);
    std::shared_ptr<Texture2DObject> GetSecondTexture() const;
    void SetSecondTexture(std::shared_ptr<Texture2DObject> texture);
    bool GetUseVertexColor() const noexcept { return useVertexColor_; }
    void SetUseVertexColor(bool value) noexcept;

    // What the next pre-apply step still has to do.
    std::int32_t GetDirtyBits() const noexcept { return dirtyBits_; }

protected:
    const char* TypeName() const noexcept override { return "StockEffectC"; }

private:
    void LookUpParameters();

    std::shared_ptr<EffectParam> textureParam_;
    std::shared_ptr<EffectParam> secondTextureParam_;
    std::shared_ptr<EffectParam> diffuseColorParam_;
    std::shared_ptr<EffectParam> fogColorParam_;
    std::shared_ptr<EffectParam> fogVectorParam_;
    std::shared_ptr<EffectParam> worldViewProjParam_;
    bool useFog_ = false;
    bool useVertexColor_ = false;
    Matrix4 world_ = Matrix4::Identity();
    Matrix4 view_ = Matrix4::Identity();
    Matrix4 projection_ = Matrix4::Identity();
    Matrix4 worldView_;
    Vec3f diffuse_ = Vec3f(1.0f, 1.0f, 1.0f);
    float alpha_ = 1.0f;
    float fogStart_ = 0.0f;
    float fogEnd_ = 1.0f;
    std::int32_t dirtyBits_ = -1;
};

}  // namespace fw
