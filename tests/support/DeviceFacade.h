#pragma once

#include <cstdint>
#include <memory>

#include "framework/gl/GfxCapabilities.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/BlendSettings.h"
#include "framework/resources/DepthStencilSettings.h"
#include "framework/resources/RasterizerSettings.h"
#include "framework/resources/RenderStateContext.h"
#include "framework/resources/SamplerSlotSet.h"
#include "framework/resources/TextureSlotSet.h"
#include "tests/support/TestDevice.h"

namespace testsupport {

// Stands in for the graphics device where the render-state objects and slot sets meet it: a real
// RenderDevice for the resource registry, plus the device's state records, its pixel-stage texture
// and sampler slots, and knobs for what the device would otherwise derive (capabilities, bound
// render targets, active depth format). Starts on the back buffer with a 24-bit depth buffer and
// empty capabilities.
class DeviceFacade final : public fw::RenderStateContext {
public:
    explicit DeviceFacade(std::int32_t textureSlots = 8);

    const std::shared_ptr<fw::RenderDevice>& Device() const noexcept { return device_; }
    fw::GfxCapabilities& Capabilities() noexcept { return capabilities_; }
    void SetRenderTargetCount(std::int32_t count) noexcept { renderTargetCount_ = count; }
    void SetActiveDepthFormat(std::int32_t format) noexcept { depthFormat_ = format; }
    std::int64_t TextureBinds() const noexcept { return textureBinds_; }
    fw::SamplerSlotSet& Samplers() noexcept { return *samplers_; }

    std::shared_ptr<fw::GfxDeviceLink> GetDeviceLink() override { return device_; }
    const fw::GfxCapabilities& GetCapabilities() const override { return capabilities_; }
    std::int32_t GetRenderTargetCount() const override { return renderTargetCount_; }
    std::int32_t GetActiveDepthFormat() const override { return depthFormat_; }
    fw::BlendSettings& GetLastAppliedBlend() override { return *lastBlend_; }
    bool GetLastBlendEnabled() const override { return lastBlendEnabled_; }
    void SetLastBlendEnabled(bool enabled) override { lastBlendEnabled_ = enabled; }
    fw::DepthStencilSettings& GetLastAppliedDepthStencil() override { return *lastDepthStencil_; }
    fw::RasterizerSettings& GetLastAppliedRasterizer() override { return *lastRasterizer_; }
    fw::TextureSlotSet& GetTextures() override { return *textures_; }
    void CountTextureBind() override { ++textureBinds_; }

private:
    std::shared_ptr<fw::RenderDevice> device_ = testsupport::MakeTestDevice();
    fw::GfxCapabilities capabilities_;
    std::int32_t renderTargetCount_ = 0;
    std::int32_t depthFormat_ = 2;
    std::int64_t textureBinds_ = 0;
    bool lastBlendEnabled_ = false;
    std::shared_ptr<fw::BlendSettings> lastBlend_ = std::make_shared<fw::BlendSettings>();
    std::shared_ptr<fw::DepthStencilSettings> lastDepthStencil_ = std::make_shared<fw::DepthStencilSettings>();
    std::shared_ptr<fw::RasterizerSettings> lastRasterizer_ = std::make_shared<fw::RasterizerSettings>();
    std::unique_ptr<fw::TextureSlotSet> textures_;
    std::unique_ptr<fw::SamplerSlotSet> samplers_;
};

}  // namespace testsupport
