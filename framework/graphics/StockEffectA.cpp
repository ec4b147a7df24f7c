#include "framework/graphics/StockEffectA.h"

#include "framework/graphics/BuiltinEffectCode.h"
#include "framework/graphics/BuiltinEffectParamNames.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/StockEffectMath.h"
#include "framework/math/Vec4f.h"
#include "framework/resources/Texture2DObject.h"

namespace fw {
namespace {

using Bits = StockEffectMath;

// Half a step of the 0..255 scale: the test compares alphas that arrive as 8-bit values.
constexpr float HalfStep = 1.0f / 510.0f;

struct AlphaTestSetup {
    Vec4f Vector;
    bool EqualityTest;
};

AlphaTestSetup AlphaTestFor(std::int32_t compare, std::int32_t reference) {
    const float ref = static_cast<float>(reference) / 255.0f;
    switch (compare) {
        case 1:  // never
            return {Vec4f(0.0f, 0.0f, -1.0f, -1.0f), false};
        case 2:  // less
            return {Vec4f(ref - HalfStep, 0.0f, 1.0f, -1.0f), false};
        case 3:  // less or equal
            return {Vec4f(ref + HalfStep, 0.0f, 1.0f, -1.0f), false};
        case 4:  // equal
            return {Vec4f(ref, HalfStep, 1.0f, -1.0f), true};
        case 5:  // greater or equal
            return {Vec4f(ref - HalfStep, 0.0f, -1.0f, 1.0f), false};
        case 6:  // greater
            return {Vec4f(ref + HalfStep, 0.0f, -1.0f, 1.0f), false};
        case 7:  // not equal
            return {Vec4f(ref, HalfStep, -1.0f, 1.0f), true};
        default:  // always, and every code outside the set
            return {Vec4f(0.0f, 0.0f, 1.0f, 1.0f), false};
    }
}

}  // namespace

StockEffectA::StockEffectA(const std::shared_ptr<RenderDevice>& device)
    : ShaderEffect(device, BuiltinEffectCode::AlphaTest().GetBytes()) {
    LookUpParameters();
}

StockEffectA::StockEffectA(const StockEffectA* source) : ShaderEffect(source) {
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
    alphaCompare_ = source->alphaCompare_;
    alphaReference_ = source->alphaReference_;
}

std::shared_ptr<ShaderEffect> StockEffectA::Clone() const { return std::make_shared<StockEffectA>(this); }

void StockEffectA::LookUpParameters() {
    namespace names = BuiltinEffectParamNames;
    textureParam_ = StockEffectMath::RequireParameter(*this, names::Texture);
    diffuseColorParam_ = StockEffectMath::RequireParameter(*this, names::DiffuseColor);
    alphaTestParam_ = StockEffectMath::RequireParameter(*this, names::AlphaTest);
    fogColorParam_ = StockEffectMath::RequireParameter(*this, names::FogColor);
    fogVectorParam_ = StockEffectMath::RequireParameter(*this, names::FogVector);
    worldViewProjParam_ = StockEffectMath::RequireParameter(*this, names::WorldViewProj);
}

void StockEffectA::SetWorld(const Matrix4& value) noexcept {
    world_ = value;
    dirtyBits_ |= Bits::DirtyWorldViewProj | Bits::DirtyFogVector;
}

void StockEffectA::SetView(const Matrix4& value) noexcept {
    view_ = value;
    dirtyBits_ |= Bits::DirtyWorldViewProj | Bits::DirtyFogVector;
}

void StockEffectA::SetProjection(const Matrix4& value) noexcept {
    projection_ = value;
    dirtyBits_ |= Bits::DirtyWorldViewProj;
}

void StockEffectA::SetDiffuse(const Vec3f& value) noexcept {
    diffuse_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectA::SetAlpha(float value) noexcept {
    alpha_ = value;
    dirtyBits_ |= Bits::DirtyMaterialColor;
}

void StockEffectA::SetUseFog(bool value) noexcept {
    if (useFog_ != value) {
        useFog_ = value;
        dirtyBits_ |= Bits::DirtyTechnique | Bits::DirtyFogEnable;
    }
}

void StockEffectA::SetFogStart(float value) noexcept {
    fogStart_ = value;
    dirtyBits_ |= Bits::DirtyFogVector;
}

void StockEffectA::SetFogEnd(float value) noexcept {
    fogEnd_ = value;
    dirtyBits_ |= Bits::DirtyFogVector;
}

Vec3f StockEffectA::GetFogColor() const { return fogColorParam_->GetVec3(); }

void StockEffectA::SetFogColor(const Vec3f& value) { fogColorParam_->AssignVec3(value); }

std::shared_ptr<Texture2DObject> StockEffectA::GetTexture() const {
    return std::dynamic_pointer_cast<Texture2DObject>(textureParam_->GetTexture());
}

void StockEffectA::SetTexture(std::shared_ptr<Texture2DObject> texture) { textureParam_->AssignTexture(std::move(texture)); }

void StockEffectA::SetUseVertexColor(bool value) noexcept {
    if (useVertexColor_ != value) {
        useVertexColor_ = value;
        dirtyBits_ |= Bits::DirtyTechnique;
    }
}

void StockEffectA::SetAlphaCompare(std::int32_t value) noexcept {
    alphaCompare_ = value;
    dirtyBits_ |= Bits::DirtyAlphaTest;
}

void StockEffectA::SetAlphaReference(std::int32_t value) noexcept {
    alphaReference_ = value;
    dirtyBits_ |= Bits::DirtyAlphaTest;
}

void StockEffectA::PreApply() {
    dirtyBits_ = StockEffectMath::UpdateWorldViewProjAndFog(dirtyBits_, world_, view_, projection_, worldView_, useFog_,
                                                            fogStart_, fogEnd_, *worldViewProjParam_,
                                                            *fogVectorParam_);
    if ((dirtyBits_ & Bits::DirtyMaterialColor) != 0) {
        diffuseColorParam_->AssignVec4(Vec4f::FromVec3fW(Vec3f::MultiplyScalar(diffuse_, alpha_), alpha_));
        dirtyBits_ &= ~Bits::DirtyMaterialColor;
    }
    if ((dirtyBits_ & Bits::DirtyAlphaTest) != 0) {
        const AlphaTestSetup setup = AlphaTestFor(alphaCompare_, alphaReference_);
        alphaTestParam_->AssignVec4(setup.Vector);
        dirtyBits_ &= ~Bits::DirtyAlphaTest;
        if (setup.EqualityTest != equalityTest_) {
            equalityTest_ = setup.EqualityTest;
            dirtyBits_ |= Bits::DirtyTechnique;
        }
    }
    if ((dirtyBits_ & Bits::DirtyTechnique) != 0) {
        const std::int32_t index = (useFog_ ? 0 : 1) + (useVertexColor_ ? 2 : 0) + (equalityTest_ ? 4 : 0);
        // Selected before the bit is cleared: a binary short of techniques keeps failing loudly
        // instead of drawing on with the technique it had.
        SelectTechnique(GetTechniques().GetAt(index));
        dirtyBits_ &= ~Bits::DirtyTechnique;
    }
}

}  // namespace fw
