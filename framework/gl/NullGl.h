#pragma once

#include <cstdint>
#include <string>

namespace fw {

// A GL that draws nothing: for fuzzing and for tests that need a device without a GL context.
// Fills every entry-point slot with a function that does nothing and answers zero, except for what
// a device asks while it is created (GL ES 3.0, 16 texture units, 16 attributes, a complete
// framebuffer) and the limits a real driver enforces, so that what passes here does not fail on a
// real one:
// - textures, cube faces and renderbuffers up to MaxTextureSize a side; a larger side, a negative
//   size, offset or byte count, a level beyond the largest size's chain, a cube face that is not
//   square or a border other than 0 record GL_INVALID_VALUE;
// - no single texture image or buffer larger than MaxStorageBytes: GL_OUT_OF_MEMORY instead;
// - uploads read every byte that a driver would read from the caller's pointer (rows padded to
//   the unpack alignment, glPixelStorei included), so that a short buffer shows under a sanitizer;
// - glGetError answers the first error recorded since it was last called, and then GL_NO_ERROR;
// - glGen*, glCreateShader and glCreateProgram hand out fresh non-zero names; every shader compiles
//   and every program links.
// Selects the GL ES API. Whoever installs it restores the real slots afterwards (tests pair it with
// a GlSlotsGuard). Installing it again clears the recorded error and the pixel-store state.
void InstallNullGl();

// The version text the null GL answers; empty text makes glGetString answer none.
void SetNullGlVersion(std::string text);

namespace NullGlLimits {
constexpr std::int32_t MaxTextureSize = 4096;
constexpr std::int64_t MaxStorageBytes = std::int64_t{256} << 20;
}  // namespace NullGlLimits

}  // namespace fw
