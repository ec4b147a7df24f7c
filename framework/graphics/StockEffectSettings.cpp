/*
 * Setters store a value and OR the bits of what depends on it into dirtyBits_; the update methods
 * later turn the marked values into parameter values and clear those bits, so several changes
 * between two updates cost one computation. Fog colour and texture bypass the bits: they are kept
 * in their parameters alone and read back from there. The constructor must have found each
 * parameter first, since the other methods dereference the pointers without a check.
 */
#include "framework/graphics/StockEffectSettings.h"

#include "framework/graphics/BuiltinEffectParamNames.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/graphics/StockEffectMath.h"
#include "framework/math/Vec4f.h"
#include "framework/resources/Texture2DObject.h"

namespace fw {
namespace {

using Bits = StockEffectMath;

}  // namespace

// The lit choice becomes two masks here, so StoreWorld and StoreView need no branch. Lit, world
// marks 0x01 | 0x02 | 0x10 = 0x13 and view marks 0x01 | 0x04 | 0x10 = 0x15; unlit, both mark 0x11.
StockEffectSettings::StockEffectSettings(const ShaderEffect& effect, bool lit, const StockEffectSettings* source)
    : worldBits_(lit ? Bits::DirtyWorldViewProj | Bits::DirtyWorld | Bits::DirtyFogVector
                     : Bits::DirtyWorldViewProj | Bits::DirtyFogVector),
      viewBits_(lit ? Bits::DirtyWorldViewProj | Bits::DirtyEyePosition | Bits::DirtyFogVector
                    : Bits::DirtyWorldViewProj | Bits::DirtyFogVector) {
    namespace names = BuiltinEffectParamNames;
    textureParam_ = StockEffectMath::RequireParameter(effect, names::Texture);
    diffuseColorParam_ = StockEffectMath::RequireParameter(effect, names::DiffuseColor);
    fogColorParam_ = StockEffectMath::RequireParameter(effect, names::FogColor);
    fogVectorParam_ = StockEffectMath::RequireParameter(effect, names::FogVector);
    worldViewProjParam_ = StockEffectMath::RequireParameter(effect, names::WorldViewProj);
    // The source's fog colour and texture are not copied here, as they have no field. worldView_
    // is left out too: with the dirty bits all set, the first update computes it from the copied
    // matrices.
    if (source != nullptr) {
        useFog_ = source->useFog_;
        world_ = source->world_;
        view_ = source->view_;
        projection_ = source->projection_;
        diffuse_ = source->diffuse_;
        alpha_ = source->alpha_;
        fogStart_ = source->fogStart_;
        fogEnd_ = source->fogEnd_;
    }
}

void StockEffectSettings::StoreWorld(const Matrix4& value) noexcept {
    world_ = value;
    dirtyBits_ |= worldBits_;
}

void StockEffectSettings::StoreView(const Matrix4& value) noexcept {
    view_ = value;
    dirtyBits_ |= viewBits_;
}

// The fog vector is built from world and view only, so a new projection leaves it valid.
void StockEffectSettings::StoreProjection(const Matrix4& value) noexcept {
    projection_ = value;
    dirtyBits_ |= Bits::DirtyWorldViewProj;
}

void StockEffectSettings::SetDiffuse(const Vec3f& value) noexcept {
    diffuse_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

// Alpha shares the colour's bit because the diffuse parameter holds the colour multiplied by
// alpha.
void StockEffectSettings::SetAlpha(float value) noexcept {
    alpha_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

// A real change marks 0x80 | 0x20 = 0xA0; repeating the current value marks nothing.
void StockEffectSettings::SetUseFog(bool value) noexcept { SwitchFlag(useFog_, value, Bits::DirtyFogEnable); }

void StockEffectSettings::SetFogStart(float value) noexcept {
    fogStart_ = value;
    dirtyBits_ |= Bits::DirtyFogVector;
}

void StockEffectSettings::SetFogEnd(float value) noexcept {
    fogEnd_ = value;
    dirtyBits_ |= Bits::DirtyFogVector;
}

Vec3f StockEffectSettings::GetFogColor() const { return fogColorParam_->GetVec3(); }

void StockEffectSettings::SetFogColor(const Vec3f& value) { fogColorParam_->AssignVec3(value); }

std::shared_ptr<Texture2DObject> StockEffectSettings::GetTexture() const {
    return textureParam_->GetTexture2D();
}

void StockEffectSettings::SetTexture(std::shared_ptr<Texture2DObject> texture) {
    textureParam_->AssignTexture(std::move(texture));
}

void StockEffectSettings::SwitchFlag(bool& flag, bool value, std::int32_t extraBits) noexcept {
    if (flag != value) {
        flag = value;
        dirtyBits_ |= Bits::DirtyTechnique | extraBits;
    }
}

void StockEffectSettings::UpdateWorldViewProjAndFog() {
    dirtyBits_ = StockEffectMath::UpdateWorldViewProjAndFog(dirtyBits_, world_, view_, projection_, worldView_, useFog_,
                                                            fogStart_, fogEnd_, *worldViewProjParam_,
                                                            *fogVectorParam_);
}

// Diffuse (1, 0.5, 0) with alpha 0.5 is sent as (0.5, 0.25, 0, 0.5).
void StockEffectSettings::UpdateUnlitMaterialColor() {
    if ((dirtyBits_ & Bits::DirtyMaterialColor) != 0) {
        diffuseColorParam_->AssignVec4(Vec4f::FromVec3fW(Vec3f::MultiplyScalar(diffuse_, alpha_), alpha_));
        dirtyBits_ &= ~Bits::DirtyMaterialColor;
    }
}

void StockEffectSettings::ChooseTechnique(ShaderEffect& effect, std::int32_t index) {
    if ((dirtyBits_ & Bits::DirtyTechnique) != 0) {
        effect.SelectTechnique(effect.GetTechniques().GetAt(index));
        dirtyBits_ &= ~Bits::DirtyTechnique;
    }
}

}  // namespace fw
