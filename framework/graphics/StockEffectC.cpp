/*
 * Drives an unlit effect with a second texture, whose parameter is looked up once at construction
 * and then read and written directly. Matrices, fog and material colour wait for PreApply, which
 * uploads what is marked. It then chooses the technique from the fog and vertex colour switches
 * alone.
 */
#include "framework/graphics/StockEffectC.h"

#include "framework/graphics/BuiltinEffectCode.h"
#include "framework/graphics/BuiltinEffectParamNames.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/StockEffectMath.h"
#include "framework/resources/Texture2DObject.h"

namespace fw {

StockEffectC::StockEffectC(const std::shared_ptr<RenderDevice>& device)
    : ShaderEffect(device, BuiltinEffectCode::TwoTexture().GetBytes()), StockEffectSettings(*this, false, nullptr) {
    secondTextureParam_ = StockEffectMath::RequireParameter(*this, BuiltinEffectParamNames::SecondTexture);
}

StockEffectC::StockEffectC(const StockEffectC* source)
    : ShaderEffect(source), StockEffectSettings(*this, false, source) {
    // The lookup runs on the clone's own parameters; sharing the source's handle would make
    // SetSecondTexture change the source too.
    secondTextureParam_ = StockEffectMath::RequireParameter(*this, BuiltinEffectParamNames::SecondTexture);
    useVertexColor_ = source->useVertexColor_;
}

std::shared_ptr<ShaderEffect> StockEffectC::Clone() const { return std::make_shared<StockEffectC>(this); }

std::shared_ptr<Texture2DObject> StockEffectC::GetSecondTexture() const {
    return secondTextureParam_->GetTexture2D();
}

void StockEffectC::SetSecondTexture(std::shared_ptr<Texture2DObject> texture) {
    secondTextureParam_->AssignTexture(std::move(texture));
}

void StockEffectC::SetUseVertexColor(bool value) noexcept { SwitchFlag(useVertexColor_, value); }

void StockEffectC::PreApply() {
    UpdateWorldViewProjAndFog();
    UpdateUnlitMaterialColor();
    // Fog off adds 1 and vertex colours add 2, so vertex colours without fog give technique 3.
    ChooseTechnique(*this, (useFog_ ? 0 : 1) + (useVertexColor_ ? 2 : 0));
}

}  // namespace fw
