/*
 * Holds the state that lit effects share and brings their shader parameters up to date from it.
 * The emissive and ambient setters store a value and mark dirtyBits_; the Update methods, run by
 * an effect's pre-apply step, upload what is marked. Specular colour and power go straight into
 * their parameters. UpdateSingleLight must run before the technique is chosen, because it may mark
 * the technique itself.
 */
#include "framework/graphics/StockEffectLitSettings.h"

#include "framework/graphics/BuiltinEffectParamNames.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/StockEffectMath.h"

namespace fw {
namespace {

using Bits = StockEffectMath;

}  // namespace

// Parameters are looked up in the effect during construction, so a derived class has to list
// ShaderEffect ahead of this base.
StockEffectLitSettings::StockEffectLitSettings(const ShaderEffect& effect, Specular specular,
                                               const StockEffectLitSettings* source)
    : StockEffectSettings(effect, true, source) {
    namespace names = BuiltinEffectParamNames;
    emissiveColorParam_ = StockEffectMath::RequireParameter(effect, names::EmissiveColor);
    // With Specular::Off both handles stay null, so the specular and shininess accessors must not
    // be called on such an effect.
    if (specular == Specular::On) {
        specularColorParam_ = StockEffectMath::RequireParameter(effect, names::SpecularColor);
        specularPowerParam_ = StockEffectMath::RequireParameter(effect, names::SpecularPower);
    }
    eyePositionParam_ = StockEffectMath::RequireParameter(effect, names::EyePosition);
    worldParam_ = StockEffectMath::RequireParameter(effect, names::World);
    worldInverseTransposeParam_ = StockEffectMath::RequireParameter(effect, names::WorldInverseTranspose);
    for (int n = 0; n < 3; ++n) {
        lights_[n] = std::make_unique<EffectDirLight>(
            StockEffectMath::RequireParameter(effect, names::DirLightDirection[n]),
            StockEffectMath::RequireParameter(effect, names::DirLightDiffuseColor[n]),
            specular == Specular::On ? StockEffectMath::RequireParameter(effect, names::DirLightSpecularColor[n])
                                     : nullptr,
            source != nullptr ? source->lights_[n].get() : nullptr);
    }
    if (source != nullptr) {
        emissive_ = source->emissive_;
        ambient_ = source->ambient_;
    }
}

void StockEffectLitSettings::SetEmissive(const Vec3f& value) noexcept {
    emissive_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectLitSettings::SetAmbient(const Vec3f& value) noexcept {
    ambient_ = value;
    // Ambient has no parameter of its own; it is folded into the emissive one, hence the material
    // mark.
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

Vec3f StockEffectLitSettings::GetSpecular() const { return specularColorParam_->GetVec3(); }

void StockEffectLitSettings::SetSpecular(const Vec3f& value) { specularColorParam_->AssignVec3(value); }

float StockEffectLitSettings::GetShininess() const { return specularPowerParam_->GetFloat(); }

void StockEffectLitSettings::SetShininess(float value) { specularPowerParam_->AssignFloat(value); }

void StockEffectLitSettings::ApplyLightRig() {
    ambient_ = StockEffectMath::ApplyThreeLightRig(*lights_[0], *lights_[1], *lights_[2]);
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectLitSettings::UpdateLightingMatrices() {
    // The returned bits must replace the member, or the matrices would be inverted and uploaded
    // again at the next application.
    dirtyBits_ = StockEffectMath::UpdateLightingMatrices(dirtyBits_, world_, view_, *worldParam_,
                                                         *worldInverseTransposeParam_, *eyePositionParam_);
}

void StockEffectLitSettings::UpdateMaterialColor(bool lightingEnabled) {
    // The mark is the sole trigger, so a caller that passes a different lightingEnabled must have
    // set it, as StockEffectB::SetUseLighting does.
    if ((dirtyBits_ & Bits::DirtyMaterialColor) != 0) {
        StockEffectMath::UpdateMaterialColor(lightingEnabled, alpha_, diffuse_, emissive_, ambient_,
                                             *diffuseColorParam_, *emissiveColorParam_);
        dirtyBits_ &= ~Bits::DirtyMaterialColor;
    }
}

void StockEffectLitSettings::UpdateSingleLight() {
    // The lights are not given dirtyBits_, so their switches are polled here and compared with the
    // last answer.
    const bool singleLight = !lights_[1]->GetEnabled() && !lights_[2]->GetEnabled();
    if (singleLight != singleLight_) {
        singleLight_ = singleLight;
        dirtyBits_ |= Bits::DirtyTechnique;
    }
}

}  // namespace fw
