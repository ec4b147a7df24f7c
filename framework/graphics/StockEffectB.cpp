/*
 * Turns the lighting, texture and vertex colour switches, together with the fog and light state of
 * the settings base, into one technique number. The switch setters only record a change, while
 * specular colour and power go straight to their parameters. PreApply uploads the marked values
 * before it picks the technique.
 */
#include "framework/graphics/StockEffectB.h"

#include "framework/graphics/BuiltinEffectCode.h"
#include "framework/graphics/StockEffectMath.h"

namespace fw {
StockEffectB::StockEffectB(const std::shared_ptr<RenderDevice>& device)
    : ShaderEffect(device, BuiltinEffectCode::Lit().GetBytes()), StockEffectLitSettings(*this, Specular::On, nullptr) {
    lights_[0]->SetEnabled(true);
    SetSpecular(Vec3f(1.0f, 1.0f, 1.0f));
    SetShininess(16.0f);
}

StockEffectB::StockEffectB(const StockEffectB* source)
    : ShaderEffect(source), StockEffectLitSettings(*this, Specular::On, source) {
    useLighting_ = source->useLighting_;
    usePerPixelLighting_ = source->usePerPixelLighting_;
    useTexture_ = source->useTexture_;
    useVertexColor_ = source->useVertexColor_;
}

std::shared_ptr<ShaderEffect> StockEffectB::Clone() const { return std::make_shared<StockEffectB>(this); }

void StockEffectB::SetUseLighting(bool value) noexcept {
    // Without lighting, emissive is folded into diffuse, so the material colours must be computed
    // again when this switch flips.
    SwitchFlag(useLighting_, value, StockEffectMath::DirtyMaterialColor);
}

void StockEffectB::SetUsePerPixelLighting(bool value) noexcept { SwitchFlag(usePerPixelLighting_, value); }

void StockEffectB::SetUseTexture(bool value) noexcept { SwitchFlag(useTexture_, value); }

void StockEffectB::SetUseVertexColor(bool value) noexcept { SwitchFlag(useVertexColor_, value); }

void StockEffectB::ApplyStandardLighting() {
    SetUseLighting(true);
    ApplyLightRig();
}

void StockEffectB::PreApply() {
    UpdateWorldViewProjAndFog();
    UpdateMaterialColor(useLighting_);
    if (useLighting_) {
        UpdateLightingMatrices();
        UpdateSingleLight();
    }
    // Each lighting mode owns a block of eight: a textured, one-light, per-vertex effect without
    // fog or vertex colours takes 1 + 4 + 16 = 21. UpdateSingleLight has to run first, since
    // singleLight_ is read here.
    const std::int32_t lighting = !useLighting_ ? 0 : usePerPixelLighting_ ? 24 : singleLight_ ? 16 : 8;
    ChooseTechnique(*this, (useFog_ ? 0 : 1) + (useVertexColor_ ? 2 : 0) + (useTexture_ ? 4 : 0) + lighting);
}

}  // namespace fw
