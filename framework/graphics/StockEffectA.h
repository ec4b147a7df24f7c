#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/EffectMatrices.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/graphics/StockEffectSettings.h"
#include "framework/math/Matrix4.h"
#include "framework/math/Vec3f.h"

namespace fw {

class EffectParam;
class RenderDevice;

// The alpha-test built-in effect: a texture times the material colour (and optionally the vertex
// colour), pixels kept or discarded by comparing their alpha with a reference, optional fog.
// Setters only store and mark dirty bits (StockEffectMath); the pre-apply step uploads what is
// marked and picks one of eight techniques.
class StockEffectA : public ShaderEffect, public EffectMatrices, public StockEffectSettings {
public:
    explicit StockEffectA(const std::shared_ptr<RenderDevice>& device);
    // A clone recomputes everything, its technique included, at its first application.
    explicit StockEffectA(const StockEffectA* source);

    std::shared_ptr<ShaderEffect> Clone() const override;
    void PreApply() override;

    const Matrix4& GetWorld() const noexcept override { return world_; }
    void SetWorld(const Matrix4& value) noexcept override { StoreWorld(value); }
    const Matrix4& GetView() const noexcept override { return view_; }
    void SetView(const Matrix4& value) noexcept override { StoreView(value); }
    const Matrix4& GetProjection() const noexcept override { return projection_; }
    void SetProjection(const Matrix4& value) noexcept override { StoreProjection(value); }

    bool GetUseVertexColor() const noexcept { return useVertexColor_; }
    void SetUseVertexColor(bool value) noexcept;
    // A CompareCode; any code outside 0 to 7 acts as "always".
    std::int32_t GetAlphaCompare() const noexcept { return alphaCompare_; }
    void SetAlphaCompare(std::int32_t value) noexcept;
    // On a 0 to 255 scale.
    std::int32_t GetAlphaReference() const noexcept { return alphaReference_; }
    void SetAlphaReference(std::int32_t value) noexcept;

protected:
    const char* TypeName() const noexcept override { return "StockEffectA"; }

private:
    std::shared_ptr<EffectParam> alphaTestParam_;
    bool useVertexColor_ = false;
    std::int32_t alphaCompare_ = 6;
    std::int32_t alphaReference_ = 0;
    bool equalityTest_ = false;
};

}  // namespace fw
