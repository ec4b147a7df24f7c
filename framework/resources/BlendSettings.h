#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "framework/math/PackedColor.h"
#include "framework/resources/RenderStateObject.h"
#include "framework/resources/RenderTargetBlendSettings.h"

namespace fw {

class RenderStateContext;

// How a draw's colour combines with the colour already in the render target: per target (up to
// four) a colour and an alpha equation, four factors and a write mask, plus a constant colour, a
// multisample mask (kept, never sent) and the flag that lets the four targets blend independently.
//
// Equation codes: 0 add, 1 subtract, 2 reverse subtract, 3 min, 4 max. Factor codes: 0 one, 1 zero,
// 2 source colour, 3 one minus source colour, 4 source alpha, 5 one minus source alpha,
// 6 destination colour, 7 one minus destination colour, 8 destination alpha, 9 one minus
// destination alpha, 10 constant colour, 11 one minus constant colour, 12 source alpha saturate.
class BlendSettings : public RenderStateObject {
public:
    static constexpr std::int32_t TargetCount = 4;

    BlendSettings();

    // Additive: source alpha, one.
    static const std::shared_ptr<BlendSettings>& PresetAdd();
    // Premultiplied alpha: one, one minus source alpha.
    static const std::shared_ptr<BlendSettings>& PresetPremultiplied();
    // Straight alpha: source alpha, one minus source alpha.
    static const std::shared_ptr<BlendSettings>& PresetStraightAlpha();
    // No blending: one, zero.
    static const std::shared_ptr<BlendSettings>& PresetReplace();
    // The four presets in the order above.
    static std::span<const std::shared_ptr<BlendSettings>> Presets();

    // The record of render target 0..3; IndexOutOfRangeError otherwise.
    RenderTargetBlendSettings& GetTarget(std::int32_t index);
    const RenderTargetBlendSettings& GetTarget(std::int32_t index) const;

    // Target 0's values.
    std::int32_t GetColorSourceFactor() const noexcept { return targets_[0]->GetColorSourceFactor(); }
    void SetColorSourceFactor(std::int32_t code);
    std::int32_t GetColorDestFactor() const noexcept { return targets_[0]->GetColorDestFactor(); }
    void SetColorDestFactor(std::int32_t code);
    std::int32_t GetColorEquation() const noexcept { return targets_[0]->GetColorEquation(); }
    void SetColorEquation(std::int32_t code);
    std::int32_t GetAlphaSourceFactor() const noexcept { return targets_[0]->GetAlphaSourceFactor(); }
    void SetAlphaSourceFactor(std::int32_t code);
    std::int32_t GetAlphaDestFactor() const noexcept { return targets_[0]->GetAlphaDestFactor(); }
    void SetAlphaDestFactor(std::int32_t code);
    std::int32_t GetAlphaEquation() const noexcept { return targets_[0]->GetAlphaEquation(); }
    void SetAlphaEquation(std::int32_t code);
    std::int32_t GetWriteMask() const noexcept { return targets_[0]->GetWriteMask(); }
    void SetWriteMask(std::int32_t mask);
    std::int32_t GetWriteMask1() const noexcept { return targets_[1]->GetWriteMask(); }
    void SetWriteMask1(std::int32_t mask);
    std::int32_t GetWriteMask2() const noexcept { return targets_[2]->GetWriteMask(); }
    void SetWriteMask2(std::int32_t mask);
    std::int32_t GetWriteMask3() const noexcept { return targets_[3]->GetWriteMask(); }
    void SetWriteMask3(std::int32_t mask);

    PackedColor GetConstantColor() const noexcept { return constantColor_; }
    void SetConstantColor(PackedColor color);
    std::int32_t GetSampleMask() const noexcept { return sampleMask_; }
    void SetSampleMask(std::int32_t mask);
    bool GetPerTargetBlend() const noexcept { return perTargetBlend_; }
    void SetPerTargetBlend(bool enabled);

    // A free copy: name and every value, with records of its own.
    std::shared_ptr<BlendSettings> Duplicate() const;

    // Brings GL's blending into line with this object, sending only the groups that differ from the
    // device's last-applied copy (everything when force is set) and recording what was sent. Target 0
    // decides whether GL_BLEND is on; only target 0's write mask reaches glColorMask; the constant
    // colour goes to GL through the device. An equation code outside 0..4 raises ArgumentError and a
    // factor code outside 0..12 ArgumentOutOfRangeError; the groups sent before it stay sent.
    void ApplyToGl(RenderStateContext& device, bool force);

protected:
    const char* TypeName() const noexcept override { return "BlendSettings"; }

private:
    friend class RenderTargetBlendSettings;

    struct PresetTable;
    static const PresetTable& InitPresets();
    static std::size_t CheckedTarget(std::int32_t index);
    static std::shared_ptr<BlendSettings> MakePreset(std::string name, std::int32_t source, std::int32_t destination);
    void CopyFrom(const BlendSettings& source);
    void ApplyPerTarget(RenderStateContext& device, bool force);
    void ApplyShared(RenderStateContext& device, bool force);

    std::array<std::unique_ptr<RenderTargetBlendSettings>, TargetCount> targets_;
    PackedColor constantColor_ = PackedColor::White;
    std::int32_t sampleMask_ = 0x7FFFFFFF;
    bool perTargetBlend_ = false;
};

}  // namespace fw
