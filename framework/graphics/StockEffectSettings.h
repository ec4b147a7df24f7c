#pragma once

#include <cstdint>
#include <memory>

#include "framework/math/Matrix4.h"
#include "framework/math/Vec3f.h"

namespace fw {

class EffectParam;
class ShaderEffect;
class Texture2DObject;

// The settings every built-in effect keeps alike - world, view and projection, diffuse colour and
// alpha, fog, the texture and the dirty bits - with the parameters they feed. The effects derive
// from it beside ShaderEffect and EffectMatrices; it adds no virtual operations. An unlit effect's
// world and view mark only the world-view-projection and the fog vector; a lit one's also mark the
// world matrices and the eye position (StockEffectLitSettings).
class StockEffectSettings {
public:
    StockEffectSettings(const StockEffectSettings&) = delete;
    StockEffectSettings& operator=(const StockEffectSettings&) = delete;

    const Vec3f& GetDiffuse() const noexcept { return diffuse_; }
    void SetDiffuse(const Vec3f& value) noexcept;
    float GetAlpha() const noexcept { return alpha_; }
    void SetAlpha(float value) noexcept;
    bool GetUseFog() const noexcept { return useFog_; }
    void SetUseFog(bool value) noexcept;
    float GetFogStart() const noexcept { return fogStart_; }
    void SetFogStart(float value) noexcept;
    float GetFogEnd() const noexcept { return fogEnd_; }
    void SetFogEnd(float value) noexcept;
    Vec3f GetFogColor() const;
    void SetFogColor(const Vec3f& value);
    // InvalidCastError when the parameter was given a texture of another kind.
    std::shared_ptr<Texture2DObject> GetTexture() const;
    void SetTexture(std::shared_ptr<Texture2DObject> texture);

    // What the next pre-apply step still has to do.
    std::int32_t GetDirtyBits() const noexcept { return dirtyBits_; }

protected:
    // Looks up the shared parameters of effect, whose binary must hold them (InvalidOperationError
    // otherwise); with a source, copies its settings. The dirty bits start all set either way.
    StockEffectSettings(const ShaderEffect& effect, bool lit, const StockEffectSettings* source);
    ~StockEffectSettings() = default;

    void StoreWorld(const Matrix4& value) noexcept;
    void StoreView(const Matrix4& value) noexcept;
    void StoreProjection(const Matrix4& value) noexcept;

    // Switches a technique flag, marking the technique (and extraBits) only when it changes.
    void SwitchFlag(bool& flag, bool value, std::int32_t extraBits = 0) noexcept;

    // The first pre-apply stage of every built-in effect: world-view-projection and fog vector.
    void UpdateWorldViewProjAndFog();
    // The unlit effects' material colour: diffuse premultiplied by alpha, alpha in w.
    void UpdateUnlitMaterialColor();
    // Selects the technique at index when it is marked. Selected before the bit is cleared: a
    // binary short of techniques keeps failing loudly instead of drawing on with the one it had.
    void ChooseTechnique(ShaderEffect& effect, std::int32_t index);

    std::shared_ptr<EffectParam> textureParam_;
    std::shared_ptr<EffectParam> diffuseColorParam_;
    std::shared_ptr<EffectParam> fogColorParam_;
    std::shared_ptr<EffectParam> fogVectorParam_;
    std::shared_ptr<EffectParam> worldViewProjParam_;
    bool useFog_ = false;
    Matrix4 world_ = Matrix4::Identity();
    Matrix4 view_ = Matrix4::Identity();
    Matrix4 projection_ = Matrix4::Identity();
    Matrix4 worldView_;
    Vec3f diffuse_ = Vec3f(1.0f, 1.0f, 1.0f);
    float alpha_ = 1.0f;
    float fogStart_ = 0.0f;
    float fogEnd_ = 1.0f;
    std::int32_t dirtyBits_ = -1;

private:
    std::int32_t worldBits_;
    std::int32_t viewBits_;
};

}  // namespace fw
