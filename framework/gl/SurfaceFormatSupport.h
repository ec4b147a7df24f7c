#pragma once

namespace fw {

// The driver features that decide how a surface format is stored in GL. The device fills it from its
// probed capabilities; the flag names match the capability fields they come from. Gles2 is true when
// the bound API is OpenGL ES and its major version is 2, where half floats use the extension's type.
struct SurfaceFormatSupport {
    // DXT1 alone (a driver may offer it without DXT3 and DXT5); full S3TC implies it.
    bool Dxt1Textures = false;
    bool S3tcTextures = false;
    bool PvrtcTextures = false;
    bool Etc1Textures = false;
    bool Etc2Textures = false;
    bool AtcTextures = false;
    bool SrgbTextures = false;
    bool FloatTextures = false;
    bool HalfFloatTextures = false;
    bool Norm16Textures = false;
    bool Gles2 = false;
};

// The one rule for the DXT1 family (codes 4, 33 and 70): the texture loader and the surface-format
// table must agree, or a DXT1-only driver would get compressed data it cannot store.
inline bool SupportsDxt1(const SurfaceFormatSupport& support) noexcept {
    return support.Dxt1Textures || support.S3tcTextures;
}

}  // namespace fw
