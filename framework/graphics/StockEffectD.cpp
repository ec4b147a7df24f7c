/*
 * Drives a lit effect that reflects a cube map, with optional fresnel and specular terms. The
 * reflection setters write their shader parameters at once, and two flags remember whether the
 * fresnel and specular values are non-zero. Such a setter marks the technique only when its flag
 * flips. PreApply uploads the remaining marked state, then combines the flags with fog and light
 * count into the technique number.
 */
#include "framework/graphics/StockEffectD.h"

#include "framework/base/Errors.h"
#include "framework/graphics/BuiltinEffectCode.h"
#include "framework/graphics/BuiltinEffectParamNames.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/StockEffectMath.h"
#include "framework/resources/CubeTextureObject.h"

namespace fw {
namespace {

using Bits = StockEffectMath;

}  // namespace

StockEffectD::StockEffectD(const std::shared_ptr<RenderDevice>& device)
    : ShaderEffect(device, BuiltinEffectCode::EnvironmentMap().GetBytes()),
      StockEffectLitSettings(*this, Specular::Off, nullptr) {
    // Must come before the setters below, which write through these handles.
    LookUpParameters();
    lights_[0]->SetEnabled(true);
    SetReflectionAmount(1.0f);
    SetReflectionSpecular(Vec3f(0.0f, 0.0f, 0.0f));
    SetFresnelTerm(1.0f);
}

StockEffectD::StockEffectD(const StockEffectD* source)
    : ShaderEffect(source), StockEffectLitSettings(*this, Specular::Off, source) {
    LookUpParameters();
    // The parameter values come with the ShaderEffect base, but these flags do not; left false,
    // they would make the clone pick techniques without its fresnel or specular term.
    fresnelOn_ = source->fresnelOn_;
    specularOn_ = source->specularOn_;
}

std::shared_ptr<ShaderEffect> StockEffectD::Clone() const { return std::make_shared<StockEffectD>(this); }

void StockEffectD::LookUpParameters() {
    namespace names = BuiltinEffectParamNames;
    environmentMapParam_ = StockEffectMath::RequireParameter(*this, names::EnvironmentMap);
    environmentMapAmountParam_ = StockEffectMath::RequireParameter(*this, names::EnvironmentMapAmount);
    environmentMapSpecularParam_ = StockEffectMath::RequireParameter(*this, names::EnvironmentMapSpecular);
    fresnelFactorParam_ = StockEffectMath::RequireParameter(*this, names::FresnelFactor);
}

std::shared_ptr<CubeTextureObject> StockEffectD::GetReflectionCube() const {
    return environmentMapParam_->GetTextureCube();
}

void StockEffectD::SetReflectionCube(std::shared_ptr<CubeTextureObject> texture) {
    environmentMapParam_->AssignTexture(std::move(texture));
}

float StockEffectD::GetReflectionAmount() const { return environmentMapAmountParam_->GetFloat(); }

void StockEffectD::SetReflectionAmount(float value) { environmentMapAmountParam_->AssignFloat(value); }

Vec3f StockEffectD::GetReflectionSpecular() const { return environmentMapSpecularParam_->GetVec3(); }

void StockEffectD::SetReflectionSpecular(const Vec3f& value) {
    environmentMapSpecularParam_->AssignVec3(value);
    // Going from one non-zero colour to another needs no new technique, only the value just
    // written.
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

void StockEffectD::PreApply() {
    UpdateWorldViewProjAndFog();
    UpdateLightingMatrices();
    UpdateMaterialColor(true);
    UpdateSingleLight();
    // UpdateSingleLight must have refreshed singleLight_ by now. With fresnel on, no specular, one
    // light and no fog the sum is 1 + 2 + 8 = 11.
    ChooseTechnique(*this, (useFog_ ? 0 : 1) + (fresnelOn_ ? 2 : 0) + (specularOn_ ? 4 : 0) + (singleLight_ ? 8 : 0));
}

}  // namespace fw
