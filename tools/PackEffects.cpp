// Packs the framework's built-in GLSL ES shaders into effect binaries and writes them out as a C++
// source that embeds each binary under its resource name.
//
//   pack_effects <output.cpp> <sprite vertex shader> <sprite pixel shader>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/EffectWriter.h"

namespace {

std::string ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(std::string("cannot read ") + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sprite effect: one 4x4 matrix packed into the vertex stage's constant buffer, one texture
// sampled on slot 0, one technique of one pass.
testsupport::EffectBinaryLayout SpriteEffect(const std::string& vertexCode, const std::string& pixelCode) {
    testsupport::EffectBinaryLayout layout;
    layout.EffectKey = 0x51424531;
    layout.ConstantBuffers.push_back({"vs_uniforms", 64, {{0, 0}}});

    testsupport::EffectShaderSpec vertex;
    vertex.Vertex = true;
    vertex.Code = vertexCode;
    vertex.ConstantBuffers = {0};
    vertex.Attributes = {{"a_position", 0, 0, 0}, {"a_color", 1, 0, 1}, {"a_texcoord", 2, 0, 2}};
    layout.Shaders.push_back(vertex);

    testsupport::EffectShaderSpec pixel;
    pixel.Vertex = false;
    pixel.Code = pixelCode;
    testsupport::EffectSamplerSpec sampler;
    sampler.Name = "Texture";
    sampler.ParameterIndex = 1;
    pixel.Samplers.push_back(sampler);
    layout.Shaders.push_back(pixel);

    testsupport::EffectParameterSpec matrix;
    matrix.Class = 2;
    matrix.Type = 3;
    matrix.Name = "MatrixTransform";
    matrix.Rows = 4;
    matrix.Columns = 4;
    matrix.Values = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    layout.Parameters.push_back(matrix);
    testsupport::EffectParameterSpec texture;
    texture.Class = 3;
    texture.Type = 7;
    texture.Name = "Texture";
    layout.Parameters.push_back(texture);

    testsupport::EffectTechniqueSpec technique;
    technique.Name = "SpriteBatch";
    testsupport::EffectPassSpec pass;
    pass.Name = "P0";
    pass.VertexShader = 0;
    pass.PixelShader = 1;
    technique.Passes.push_back(pass);
    layout.Techniques.push_back(technique);
    return layout;
}

void WriteArray(std::ostream& out, const std::string& symbol, const std::vector<std::uint8_t>& bytes) {
    out << "const std::uint8_t " << symbol << "[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out << (i % 20 == 0 ? "\n    " : " ") << static_cast<unsigned>(bytes[i]) << ',';
    }
    out << "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: pack_effects <output.cpp> <sprite.vert> <sprite.frag>\n";
        return 2;
    }
    try {
        const std::vector<std::uint8_t> sprite =
            testsupport::WriteEffectBinary(SpriteEffect(ReadText(argv[2]), ReadText(argv[3])));
        std::ostringstream out;
        out << "// Made by tools/PackEffects.cpp at build time; do not edit.\n"
            << "#include \"framework/graphics/BuiltinEffectResources.h\"\n\n"
            << "namespace fw {\nnamespace {\n\n";
        WriteArray(out, "SpriteEffectBinary", sprite);
        out << "\n}  // namespace\n\n"
            << "std::span<const std::uint8_t> FindBuiltinEffectResource(std::string_view name) noexcept {\n"
            << "    if (name == \"QuadBatchEffect\") {\n"
            << "        return SpriteEffectBinary;\n"
            << "    }\n"
            << "    return {};\n"
            << "}\n\n}  // namespace fw\n";
        const std::string text = out.str();
        // Rewritten only when it changes, so an unchanged shader rebuilds nothing.
        std::ifstream existing(argv[1], std::ios::binary);
        std::ostringstream old;
        old << existing.rdbuf();
        if (!existing || old.str() != text) {
            std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
            file << text;
            if (!file) {
                std::cerr << "cannot write " << argv[1] << '\n';
                return 1;
            }
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
