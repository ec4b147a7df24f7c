#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "framework/math/PackedColor.h"
#include "framework/resources/RenderStateObject.h"

namespace fw {

class RenderStateContext;

// How a texture is read: filter, address modes, anisotropy and the highest mip level, plus values
// this platform keeps without sending (W address mode, border colour, mip bias, two further codes).
// Unlike the other state kinds it has no last-applied copy on the device: each texture remembers
// the sampler object last applied to it, and bound samplers cannot change, so identity suffices.
//
// Address codes: 0 repeat, 1 clamp to edge, 2 mirrored repeat. Filter codes: 0 linear, 1 nearest,
// 2 anisotropic, 3 linear with nearest mips, 4 nearest with linear mips, 5 linear minification and
// mips with nearest magnification, 6 linear minification with nearest mips and magnification,
// 7 nearest minification with linear mips and magnification, 8 nearest minification and mips with
// linear magnification.
class SamplerSettings : public RenderStateObject {
public:
    SamplerSettings();

    static const std::shared_ptr<SamplerSettings>& PresetAnisoEdge();
    static const std::shared_ptr<SamplerSettings>& PresetAnisoRepeat();
    static const std::shared_ptr<SamplerSettings>& PresetLinearEdge();
    static const std::shared_ptr<SamplerSettings>& PresetLinearRepeat();
    static const std::shared_ptr<SamplerSettings>& PresetNearestEdge();
    static const std::shared_ptr<SamplerSettings>& PresetNearestRepeat();
    static std::span<const std::shared_ptr<SamplerSettings>> Presets();

    std::int32_t GetWrapU() const noexcept { return wrapU_; }
    void SetWrapU(std::int32_t code);
    std::int32_t GetWrapV() const noexcept { return wrapV_; }
    void SetWrapV(std::int32_t code);
    std::int32_t GetWrapW() const noexcept { return wrapW_; }
    void SetWrapW(std::int32_t code);
    PackedColor GetBorderColor() const noexcept { return borderColor_; }
    void SetBorderColor(PackedColor color);
    std::int32_t GetFiltering() const noexcept { return filter_; }
    void SetFiltering(std::int32_t code);
    std::int32_t GetAnisotropyLimit() const noexcept { return maxAnisotropy_; }
    void SetAnisotropyLimit(std::int32_t value);
    std::int32_t GetMipLevelLimit() const noexcept { return maxMipLevel_; }
    void SetMipLevelLimit(std::int32_t value);
    float GetMipBias() const noexcept { return mipBias_; }
    void SetMipBias(float bias);
    std::int32_t GetAuxCodeA() const noexcept { return auxCodeA_; }
    void SetAuxCodeA(std::int32_t code);
    std::int32_t GetAuxCodeB() const noexcept { return auxCodeB_; }
    void SetAuxCodeB(std::int32_t code);

    std::shared_ptr<SamplerSettings> Duplicate() const;

    // Sets the parameters of the texture bound to target on the active texture unit. An unbound
    // object binds itself to the device first. A filter outside 0..8 raises NotSupportedError before
    // anything is sent; an address code outside 0..2 raises ArgumentError, the parameters before it
    // staying sent.
    void ApplyToGl(RenderStateContext& device, std::uint32_t target, bool useMips);

    // ArgumentError for codes outside 0..2.
    static std::uint32_t ToGlWrap(std::int32_t code);

protected:
    const char* TypeName() const noexcept override { return "SamplerSettings"; }

private:
    struct PresetTable;
    static const PresetTable& InitPresets();
    static std::shared_ptr<SamplerSettings> MakePreset(std::string name, std::int32_t filter, std::int32_t address);
    void CopyFrom(const SamplerSettings& source);
    float AnisotropyToSend(const RenderStateContext& device) const noexcept;

    std::int32_t wrapU_ = 0;
    std::int32_t wrapV_ = 0;
    std::int32_t wrapW_ = 0;
    PackedColor borderColor_ = PackedColor::White;
    std::int32_t filter_ = 0;
    std::int32_t maxAnisotropy_ = 4;
    std::int32_t maxMipLevel_ = 0;
    float mipBias_ = 0.0f;
    std::int32_t auxCodeA_ = 1;
    std::int32_t auxCodeB_ = 0;
};

}  // namespace fw
