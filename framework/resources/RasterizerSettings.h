#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "framework/resources/RenderStateObject.h"

namespace fw {

class RenderStateContext;

// How triangles become fragments: which winding is culled, the fill mode, the scissor test, the
// constant and slope-scaled depth bias, multisampling (kept, never sent) and depth clipping.
//
// Cull codes: 0 none, 1 clockwise faces dropped, 2 (and any other code) counter-clockwise faces
// dropped. Fill codes: 0 solid; nothing else is supported.
class RasterizerSettings : public RenderStateObject {
public:
    RasterizerSettings();

    static const std::shared_ptr<RasterizerSettings>& PresetCullCw();
    // The device's initial state.
    static const std::shared_ptr<RasterizerSettings>& PresetCullCcw();
    static const std::shared_ptr<RasterizerSettings>& PresetNoCull();
    static std::span<const std::shared_ptr<RasterizerSettings>> Presets();

    std::int32_t GetFaceCulling() const noexcept { return cullMode_; }
    void SetFaceCulling(std::int32_t code);
    float GetDepthOffset() const noexcept { return depthBias_; }
    void SetDepthOffset(float bias);
    std::int32_t GetPolygonFill() const noexcept { return fillMode_; }
    void SetPolygonFill(std::int32_t code);
    bool GetMultisampling() const noexcept { return multisampling_; }
    void SetMultisampling(bool enabled);
    bool GetScissorTest() const noexcept { return scissorTest_; }
    void SetScissorTest(bool enabled);
    float GetSlopeOffset() const noexcept { return slopeBias_; }
    void SetSlopeOffset(float bias);
    bool GetDepthClip() const noexcept { return depthClip_; }
    void SetDepthClip(bool enabled);

    std::shared_ptr<RasterizerSettings> Duplicate() const;

    // Brings GL's rasterizer state into line. Culling is sent on every call, with the front face
    // flipped while a render target is bound (targets are drawn upside down); the other groups only
    // when they differ from the device's last-applied copy (always when force is set). A fill mode
    // other than solid raises NotImplementedError after the culling calls; a non-zero bias with an
    // unknown active depth format raises ArgumentOutOfRangeError before the polygon-offset calls.
    void ApplyToGl(RenderStateContext& device, bool force);

    // Depth-bias units per unit of bias for a depth-format code: 0 none, 1 16-bit, 2 24-bit,
    // 3 24-bit with stencil. ArgumentOutOfRangeError for other codes.
    static double DepthBiasScale(std::int32_t depthFormat);

protected:
    const char* TypeName() const noexcept override { return "RasterizerSettings"; }

private:
    struct PresetTable;
    static const PresetTable& InitPresets();
    static std::shared_ptr<RasterizerSettings> MakePreset(std::string name, std::int32_t cullMode);
    void CopyFrom(const RasterizerSettings& source);
    void ApplyCulling(const RenderStateContext& device) const;
    void ApplyDepthBias(RenderStateContext& device, bool force);

    std::int32_t cullMode_ = 2;
    float depthBias_ = 0.0f;
    std::int32_t fillMode_ = 0;
    bool multisampling_ = true;
    bool scissorTest_ = false;
    float slopeBias_ = 0.0f;
    bool depthClip_ = true;
};

}  // namespace fw
