#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/EffectDirLight.h"
#include "framework/graphics/EffectMatrices.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/math/Matrix4.h"
#include "framework/math/Vec3f.h"

namespace fw {

class CubeTextureObject;
class EffectParam;
class Texture2DObject;

// The environment-map built-in effect: a texture lit by an ambient colour and three directional
// lights (diffuse only: their specular colours are kept but never reach the shader), blended toward
// a cube environment map by an amount, optionally weighted by a fresnel term and optionally adding
// a specular colour where the map's alpha says so; optional fog. Lighting is always on. Setters
// only store and mark dirty bits (StockEffectMath); the pre-apply step uploads what is marked and
// picks one of sixteen techniques.
class StockEffectD : public ShaderEffect, public EffectMatrices {
public:
    // Light 0 is switched on (with zero colours until set); environment amount 1, environment
    // specular (0, 0, 0), fresnel factor 1.
    explicit StockEffectD(const std::shared_ptr<RenderDevice>& device);
    // A clone copies the settings and lights and recomputes everything at its first application.
    explicit StockEffectD(const StockEffectD* source);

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
    const Vec3f& GetEmissive() const noexcept { return emissive_; }
    void SetEmissive(const Vec3f& value) noexcept;
    float GetAlpha() const noexcept { return alpha_; }
    void SetAlpha(float value) noexcept;
    const Vec3f& GetAmbient() const noexcept { return ambient_; }
    void SetAmbient(const Vec3f& value) noexcept;
    EffectDirLight& GetLight0() noexcept { return *lights_[0]; }
    EffectDirLight& GetLight1() noexcept { return *lights_[1]; }
    EffectDirLight& GetLight2() noexcept { return *lights_[2]; }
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
    std::shared_ptr<CubeTextureObject> GetReflectionCube() const;
    void SetReflectionCube(std::shared_ptr<CubeTextureObject> texture);
    // How far the lit texture gives way to the environment map, 0 to 1.
    float GetReflectionAmount() const;
    void SetReflectionAmount(float value);
    // Added where the environment map's alpha is high; (0, 0, 0) takes the techniques without it.
    Vec3f GetReflectionSpecular() const;
    void SetReflectionSpecular(const Vec3f& value);
    // The power of the fresnel term; 0 takes the techniques without it.
    float GetFresnelTerm() const;
    void SetFresnelTerm(float value);
    // Always true; switching lighting off is a NotSupportedError.
    bool GetUseLighting() const noexcept { return true; }
    void SetUseLighting(bool value);

    // The standard three lights and their ambient colour.
    void ApplyStandardLighting();

    // What the next pre-apply step still has to do.
    std::int32_t GetDirtyBits() const noexcept { return dirtyBits_; }

protected:
    const char* TypeName() const noexcept override { return "StockEffectD"; }

private:
    void LookUpParameters(const StockEffectD* source);

    std::shared_ptr<EffectParam> textureParam_;
    std::shared_ptr<EffectParam> environmentMapParam_;
    std::shared_ptr<EffectParam> environmentMapAmountParam_;
    std::shared_ptr<EffectParam> environmentMapSpecularParam_;
    std::shared_ptr<EffectParam> fresnelFactorParam_;
    std::shared_ptr<EffectParam> diffuseColorParam_;
    std::shared_ptr<EffectParam> emissiveColorParam_;
    std::shared_ptr<EffectParam> eyePositionParam_;
    std::shared_ptr<EffectParam> fogColorParam_;
    std::shared_ptr<EffectParam> fogVectorParam_;
    std::shared_ptr<EffectParam> worldParam_;
    std::shared_ptr<EffectParam> worldInverseTransposeParam_;
    std::shared_ptr<EffectParam> worldViewProjParam_;
    std::unique_ptr<EffectDirLight> lights_[3];
    bool singleLight_ = false;
    bool useFog_ = false;
    bool fresnelOn_ = false;
    bool specularOn_ = false;
    Matrix4 world_ = Matrix4::Identity();
    Matrix4 view_ = Matrix4::Identity();
    Matrix4 projection_ = Matrix4::Identity();
    Matrix4 worldView_;
    Vec3f diffuse_ = Vec3f(1.0f, 1.0f, 1.0f);
    Vec3f emissive_;
    Vec3f ambient_;
    float alpha_ = 1.0f;
    float fogStart_ = 0.0f;
    float fogEnd_ = 1.0f;
    std::int32_t dirtyBits_ = -1;
};

}  // namespace fw
