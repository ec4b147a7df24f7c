#include "framework/graphics/StockEffectB.h"

#include "framework/graphics/BuiltinEffectCode.h"
#include "framework/graphics/BuiltinEffectParamNames.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/StockEffectMath.h"
#include "framework/resources/Texture2DObject.h"

namespace fw {
namespace {

using Bits = StockEffectMath;

}  // namespace

StockEffectB::StockEffectB(const std::shared_ptr<RenderDevice>& device)
    : ShaderEffect(device, BuiltinEffectCode::Lit().GetBytes()) {
    LookUpParameters(nullptr);
    lights_[0]->SetEnabled(true);
    SetSpecular(Vec3f(1.0f, 1.0f, 1.0f));
    SetShininess(16.0f);
}

StockEffectB::StockEffectB(const StockEffectB* source) : ShaderEffect(source) {
    LookUpParameters(source);
    useLighting_ = source->useLighting_;
    usePerPixelLighting_ = source->usePerPixelLighting_;
    useFog_ = source->useFog_;
    useTexture_ = source->useTexture_;
    useVertexColor_ = source->useVertexColor_;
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

std::shared_ptr<ShaderEffect> StockEffectB::Clone() const { return std::make_shared<StockEffectB>(this); }

void StockEffectB::LookUpParameters(const StockEffectB* source) {
    namespace names = BuiltinEffectParamNames;
    textureParam_ = StockEffectMath::RequireParameter(*this, names::Texture);
    diffuseColorParam_ = StockEffectMath::RequireParameter(*this, names::DiffuseColor);
    emissiveColorParam_ = StockEffectMath::RequireParameter(*this, names::EmissiveColor);
    specularColorParam_ = StockEffectMath::RequireParameter(*this, names::SpecularColor);
    specularPowerParam_ = StockEffectMath::RequireParameter(*this, names::SpecularPower);
    eyePositionParam_ = StockEffectMath::RequireParameter(*this, names::EyePosition);
    fogColorParam_ = StockEffectMath::RequireParameter(*this, names::FogColor);
    fogVectorParam_ = StockEffectMath::RequireParameter(*this, names::FogVector);
    worldParam_ = StockEffectMath::RequireParameter(*this, names::World);
    worldInverseTransposeParam_ = StockEffectMath::RequireParameter(*this, names::WorldInverseTranspose);
    worldViewProjParam_ = StockEffectMath::RequireParameter(*this, names::WorldViewProj);
    for (int n = 0; n < 3; ++n) {
        lights_[n] = std::make_unique<EffectDirLight>(
            StockEffectMath::RequireParameter(*this, names::DirLightDirection[n]),
            StockEffectMath::RequireParameter(*this, names::DirLightDiffuseColor[n]),
            StockEffectMath::RequireParameter(*this, names::DirLightSpecularColor[n]),
            source != nullptr ? source->lights_[n].get() : nullptr);
    }
}

void StockEffectB::SetWorld(const Matrix4& value) noexcept {
    world_ = value;
    dirtyBits_ |= Bits::DirtyWorldViewProj | Bits::DirtyWorld | Bits::DirtyFogVector;
}

void StockEffectB::SetView(const Matrix4& value) noexcept {
    view_ = value;
    dirtyBits_ |= Bits::DirtyWorldViewProj | Bits::DirtyEyePosition | Bits::DirtyFogVector;
}

void StockEffectB::SetProjection(const Matrix4& value) noexcept {
    projection_ = value;
    dirtyBits_ |= Bits::DirtyWorldViewProj;
}

void StockEffectB::SetDiffuse(const Vec3f& value) noexcept {
    diffuse_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectB::SetEmissive(const Vec3f& value) noexcept {
    emissive_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

Vec3f StockEffectB::GetSpecular() const { return specularColorParam_->GetVec3(); }

void StockEffectB::SetSpecular(const Vec3f& value) { specularColorParam_->AssignVec3(value); }

float StockEffectB::GetShininess() const { return specularPowerParam_->GetFloat(); }

void StockEffectB::SetShininess(float value) { specularPowerParam_->AssignFloat(value); }

void StockEffectB::SetAlpha(float value) noexcept {
    alpha_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectB::SetUseLighting(bool value) noexcept {
    if (useLighting_ != value) {
        useLighting_ = value;
        dirtyBits_ |= Bits::DirtyTechnique | Bits::DirtyMaterialColor;
    }
}

void StockEffectB::SetUsePerPixelLighting(bool value) noexcept {
    if (usePerPixelLighting_ != value) {
        usePerPixelLighting_ = value;
        dirtyBits_ |= Bits::DirtyTechnique;
    }
}

void StockEffectB::SetAmbient(const Vec3f& value) noexcept {
    ambient_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectB::SetUseFog(bool value) noexcept {
    if (useFog_ != value) {
        useFog_ = value;
        dirtyBits_ |= Bits::DirtyTechnique | Bits::DirtyFogEnable;
    }
}

void StockEffectB::SetFogStart(float value) noexcept {
    fogStart_ = value;
    dirtyBits_ |= Bits::DirtyFogVector;
}

void StockEffectB::SetFogEnd(float value) noexcept {
    fogEnd_ = value;
    dirtyBits_ |= Bits::DirtyFogVector;
}

Vec3f StockEffectB::GetFogColor() const { return fogColorParam_->GetVec3(); }

void StockEffectB::SetFogColor(const Vec3f& value) { fogColorParam_->AssignVec3(value); }

void StockEffectB::SetUseTexture(bool value) noexcept {
    if (useTexture_ != value) {
        useTexture_ = value;
        dirtyBits_ |= Bits::DirtyTechnique;
    }
}

std::shared_ptr<Texture2DObject> StockEffectB::GetTexture() const {
    return std::dynamic_pointer_cast<Texture2DObject>(textureParam_->GetTexture());
}

void StockEffectB::SetTexture(std::shared_ptr<Texture2DObject> texture) { textureParam_->AssignTexture(std::move(texture)); }

void StockEffectB::SetUseVertexColor(bool value) noexcept {
    if (useVertexColor_ != value) {
        useVertexColor_ = value;
        dirtyBits_ |= Bits::DirtyTechnique;
    }
}

void StockEffectB::ApplyStandardLighting() {
    SetUseLighting(true);
    ambient_ = StockEffectMath::ApplyThreeLightRig(*lights_[0], *lights_[1], *lights_[2]);
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectB::PreApply() {
    dirtyBits_ = StockEffectMath::UpdateWorldViewProjAndFog(dirtyBits_, world_, view_, projection_, worldView_, useFog_,
                                                            fogStart_, fogEnd_, *worldViewProjParam_,
                                                            *fogVectorParam_);
    if ((dirtyBits_ & Bits::DirtyMaterialColor) != 0) {
        StockEffectMath::UpdateMaterialColor(useLighting_, alpha_, diffuse_, emissive_, ambient_, *diffuseColorParam_,
                                             *emissiveColorParam_);
        dirtyBits_ &= ~Bits::DirtyMaterialColor;
    }
    if (useLighting_) {
        dirtyBits_ = StockEffectMath::UpdateLightingMatrices(dirtyBits_, world_, view_, *worldParam_,
                                                             *worldInverseTransposeParam_, *eyePositionParam_);
        // Light 0 alone takes the cheaper one-light technique.
        const bool singleLight = !lights_[1]->GetEnabled() && !lights_[2]->GetEnabled();
        if (singleLight != singleLight_) {
            singleLight_ = singleLight;
            dirtyBits_ |= Bits::DirtyTechnique;
        }
    }
    if ((dirtyBits_ & Bits::DirtyTechnique) != 0) {
        const std::int32_t lighting = !useLighting_ ? 0 : usePerPixelLighting_ ? 24 : singleLight_ ? 16 : 8;
        const std::int32_t index = (useFog_ ? 0 : 1) + (useVertexColor_ ? 2 : 0) + (useTexture_ ? 4 : 0) + lighting;
        // Selected before the bit is cleared: a binary short of techniques keeps failing loudly
        // instead of drawing on with the technique it had.
        SelectTechnique(GetTechniques().GetAt(index));
        dirtyBits_ &= ~Bits::DirtyTechnique;
    }
}

}  // namespace fw
