/*
 * Turns the loaded extension list, the GL version and the entry-point slots into plain capability
 * flags, then narrows those to what the surface-format table needs. The probe reads state held by
 * GlEntryPoints, so functions and extensions must have been loaded first; with an empty list the
 * extension tests come out false. It also queries GL for two limits, which needs a current
 * context.
 */
#include "framework/gl/GfxCapabilities.h"

#include <initializer_list>

#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/GlExtensionNames.h"

namespace fw {

namespace {

bool Has(const char* name) { return GlEntryPoints::HasExtension(name); }

bool HasAny(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (Has(name)) {
            return true;
        }
    }
    return false;
}

constexpr GLenum MaxTextureMaxAnisotropy = 0x84FF;
constexpr GLenum MaxSamples = 0x8D57;

}  // namespace

void ProbeCapabilities(GfxCapabilities& caps, std::int32_t glMajorVersion) {
    const bool es = GlEntryPoints::BoundApi == GlEntryPoints::ApiOpenGlEs;
    const bool es3 = es && glMajorVersion >= 3;

    // The same feature is announced under different vendor names, so one match is enough.
    caps.NpotTextures = HasAny({"GL_OES_texture_npot", "GL_ARB_texture_non_power_of_two", "GL_IMG_texture_npot",
                                "GL_NV_texture_npot_2D_mipmap"});
    caps.AnisotropicFilter = Has("GL_EXT_texture_filter_anisotropic");
    caps.Depth24 = Has("GL_OES_depth24");
    caps.PackedDepthStencil = Has("GL_OES_packed_depth_stencil");
    caps.NonLinearDepth = Has("GL_NV_depth_nonlinear");
    caps.TextureLevelLimit = Has("GL_APPLE_texture_max_level");
    caps.S3tcTextures = HasAny({"GL_EXT_texture_compression_s3tc", "GL_OES_texture_compression_S3TC", "GL_S3_s3tc",
                                "GL_WEBGL_compressed_texture_s3tc"});
    // Full S3TC support includes DXT1; the separate extension covers drivers that offer DXT1
    // alone.
    caps.Dxt1Textures = caps.S3tcTextures || Has("GL_EXT_texture_compression_dxt1");
    caps.PvrtcTextures = Has("GL_IMG_texture_compression_pvrtc");
    caps.Etc1Textures = Has("GL_OES_compressed_ETC1_RGB8_texture");
    caps.AtcTextures = HasAny({"GL_ATI_texture_compression_atitc", "GL_AMD_compressed_ATC_texture"});
    // ETC2 and EAC are part of GL ES 3.
    caps.Etc2Textures = es && glMajorVersion > 2;
    // Framebuffer objects are core from GL ES 2 on. With major version 1 they depend on the OES
    // extension, and for another API this flag is false.
    if (!es) {
        caps.FramebufferCore = false;
    } else if (glMajorVersion > 1) {
        caps.FramebufferCore = true;
    } else {
        caps.FramebufferCore = Has(GlExtensionNames::FramebufferObjectOes);
    }
    caps.FramebufferExt = Has(GlExtensionNames::FramebufferObjectExt);
    caps.FramebufferMultisample = HasAny({GlExtensionNames::MultisampleExt, GlExtensionNames::MultisampleApple,
                                          GlExtensionNames::MultisampleRenderToTexture, GlExtensionNames::MultisampleAngle});
    // Reset first, because the query runs only when the extension is present; otherwise the limit
    // stays 0.
    caps.AnisotropyLimit = 0;
    if (caps.AnisotropicFilter) {
        GlEntryPoints::QueryInteger(MaxTextureMaxAnisotropy, caps.AnisotropyLimit);
    }
    caps.SrgbTextures = Has("GL_EXT_texture_compression_s3tc_srgb");
    // Version 3 needs no extension here, while a lower one must name it: major version 2 without
    // GL_OES_texture_float gives false.
    caps.FloatTextures = es && (glMajorVersion >= 3 || Has("GL_OES_texture_float"));
    caps.HalfFloatTextures = es && (glMajorVersion >= 3 || Has("GL_OES_texture_half_float"));
    caps.Norm16Textures = es3 && Has("GL_EXT_texture_norm16");
    caps.ArrayTextures = false;
    caps.DepthClamp = Has("GL_EXT_depth_clamp");
    caps.VertexSampling = false;
    GlEntryPoints::QueryInteger(MaxSamples, caps.SampleLimit);
    caps.AttribDivisor = GlEntryPoints::IsLoaded(GlEntryId::glVertexAttribDivisor);
    caps.PerTargetBlend = false;
    // The slot may have been filled under the core name or by the EXT fallback in LoadExtensions,
    // so testing it covers both.
    caps.BaseInstanceDraws = GlEntryPoints::IsLoaded(GlEntryId::glDrawElementsInstancedBaseInstance);
}

SurfaceFormatSupport ToSurfaceFormatSupport(const GfxCapabilities& capabilities, std::int32_t glMajorVersion) {
    SurfaceFormatSupport support;
    support.Dxt1Textures = capabilities.Dxt1Textures;
    support.S3tcTextures = capabilities.S3tcTextures;
    support.PvrtcTextures = capabilities.PvrtcTextures;
    support.Etc1Textures = capabilities.Etc1Textures;
    support.Etc2Textures = capabilities.Etc2Textures;
    support.AtcTextures = capabilities.AtcTextures;
    support.SrgbTextures = capabilities.SrgbTextures;
    support.FloatTextures = capabilities.FloatTextures;
    support.HalfFloatTextures = capabilities.HalfFloatTextures;
    support.Norm16Textures = capabilities.Norm16Textures;
    // Exactly version 2: a GL ES 3 context gives false.
    support.Gles2 = GlEntryPoints::BoundApi == GlEntryPoints::ApiOpenGlEs && glMajorVersion == 2;
    return support;
}

}  // namespace fw
