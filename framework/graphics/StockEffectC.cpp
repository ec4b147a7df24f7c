#include "framework/graphics/StockEffectC.h"

#include "framework/graphics/BuiltinEffectCode.h"
#include "framework/graphics/BuiltinEffectParamNames.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/StockEffectMath.h"
#include "framework/math/Vec4f.h"
#include "framework/resources/Texture2DObject.h"

namespace fw {
namespace {

using Bits = StockEffectMath;

}  // namespace

StockEffectC::StockEffectC(const std::shared_ptr<RenderDevice>& device)
    : ShaderEffect(device, BuiltinEffectCode::TwoTexture().GetBytes()) {
    LookUpParameters();
}

StockEffectC::StockEffectC(const StockEffectC* source) : ShaderEffect(source) {
    LookUpParameters();
    useFog_ = source->useFog_;
    useVertexColor_ = source->useVertexColor_;
    world_ = source->world_;
    view_ = source->view_;
    projection_ = source->projection_;
    diffuse_ = source->diffuse_;
    alpha_ = source->alpha_;
    fogStart_ = source->fogStart_;
    fogEnd_ = source->fogEnd_;
}

std::shared_ptr<ShaderEffect> StockEffectC::Clone() const { return std::make_shared<StockEffectC>(this); }

void StockEffectC::LookUpParameters() {
    namespace names = BuiltinEffectParamNames;
    textureParam_ = StockEffectMath::RequireParameter(*this, names::Texture);
    secondTextureParam_ = StockEffectMath::RequireParameter(*this, names::SecondTexture);
    diffuseColorParam_ = StockEffectMath::RequireParameter(*this, names::DiffuseColor);
    fogColorParam_ = StockEffectMath::RequireParameter(*this, names::FogColor);
    fogVectorParam_ = StockEffectMath::RequireParameter(*this, names::FogVector);
    worldViewProjParam_ = StockEffectMath::RequireParameter(*this, names::WorldViewProj);
}

void StockEffectC::SetWorld(const Matrix4& value) noexcept {
    world_ = value;
    dirtyBits_ |= Bits::DirtyWorldViewProj | Bits::DirtyFogVector;
}

void StockEffectC::SetView(const Matrix4& value) noexcept {
    view_ = value;
    dirtyBits_ |= Bits::DirtyWorldViewProj | Bits::DirtyFogVector;
}

void StockEffectC::SetProjection(const Matrix4& value) noexcept {
    projection_ = value;
    dirtyBits_ |= Bits::DirtyWorldViewProj;
}

void StockEffectC::SetDiffuse(const Vec3f& value) noexcept {
    diffuse_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectC::SetAlpha(float value) noexcept {
    alpha_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectC::SetUseFog(bool value) noexcept {
    if (useFog_ != value) {
        useFog_ = value;
        dirtyBits_ |= Bits::DirtyTechnique | Bits::DirtyFogEnable;
    }
}

void StockEffectC::SetFogStart(float value) noexcept {
    fogStart_ = value;
    dirtyBits_ |= Bits::DirtyFogVector;
}

void StockEffectC::SetFogEnd(float value) noexcept {
    fogEnd_ = value;
    dirtyBits_ |= Bits::DirtyFogVector;
}

Vec3f StockEffectC::GetFogColor() const { return fogColorParam_->GetVec3(); }

void StockEffectC::SetFogColor(const Vec3f& value) { fogColorParam_->AssignVec3(value); }

std::shared_ptr<Texture2DObject> StockEffectC::GetTexture() const {
    return std::dynamic_pointer_cast<Texture2DObject>(textureParam_->GetTexture());
}

void StockEffectC::SetTexture(std::shared_ptr<Texture2DObject> texture) { textureParam_->AssignTexture(std::move(texture)); }

std::shared_ptr<Texture2DObject> StockEffectC::GetSecondTexture() const {
    return std::dynamic_pointer_cast<Texture2DObject>(secondTextureParam_->GetTexture());
}

void StockEffectC::SetSecondTexture(std::shared_ptr<Texture2DObject> texture) {
    secondTextureParam_->AssignTexture(std::move(texture));
}

void StockEffectC::SetUseVertexColor(bool value) noexcept {
    if (useVertexColor_ != value) {
        useVertexColor_ = value;
        dirtyBits_ |= Bits::DirtyTechnique;
    }
}

void StockEffectC::PreApply() {
    dirtyBits_ = StockEffectMath::UpdateWorldViewProjAndFog(dirtyBits_, world_, view_, projection_, worldView_, useFog_,
                                                            fogStart_, fogEnd_, *worldViewProjParam_,
                                                            *fogVectorParam_);
    if ((dirtyBits_ & Bits::DirtyMaterialColor) != 0) {
        diffuseColorParam_->AssignVec4(Vec4f::FromVec3fW(Vec3f::MultiplyScalar(diffuse_, alpha_), alpha_));
        dirtyBits_ &= ~Bits::DirtyMaterialColor;
    }
    if ((dirtyBits_ & Bits::DirtyTechnique) != 0) {
        const std::int32_t index = (useFog_ ? 0 : 1) + (useVertexColor_ ? 2 : 0);
        // Selected before the bit is cleared: a binary short of techniques keeps failing loudly
        // instead of drawing on with the technique it had.
        SelectTechnique(GetTechniques().GetAt(index));
        dirtyBits_ &= ~Bits::DirtyTechnique;
    }
}

}  // namespace fw
