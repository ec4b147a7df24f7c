#include "framework/graphics/StockEffectD.h"

#include "framework/base/Errors.h"
#include "framework/graphics/BuiltinEffectCode.h"
#include "framework/graphics/BuiltinEffectParamNames.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/StockEffectMath.h"
#include "framework/resources/CubeTextureObject.h"
#include "framework/resources/Texture2DObject.h"

namespace fw {
namespace {

using Bits = StockEffectMath;

}  // namespace

StockEffectD::StockEffectD(const std::shared_ptr<RenderDevice>& device)
    : ShaderEffect(device, BuiltinEffectCode::EnvironmentMap().GetBytes()) {
    LookUpParameters(nullptr);
    lights_[0]->SetEnabled(true);
    SetReflectionAmount(1.0f);
    SetReflectionSpecular(Vec3f(0.0f, 0.0f, 0.0f));
    SetFresnelTerm(1.0f);
}

StockEffectD::StockEffectD(const StockEffectD* source) : ShaderEffect(source) {
    LookUpParameters(source);
    useFog_ = source->useFog_;
    fresnelOn_ = source->fresnelOn_;
    specularOn_ = source->specularOn_;
    world_ = source->world_;
    view_ = source->view_;
    projection_ = source->projection_;
    diffuse_ = source->diffuse_;
    emissive_ = source->emissive_;
    ambient_ = source->ambient_;
    alpha_ = source->alpha_;
    fogStart_ = source->fogStart_;
    fogEnd_ = source->fogEnd_;
}

std::shared_ptr<ShaderEffect> StockEffectD::Clone() const { return std::make_shared<StockEffectD>(this); }

void StockEffectD::LookUpParameters(const StockEffectD* source) {
    namespace names = BuiltinEffectParamNames;
    textureParam_ = StockEffectMath::RequireParameter(*this, names::Texture);
    environmentMapParam_ = StockEffectMath::RequireParameter(*this, names::EnvironmentMap);
    environmentMapAmountParam_ = StockEffectMath::RequireParameter(*this, names::EnvironmentMapAmount);
    environmentMapSpecularParam_ = StockEffectMath::RequireParameter(*this, names::EnvironmentMapSpecular);
    fresnelFactorParam_ = StockEffectMath::RequireParameter(*this, names::FresnelFactor);
    diffuseColorParam_ = StockEffectMath::RequireParameter(*this, names::DiffuseColor);
    emissiveColorParam_ = StockEffectMath::RequireParameter(*this, names::EmissiveColor);
    eyePositionParam_ = StockEffectMath::RequireParameter(*this, names::EyePosition);
    fogColorParam_ = StockEffectMath::RequireParameter(*this, names::FogColor);
    fogVectorParam_ = StockEffectMath::RequireParameter(*this, names::FogVector);
    worldParam_ = StockEffectMath::RequireParameter(*this, names::World);
    worldInverseTransposeParam_ = StockEffectMath::RequireParameter(*this, names::WorldInverseTranspose);
    worldViewProjParam_ = StockEffectMath::RequireParameter(*this, names::WorldViewProj);
    // The lights shine diffuse only: no specular parameter to write.
    for (int n = 0; n < 3; ++n) {
        lights_[n] = std::make_unique<EffectDirLight>(
            StockEffectMath::RequireParameter(*this, names::DirLightDirection[n]),
            StockEffectMath::RequireParameter(*this, names::DirLightDiffuseColor[n]), nullptr,
            source != nullptr ? source->lights_[n].get() : nullptr);
    }
}

void StockEffectD::SetWorld(const Matrix4& value) noexcept {
    world_ = value;
    dirtyBits_ |= Bits::DirtyWorldViewProj | Bits::DirtyWorld | Bits::DirtyFogVector;
}

void StockEffectD::SetView(const Matrix4& value) noexcept {
    view_ = value;
    dirtyBits_ |= Bits::DirtyWorldViewProj | Bits::DirtyEyePosition | Bits::DirtyFogVector;
}

void StockEffectD::SetProjection(const Matrix4& value) noexcept {
    projection_ = value;
    dirtyBits_ |= Bits::DirtyWorldViewProj;
}

void StockEffectD::SetDiffuse(const Vec3f& value) noexcept {
    diffuse_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectD::SetEmissive(const Vec3f& value) noexcept {
    emissive_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectD::SetAlpha(float value) noexcept {
    alpha_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectD::SetAmbient(const Vec3f& value) noexcept {
    ambient_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectD::SetUseFog(bool value) noexcept {
    if (useFog_ != value) {
        useFog_ = value;
        dirtyBits_ |= Bits::DirtyTechnique | Bits::DirtyFogEnable;
    }
}

void StockEffectD::SetFogStart(float value) noexcept {
    fogStart_ = value;
    dirtyBits_ |= Bits::DirtyFogVector;
}

void StockEffectD::SetFogEnd(float value) noexcept {
    fogEnd_ = value;
    dirtyBits_ |= Bits::DirtyFogVector;
}

Vec3f StockEffectD::GetFogColor() const { return fogColorParam_->GetVec3(); }

void StockEffectD::SetFogColor(const Vec3f& value) { fogColorParam_->AssignVec3(value); }

std::shared_ptr<Texture2DObject> StockEffectD::GetTexture() const {
    return std::dynamic_pointer_cast<Texture2DObject>(textureParam_->GetTexture());
}

void StockEffectD::SetTexture(std::shared_ptr<Texture2DObject> texture) { textureParam_->AssignTexture(std::move(texture)); }

std::shared_ptr<CubeTextureObject> StockEffectD::GetReflectionCube() const {
    return std::dynamic_pointer_cast<CubeTextureObject>(environmentMapParam_->GetTexture());
}

void StockEffectD::SetReflectionCube(std::shared_ptr<CubeTextureObject> texture) {
    environmentMapParam_->AssignTexture(std::move(texture));
}

float StockEffectD::GetReflectionAmount() const { return environmentMapAmountParam_->GetFloat(); }

void StockEffectD::SetReflectionAmount(float value) { environmentMapAmountParam_->AssignFloat(value); }

Vec3f StockEffectD::GetReflectionSpecular() const { return environmentMapSpecularParam_->GetVec3(); }

void StockEffectD::SetReflectionSpecular(const Vec3f& value) {
    environmentMapSpecularParam_->AssignVec3(value);
    const bool specularOn = value != Vec3f(0.0f, 0.0f, 0.0f);
    if (specularOn != specularOn_) {
        specularOn_ = specularOn;
        dirtyBits_ |= Bits::DirtyTechnique;
    }
}

float StockEffectD::GetFresnelTerm() const { return fresnelFactorParam_->GetFloat(); }

void StockEffectD::SetFresnelTerm(float value) {
    fresnelFactorParam_->AssignFloat(value);
    const bool fresnelOn = value != 0.0f;
    if (fresnelOn != fresnelOn_) {
        fresnelOn_ = fresnelOn;
        dirtyBits_ |= Bits::DirtyTechnique;
    }
}

void StockEffectD::SetUseLighting(bool value) {
    if (!value) {
        throw NotSupportedError("the environment-map effect is always lit");
    }
}

void StockEffectD::ApplyStandardLighting() {
    ambient_ = StockEffectMath::ApplyThreeLightRig(*lights_[0], *lights_[1], *lights_[2]);
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectD::PreApply() {
    dirtyBits_ = StockEffectMath::UpdateWorldViewProjAndFog(dirtyBits_, world_, view_, projection_, worldView_, useFog_,
                                                            fogStart_, fogEnd_, *worldViewProjParam_,
                                                            *fogVectorParam_);
    dirtyBits_ = StockEffectMath::UpdateLightingMatrices(dirtyBits_, world_, view_, *worldParam_,
                                                         *worldInverseTransposeParam_, *eyePositionParam_);
    if ((dirtyBits_ & Bits::DirtyMaterialColor) != 0) {
        StockEffectMath::UpdateMaterialColor(true, alpha_, diffuse_, emissive_, ambient_, *diffuseColorParam_,
                                             *emissiveColorParam_);
        dirtyBits_ &= ~Bits::DirtyMaterialColor;
    }
    // Light 0 alone takes the cheaper one-light technique.
    const bool singleLight = !lights_[1]->GetEnabled() && !lights_[2]->GetEnabled();
    if (singleLight != singleLight_) {
        singleLight_ = singleLight;
        dirtyBits_ |= Bits::DirtyTechnique;
    }
    if ((dirtyBits_ & Bits::DirtyTechnique) != 0) {
        const std::int32_t index =
            (useFog_ ? 0 : 1) + (fresnelOn_ ? 2 : 0) + (specularOn_ ? 4 : 0) + (singleLight_ ? 8 : 0);
        // Selected before the bit is cleared: a binary short of techniques keeps failing loudly
        // instead of drawing on with the technique it had.
        SelectTechnique(GetTechniques().GetAt(index));
        dirtyBits_ &= ~Bits::DirtyTechnique;
    }
}

}  // namespace fw
