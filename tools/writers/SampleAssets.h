#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Small valid assets of every kind the content tools write, each as its whole file (plain, LZ4 and
// LZX containers among them): the seeds of the fuzz harnesses and the originals of the corruption
// sweep. They need no GL, sound device or files to be made.
struct SampleAsset {
    enum class Kind { Texture2D, CubeTexture, GlyphFont, SoundClip, SceneModel, ShaderEffect, IndexBuffer, VertexBuffer };
    std::string name;
    Kind kind;
    std::vector<std::uint8_t> bytes;
};

std::vector<SampleAsset> SampleAssets();

}  // namespace testsupport
