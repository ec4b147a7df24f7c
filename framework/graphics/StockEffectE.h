#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "framework/graphics/EffectDirLight.h"
#include "framework/graphics/EffectMatrices.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/math/Matrix4.h"
#include "framework/math/Vec3f.h"

namespace fw {

class EffectParam;
class Texture2DObject;

// The skinned built-in effect: each vertex is moved by a weighted blend of 1, 2 or 4 matrices of a
// bone palette (at most MaxBones), then textured and lit from an ambient colour and three
// directional lights with specular colours, per vertex or per pixel; optional fog. Lighting is
// always on. Setters only store and mark dirty bits (StockEffectMath); the pre-apply step uploads
// what is marked and picks one of eighteen techniques.
class StockEffectE : public ShaderEffect, public EffectMatrices {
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
    void SetWorld(const Matrix4& value) noexcept override;
    const Matrix4& GetView() const noexcept override { return view_; }
    void SetView(const Matrix4& value) noexcept override;
    const Matrix4& GetProjection() const noexcept override { return projection_; }
    void SetProjection(const Matrix4& value) noexcept override;

    const Vec3f& GetDiffuse() const noexcept { return diffuse_; }
    void SetDiffuse(const Vec3f& value) noexcept;
    const Vec3f& GetEmissive() const noexcept { return emissive_; }
    void SetEmissive(const Vec3f& value) noexcept;
    Vec3f GetSpecular() const;
    void SetSpecular(const Vec3f& value);
    float GetShininess() const;
    void SetShininess(float value);
    float GetAlpha() const noexcept { return alpha_; }
    void SetAlpha(float value) noexcept;
    bool GetUsePerPixelLighting() const noexcept { return usePerPixelLighting_; }
    void SetUsePerPixelLighting(bool value) noexcept;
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
    void ApplyStandardLighting();

    // What the next pre-apply step still has to do.
    std::int32_t GetDirtyBits() const noexcept { return dirtyBits_; }

protected:
    const char* TypeName() const noexcept override { return "StockEffectE"; }

private:
    void LookUpParameters(const StockEffectE* source);

    std::shared_ptr<EffectParam> textureParam_;
    std::shared_ptr<EffectParam> diffuseColorParam_;
    std::shared_ptr<EffectParam> emissiveColorParam_;
    std::shared_ptr<EffectParam> specularColorParam_;
    std::shared_ptr<EffectParam> specularPowerParam_;
    std::shared_ptr<EffectParam> eyePositionParam_;
    std::shared_ptr<EffectParam> fogColorParam_;
    std::shared_ptr<EffectParam> fogVectorParam_;
    std::shared_ptr<EffectParam> worldParam_;
    std::shared_ptr<EffectParam> worldInverseTransposeParam_;
    std::shared_ptr<EffectParam> worldViewProjParam_;
    std::shared_ptr<EffectParam> bonesParam_;
    std::unique_ptr<EffectDirLight> lights_[3];
    bool usePerPixelLighting_ = false;
    bool singleLight_ = false;
    bool useFog_ = false;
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
    std::int32_t boneInfluences_ = 4;
    std::int32_t dirtyBits_ = -1;
};

}  // namespace fw
