#include "framework/graphics/StockEffectE.h"

#include <string>

#include "framework/base/Errors.h"
#include "framework/graphics/BuiltinEffectCode.h"
#include "framework/graphics/BuiltinEffectParamNames.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/graphics/StockEffectMath.h"
#include "framework/resources/Texture2DObject.h"

namespace fw {
namespace {

using Bits = StockEffectMath;

}  // namespace

StockEffectE::StockEffectE(const std::shared_ptr<RenderDevice>& device)
    : ShaderEffect(device, BuiltinEffectCode::Skinned().GetBytes()) {
    LookUpParameters(nullptr);
    lights_[0]->SetEnabled(true);
    SetSpecular(Vec3f(1.0f, 1.0f, 1.0f));
    SetShininess(16.0f);
    const std::vector<Matrix4> identities(static_cast<std::size_t>(MaxBones), Matrix4::Identity());
    SetBonePalette(identities);
}

StockEffectE::StockEffectE(const StockEffectE* source) : ShaderEffect(source) {
    LookUpParameters(source);
    usePerPixelLighting_ = source->usePerPixelLighting_;
    useFog_ = source->useFog_;
    world_ = source->world_;
    view_ = source->view_;
    projection_ = source->projection_;
    diffuse_ = source->diffuse_;
    emissive_ = source->emissive_;
    ambient_ = source->ambient_;
    alpha_ = source->alpha_;
    fogStart_ = source->fogStart_;
    fogEnd_ = source->fogEnd_;
    boneInfluences_ = source->boneInfluences_;
}

std::shared_ptr<ShaderEffect> StockEffectE::Clone() const { return std::make_shared<StockEffectE>(this); }

void StockEffectE::LookUpParameters(const StockEffectE* source) {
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
    bonesParam_ = StockEffectMath::RequireParameter(*this, names::Bones);
    // The palette checks below rely on the binary holding the whole palette, as 4x4 matrices the
    // matrix reader accepts.
    if (bonesParam_->GetClass() != EffectParam::MatrixClass || bonesParam_->GetRowCount() != 4 ||
        bonesParam_->GetColumnCount() != 4 || bonesParam_->GetElements().Count() < MaxBones) {
        throw InvalidOperationError("the skinned effect's binary lacks a palette of " + std::to_string(MaxBones) +
                                    " 4x4 matrices");
    }
    for (int n = 0; n < 3; ++n) {
        lights_[n] = std::make_unique<EffectDirLight>(
            StockEffectMath::RequireParameter(*this, names::DirLightDirection[n]),
            StockEffectMath::RequireParameter(*this, names::DirLightDiffuseColor[n]),
            StockEffectMath::RequireParameter(*this, names::DirLightSpecularColor[n]),
            source != nullptr ? source->lights_[n].get() : nullptr);
    }
}

void StockEffectE::SetWorld(const Matrix4& value) noexcept {
    world_ = value;
    dirtyBits_ |= Bits::DirtyWorldViewProj | Bits::DirtyWorld | Bits::DirtyFogVector;
}

void StockEffectE::SetView(const Matrix4& value) noexcept {
    view_ = value;
    dirtyBits_ |= Bits::DirtyWorldViewProj | Bits::DirtyEyePosition | Bits::DirtyFogVector;
}

void StockEffectE::SetProjection(const Matrix4& value) noexcept {
    projection_ = value;
    dirtyBits_ |= Bits::DirtyWorldViewProj;
}

void StockEffectE::SetDiffuse(const Vec3f& value) noexcept {
    diffuse_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectE::SetEmissive(const Vec3f& value) noexcept {
    emissive_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

Vec3f StockEffectE::GetSpecular() const { return specularColorParam_->GetVec3(); }

void StockEffectE::SetSpecular(const Vec3f& value) { specularColorParam_->AssignVec3(value); }

float StockEffectE::GetShininess() const { return specularPowerParam_->GetFloat(); }

void StockEffectE::SetShininess(float value) { specularPowerParam_->AssignFloat(value); }

void StockEffectE::SetAlpha(float value) noexcept {
    alpha_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectE::SetUsePerPixelLighting(bool value) noexcept {
    if (usePerPixelLighting_ != value) {
        usePerPixelLighting_ = value;
        dirtyBits_ |= Bits::DirtyTechnique;
    }
}

void StockEffectE::SetAmbient(const Vec3f& value) noexcept {
    ambient_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectE::SetUseFog(bool value) noexcept {
    if (useFog_ != value) {
        useFog_ = value;
        dirtyBits_ |= Bits::DirtyTechnique | Bits::DirtyFogEnable;
    }
}

void StockEffectE::SetFogStart(float value) noexcept {
    fogStart_ = value;
    dirtyBits_ |= Bits::DirtyFogVector;
}

void StockEffectE::SetFogEnd(float value) noexcept {
    fogEnd_ = value;
    dirtyBits_ |= Bits::DirtyFogVector;
}

Vec3f StockEffectE::GetFogColor() const { return fogColorParam_->GetVec3(); }

void StockEffectE::SetFogColor(const Vec3f& value) { fogColorParam_->AssignVec3(value); }

std::shared_ptr<Texture2DObject> StockEffectE::GetTexture() const {
    return std::dynamic_pointer_cast<Texture2DObject>(textureParam_->GetTexture());
}

void StockEffectE::SetTexture(std::shared_ptr<Texture2DObject> texture) { textureParam_->AssignTexture(std::move(texture)); }

void StockEffectE::SetBoneInfluences(std::int32_t value) {
    if (value != 1 && value != 2 && value != 4) {
        throw ArgumentOutOfRangeError("bone weights per vertex must be 1, 2 or 4, not " + std::to_string(value));
    }
    boneInfluences_ = value;
    dirtyBits_ |= Bits::DirtyTechnique;
}

void StockEffectE::SetBonePalette(std::span<const Matrix4> matrices) {
    if (matrices.empty()) {
        throw ArgumentNullError("a bone palette needs at least one matrix");
    }
    if (matrices.size() > static_cast<std::size_t>(MaxBones)) {
        throw ArgumentError("a bone palette holds at most " + std::to_string(MaxBones) + " matrices, not " +
                            std::to_string(matrices.size()));
    }
    bonesParam_->AssignMatrixArray(matrices);
}

std::vector<Matrix4> StockEffectE::GetBonePalette(std::int32_t count) const {
    if (count < 1 || count > MaxBones) {
        throw ArgumentOutOfRangeError("a bone palette is read 1 to " + std::to_string(MaxBones) +
                                      " matrices at a time, not " + std::to_string(count));
    }
    std::vector<Matrix4> palette = bonesParam_->GetMatrixArray(count);
    for (Matrix4& bone : palette) {
        bone.M44 = 1.0f;
    }
    return palette;
}

void StockEffectE::SetUseLighting(bool value) {
    if (!value) {
        throw NotSupportedError("the skinned effect is always lit");
    }
}

void StockEffectE::ApplyStandardLighting() {
    ambient_ = StockEffectMath::ApplyThreeLightRig(*lights_[0], *lights_[1], *lights_[2]);
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectE::PreApply() {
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
        const std::int32_t weights = boneInfluences_ == 2 ? 2 : boneInfluences_ == 4 ? 4 : 0;
        const std::int32_t lighting = usePerPixelLighting_ ? 12 : singleLight_ ? 6 : 0;
        const std::int32_t index = (useFog_ ? 0 : 1) + weights + lighting;
        // Selected before the bit is cleared: a binary short of techniques keeps failing loudly
        // instead of drawing on with the technique it had.
        SelectTechnique(GetTechniques().GetAt(index));
        dirtyBits_ &= ~Bits::DirtyTechnique;
    }
}

}  // namespace fw
