#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/EffectDirLight.h"
#include "framework/graphics/StockEffectSettings.h"
#include "framework/math/Matrix4.h"
#include "framework/math/Vec3f.h"

namespace fw {

// What the lit built-in effects keep alike on top of StockEffectSettings: emissive and ambient
// colours, the world matrices and eye position the lighting needs, and three directional lights
// (with or without specular colours reaching the shader). Adds no virtual operations.
class StockEffectLitSettings : public StockEffectSettings {
public:
    const Vec3f& GetEmissive() const noexcept { return emissive_; }
    void SetEmissive(const Vec3f& value) noexcept;
    const Vec3f& GetAmbient() const noexcept { return ambient_; }
    void SetAmbient(const Vec3f& value) noexcept;
    EffectDirLight& GetLight0() noexcept { return *lights_[0]; }
    EffectDirLight& GetLight1() noexcept { return *lights_[1]; }
    EffectDirLight& GetLight2() noexcept { return *lights_[2]; }

protected:
    enum class Specular { Off, On };

    // With Specular::On the effect also has specular colour and power parameters, and its lights
    // write their specular colours. With a source, copies its settings and lights.
    StockEffectLitSettings(const ShaderEffect& effect, Specular specular, const StockEffectLitSettings* source);
    ~StockEffectLitSettings() = default;

    // For the effects with Specular::On; they make these public.
    Vec3f GetSpecular() const;
    void SetSpecular(const Vec3f& value);
    float GetShininess() const;
    void SetShininess(float value);

    // Sets up the standard three lights and takes their ambient colour.
    void ApplyLightRig();

    void UpdateLightingMatrices();
    void UpdateMaterialColor(bool lightingEnabled);
    // Light 0 alone takes the cheaper one-light technique: marks the technique when that changes.
    void UpdateSingleLight();

    std::shared_ptr<EffectParam> emissiveColorParam_;
    std::shared_ptr<EffectParam> specularColorParam_;
    std::shared_ptr<EffectParam> specularPowerParam_;
    std::shared_ptr<EffectParam> eyePositionParam_;
    std::shared_ptr<EffectParam> worldParam_;
    std::shared_ptr<EffectParam> worldInverseTransposeParam_;
    std::unique_ptr<EffectDirLight> lights_[3];
    bool singleLight_ = false;
    Vec3f emissive_;
    Vec3f ambient_;
};

}  // namespace fw
