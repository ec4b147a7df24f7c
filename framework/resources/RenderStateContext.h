#pragma once

#include <cstdint>
#include <memory>

namespace fw {

class BlendSettings;
class DepthStencilSettings;
class RasterizerSettings;
class GfxDeviceLink;
class TextureSlotSet;
struct GfxCapabilities;

// What the render-state objects and the slot sets need of the graphics device when they bring GL
// into line: the device they bind to, its capabilities, the render-target situation, its records of
// the state last sent to GL, its pixel-stage texture slots and its texture-bind counter. The device
// implements it; keeping it this narrow lets the states be driven without the whole device.
class RenderStateContext {
public:
    virtual ~RenderStateContext() = default;

    // The device whose registry the state objects join when they are bound.
    virtual std::shared_ptr<GfxDeviceLink> GetDeviceLink() = 0;
    virtual const GfxCapabilities& GetCapabilities() const = 0;
    // 0 while drawing to the back buffer.
    virtual std::int32_t GetRenderTargetCount() const = 0;
    // The depth-format code of the first bound render target, or of the back buffer.
    virtual std::int32_t GetActiveDepthFormat() const = 0;

    // Free objects mirroring what GL holds; the apply operations compare against them and update them.
    virtual BlendSettings& GetLastAppliedBlend() = 0;
    virtual bool GetLastBlendEnabled() const = 0;
    virtual void SetLastBlendEnabled(bool enabled) = 0;
    virtual DepthStencilSettings& GetLastAppliedDepthStencil() = 0;
    virtual RasterizerSettings& GetLastAppliedRasterizer() = 0;

    // The pixel-stage texture slots, whose textures the pixel-stage samplers are applied to.
    virtual TextureSlotSet& GetTextures() = 0;
    // Adds one to the per-frame count of texture binds.
    virtual void CountTextureBind() = 0;
};

}  // namespace fw
