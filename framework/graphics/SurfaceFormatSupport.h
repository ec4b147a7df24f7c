#pragma once

namespace fw {

// The driver features that decide how a surface format is stored in GL. The device fills it from its
// probed capabilities; the flag names match the capability fields they come from. Gles2 is true when
// the bound API is OpenGL ES and its major version is 2, where half floats use the extension's type.
struct SurfaceFormatSupport {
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

}  // namespace fw
