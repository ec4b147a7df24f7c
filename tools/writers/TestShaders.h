/*
 * Holds a matching pair of GLSL sources and the helpers that wrap such text in shared
 * fw::GpuShader objects. MakeVertexShader and MakePixelShader each add the description of their
 * stage's inputs and pass it to MakeShader, which turns the text into bytes and constructs the
 * object on the given device.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/graphics/RenderDevice.h"
#include "framework/resources/GpuShader.h"

namespace testsupport {

// GLSL ES 3.0 sources for device tests: a vertex shader with a position and a colour attribute that
// declares the device's position fix-up uniform, and a pixel shader reading a constant buffer
// "ps_uniforms" (two registers) and a sampler "tex0".
inline constexpr std::string_view VertexSource =
    "#version 300 es\n"
    "in vec4 a_position;\n"
    "in vec4 a_color;\n"
    "uniform vec4 posFixup;\n"
    "out vec4 v_color;\n"
    "void main() { v_color = a_color; gl_Position = a_position * vec4(posFixup.xy, 1.0, 1.0) + "
    "vec4(posFixup.zw, 0.0, 0.0); }\n";
// The v_color input must keep the name and type of the vertex shader's output, or the two will not
// link. The texture is sampled at its centre, whatever the fragment's position.
inline constexpr std::string_view PixelSource =
    "#version 300 es\n"
    "precision mediump float;\n"
    "in vec4 v_color;\n"
    "uniform vec4 ps_uniforms[2];\n"
    "uniform sampler2D tex0;\n"
    "out vec4 color;\n"
    "void main() { color = v_color * ps_uniforms[0] + ps_uniforms[1] + texture(tex0, vec2(0.5)); }\n";

inline std::shared_ptr<fw::GpuShader> MakeShader(const std::shared_ptr<fw::RenderDevice>& device, std::int32_t stage,
                                                 std::string_view source,
                                                 std::vector<fw::ShaderSamplerSlot> samplers = {},
                                                 std::vector<fw::ShaderAttribute> attributes = {}) {
    // The code is copied byte for byte from the view, without a terminating zero. The integer list
    // passed after the samplers is left empty.
    const std::vector<std::uint8_t> code(source.begin(), source.end());
    return std::make_shared<fw::GpuShader>(device, stage, code, std::move(samplers), std::vector<std::int32_t>{},
                                           std::move(attributes));
}

// The attribute names match the inputs declared in VertexSource. Another source passed here is
// still described with a_position and a_color.
inline std::shared_ptr<fw::GpuShader> MakeVertexShader(const std::shared_ptr<fw::RenderDevice>& device,
                                                       std::string_view source = VertexSource) {
    return MakeShader(device, fw::GpuShader::StageVertex, source, {},
                      {fw::ShaderAttribute{0, 0, "a_position", 0}, fw::ShaderAttribute{1, 0, "a_color", 1}});
}

inline std::shared_ptr<fw::GpuShader> MakePixelShader(const std::shared_ptr<fw::RenderDevice>& device,
                                                      std::string_view source = PixelSource) {
    // Only the texture slot and the name are set, and the name must equal the sampler uniform in
    // the source. Slot 3 means a test has to bind its texture there, not at slot 0.
    fw::ShaderSamplerSlot sampler;
    sampler.TextureSlot = 3;
    sampler.Name = "tex0";
    return MakeShader(device, fw::GpuShader::StagePixel, source, {sampler});
}

}  // namespace testsupport
