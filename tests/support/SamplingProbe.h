#pragma once

#include <array>
#include <cstdint>

#include "framework/gl/GlApi.h"

namespace testsupport {

// Finds out on real GL which colour a texture unit delivers: draws one triangle over a 4 x 4
// framebuffer of its own with a shader that samples the unit's 2-D texture at its centre, and reads
// a pixel back. Needs a current context (GlTestContext).
class SamplingProbe {
public:
    using Rgba = std::array<std::uint8_t, 4>;

    SamplingProbe();
    ~SamplingProbe();
    SamplingProbe(const SamplingProbe&) = delete;
    SamplingProbe& operator=(const SamplingProbe&) = delete;

    Rgba Sample(std::int32_t unit);

    // A 2 x 2 texture of one colour made with raw GL, left unbound. Its default minification filter
    // asks for mip levels it does not have, so it samples as black until sampler settings are applied.
    static std::int32_t MakeSolidTexture(const Rgba& color);

private:
    GLuint program_ = 0;
    GLuint vertex_ = 0;
    GLuint fragment_ = 0;
    GLuint colorBuffer_ = 0;
    GLuint framebuffer_ = 0;
};

}  // namespace testsupport
