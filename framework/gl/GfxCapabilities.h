#pragma once

#include <cstdint>

#include "framework/gl/SurfaceFormatSupport.h"

namespace fw {

// What the driver behind the current context offers, probed once when the device is created.
// Later decisions (surface formats, depth buffers, sampler and rasterizer states, texture
// loading) read these fields instead of asking GL again. Starts empty: all false and 0.
struct GfxCapabilities {
    bool NpotTextures = false;
    bool AnisotropicFilter = false;
    bool Depth24 = false;
    bool PackedDepthStencil = false;
    bool NonLinearDepth = false;
    bool Dxt1Textures = false;
    bool S3tcTextures = false;
    bool PvrtcTextures = false;
    bool Etc1Textures = false;
    bool Etc2Textures = false;
    bool AtcTextures = false;
    bool TextureLevelLimit = false;
    bool SrgbTextures = false;
    bool ArrayTextures = false;
    bool DepthClamp = false;
    bool VertexSampling = false;
    bool FloatTextures = false;
    bool HalfFloatTextures = false;
    bool Norm16Textures = false;
    std::int32_t AnisotropyLimit = 0;
    std::int32_t SampleLimit = 0;
    bool AttribDivisor = false;
    bool BaseInstanceDraws = false;
    bool PerTargetBlend = false;
    bool FramebufferCore = false;
    bool FramebufferExt = false;
    bool FramebufferMultisample = false;
};

// Fills every field from the loaded extension list, the bound API, the GL major version and the
// instancing slots, with two integer queries to GL (maximum anisotropy, maximum samples). Raises
// nothing of its own.
void ProbeCapabilities(GfxCapabilities& capabilities, std::int32_t glMajorVersion);

// What the surface-format table needs of the capabilities, so that no caller copies the flags by
// hand. Gles2 comes from the bound API (GlEntryPoints::BoundApi) and the GL major version the
// capabilities were probed with.
SurfaceFormatSupport ToSurfaceFormatSupport(const GfxCapabilities& capabilities, std::int32_t glMajorVersion);

}  // namespace fw
