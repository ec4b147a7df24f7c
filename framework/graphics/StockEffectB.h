#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/EffectMatrices.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/graphics/StockEffectLitSettings.h"
#include "framework/math/Matrix4.h"
#include "framework/math/Vec3f.h"

namespace fw {

class RenderDevice;

// The general-purpose lit built-in effect: a material of diffuse, emissive and specular colour,
// optional lighting from an ambient colour and three directional lights (per vertex, or per pixel),
// optional fog, texture and vertex colours. Setters only store and mark dirty bits
// (StockEffectMath); the pre-apply step uploads what is marked and picks one of 32 techniques.
class StockEffectB : public ShaderEffect, public EffectMatrices, public StockEffectLitSettings {
public:
    // Light 0 is switched on (with zero colours until set), specular white, specular power 16.
    explicit StockEffectB(const std::shared_ptr<RenderDevice>& device);
    // A clone copies the settings and lights and recomputes everything at its first application.
    explicit StockEffectB(const StockEffectB* source);

    std::shared_ptr<ShaderEffect> Clone() const override;
    void PreApply() override;

    const Matrix4& GetWorld() const noexcept override { return world_; }
    void SetWorld(const Matrix4& value) noexcept override { StoreWorld(value); }
    const Matrix4& GetView() const noexcept override { return view_; }
    void SetView(const Matrix4& value) noexcept override { StoreView(value); }
    const Matrix4& GetProjection() const noexcept override { return projection_; }
    void SetProjection(const Matrix4& value) noexcept override { StoreProjection(value); }

    using StockEffectLitSettings::GetShininess;
    using StockEffectLitSettings::GetSpecular;
    using StockEffectLitSettings::SetShininess;
    using StockEffectLitSettings::SetSpecular;
    bool GetUseLighting() const noexcept { return useLighting_; }
    void SetUseLighting(bool value) noexcept;
    bool GetUsePerPixelLighting() const noexcept { return usePerPixelLighting_; }
    void SetUsePerPixelLighting(bool value) noexcept;
    bool GetUseTexture() const noexcept { return useTexture_; }
    void SetUseTexture(bool value) noexcept;
    bool GetUseVertexColor() const noexcept { return useVertexColor_; }
    void SetUseVertexColor(bool value) noexcept;

    // Lighting on, with the standard three lights and their ambient colour.
    void ApplyStandardLighting();

protected:
    const char* TypeName() const noexcept override { return "StockEffectB"; }

private:
    bool useLighting_ = false;
    bool usePerPixelLighting_ = false;
    bool useTexture_ = false;
    bool useVertexColor_ = false;
};

}  // namespace fw
