#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/EffectMatrices.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/graphics/StockEffectLitSettings.h"
#include "framework/math/Matrix4.h"
#include "framework/math/Vec3f.h"

namespace fw {

class CubeTextureObject;
class EffectParam;
class RenderDevice;

// The environment-map built-in effect: a texture lit by an ambient colour and three directional
// lights (diffuse only: their specular colours are kept but never reach the shader), blended toward
// a cube environment map by an amount, optionally weighted by a fresnel term and optionally adding
// a specular colour where the map's alpha says so; optional fog. Lighting is always on. Setters
// only store and mark dirty bits (StockEffectMath); the pre-apply step uploads what is marked and
// picks one of sixteen techniques.
class StockEffectD : public ShaderEffect, public EffectMatrices, public StockEffectLitSettings {
public:
    // Light 0 is switched on (with zero colours until set); environment amount 1, environment
    // specular (0, 0, 0), fresnel factor 1.
    explicit StockEffectD(const std::shared_ptr<RenderDevice>& device);
    // A clone copies the settings and lights and recomputes everything at its first application.
    explicit StockEffectD(const StockEffectD* source);

    std::shared_ptr<ShaderEffect> Clone() const override;
    void PreApply() override;

    const Matrix4& GetWorld() const noexcept override { return world_; }
    void SetWorld(const Matrix4& value) noexcept override { StoreWorld(value); }
    const Matrix4& GetView() const noexcept override { return view_; }
    void SetView(const Matrix4& value) noexcept override { StoreView(value); }
    const Matrix4& GetProjection() const noexcept override { return projection_; }
    void SetProjection(const Matrix4& value) noexcept override { StoreProjection(value); }

    // InvalidCastError when the parameter was given a texture of another kind.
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
    void ApplyStandardLighting() { ApplyLightRig(); }

protected:
    const char* TypeName() const noexcept override { return "StockEffectD"; }

private:
    void LookUpParameters();

    std::shared_ptr<EffectParam> environmentMapParam_;
    std::shared_ptr<EffectParam> environmentMapAmountParam_;
    std::shared_ptr<EffectParam> environmentMapSpecularParam_;
    std::shared_ptr<EffectParam> fresnelFactorParam_;
    bool fresnelOn_ = false;
    bool specularOn_ = false;
};

}  // namespace fw
