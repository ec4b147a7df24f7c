#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "framework/graphics/EffectMatrices.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/graphics/StockEffectLitSettings.h"
#include "framework/math/Matrix4.h"
#include "framework/math/Vec3f.h"

namespace fw {

class EffectParam;
class RenderDevice;

// The skinned built-in effect: each vertex is moved by a weighted blend of 1, 2 or 4 matrices of a
// bone palette (at most MaxBones), then textured and lit from an ambient colour and three
// directional lights with specular colours, per vertex or per pixel; optional fog. Lighting is
// always on. Setters only store and mark dirty bits (StockEffectMath); the pre-apply step uploads
// what is marked and picks one of eighteen techniques.
class StockEffectE : public ShaderEffect, public EffectMatrices, public StockEffectLitSettings {
public:
    static constexpr std::int32_t MaxBones = 72;

    // Light 0 is switched on (with zero colours until set), specular white, specular power 16, a
    // palette of MaxBones identity matrices.
    explicit StockEffectE(const std::shared_ptr<RenderDevice>& device);
    // A clone copies the settings, the lights and (with the parameters) the palette, and
    // recomputes everything at its first application.
    explicit StockEffectE(const StockEffectE* source);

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
    bool GetUsePerPixelLighting() const noexcept { return usePerPixelLighting_; }
    void SetUsePerPixelLighting(bool value) noexcept;
    // Bone weights per vertex: 1, 2 or 4 (ArgumentOutOfRangeError otherwise, nothing changed). The
    // technique is looked up again even when the value does not change.
    std::int32_t GetBoneInfluences() const noexcept { return boneInfluences_; }
    void SetBoneInfluences(std::int32_t value);
    // The first matrices.size() matrices of the palette; the rest keep their values.
    // ArgumentNullError for none, ArgumentError for more than MaxBones; nothing is written then.
    void SetBonePalette(std::span<const Matrix4> matrices);
    // The first count matrices of the palette, each with M44 = 1 (the shader treats the palette as
    // affine). ArgumentOutOfRangeError for a count outside 1 to MaxBones.
    std::vector<Matrix4> GetBonePalette(std::int32_t count) const;
    // Always true; switching lighting off is a NotSupportedError.
    bool GetUseLighting() const noexcept { return true; }
    void SetUseLighting(bool value);

    // The standard three lights and their ambient colour.
    void ApplyStandardLighting() { ApplyLightRig(); }

protected:
    const char* TypeName() const noexcept override { return "StockEffectE"; }

private:
    void LookUpBones();

    std::shared_ptr<EffectParam> bonesParam_;
    bool usePerPixelLighting_ = false;
    std::int32_t boneInfluences_ = 4;
};

}  // namespace fw
