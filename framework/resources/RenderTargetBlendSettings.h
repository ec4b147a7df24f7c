#pragma once

#include <cstdint>
#include <memory>

namespace fw {

class BlendSettings;

// The blending of one render target: equations, factors and colour write mask. A record belongs to
// one BlendSettings for its whole life and is guarded by it: when the owner is a preset or bound to
// a device, the record's setters refuse changes like the owner's.
class RenderTargetBlendSettings {
public:
    explicit RenderTargetBlendSettings(BlendSettings& owner);
    RenderTargetBlendSettings(const RenderTargetBlendSettings&) = delete;
    RenderTargetBlendSettings& operator=(const RenderTargetBlendSettings&) = delete;

    // A new record for newOwner with this record's seven values.
    std::unique_ptr<RenderTargetBlendSettings> CloneFor(BlendSettings& newOwner) const;

    std::int32_t GetAlphaEquation() const noexcept { return alphaEquation_; }
    void SetAlphaEquation(std::int32_t code);
    std::int32_t GetAlphaDestFactor() const noexcept { return alphaDestFactor_; }
    void SetAlphaDestFactor(std::int32_t code);
    std::int32_t GetAlphaSourceFactor() const noexcept { return alphaSourceFactor_; }
    void SetAlphaSourceFactor(std::int32_t code);
    std::int32_t GetColorEquation() const noexcept { return colorEquation_; }
    void SetColorEquation(std::int32_t code);
    std::int32_t GetColorDestFactor() const noexcept { return colorDestFactor_; }
    void SetColorDestFactor(std::int32_t code);
    std::int32_t GetColorSourceFactor() const noexcept { return colorSourceFactor_; }
    void SetColorSourceFactor(std::int32_t code);
    // Bit 0 red, 1 green, 2 blue, 3 alpha; higher bits are kept but never reach GL.
    std::int32_t GetWriteMask() const noexcept { return writeMask_; }
    void SetWriteMask(std::int32_t mask);

private:
    void CheckOwnerMutable() const;

    BlendSettings* owner_;
    std::int32_t alphaEquation_ = 0;
    std::int32_t alphaDestFactor_ = 1;
    std::int32_t alphaSourceFactor_ = 0;
    std::int32_t colorEquation_ = 0;
    std::int32_t colorDestFactor_ = 1;
    std::int32_t colorSourceFactor_ = 0;
    std::int32_t writeMask_ = 15;
};

}  // namespace fw
