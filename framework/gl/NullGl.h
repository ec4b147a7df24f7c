#pragma once

#include <string>

namespace fw {

// A GL that draws nothing: for fuzzing and for tests that need a device without a GL context.
// Fills every entry-point slot with a function that does nothing and answers zero, except for the
// queries a device makes while it is created: GL ES 3.0, 16 texture units, 16 attributes, textures
// up to 4096 and a complete framebuffer. Selects the GL ES API. Whoever installs it restores the
// real slots afterwards (tests pair it with a GlSlotsGuard).
void InstallNullGl();

// The version text the null GL answers; empty text makes glGetString answer none.
void SetNullGlVersion(std::string text);

}  // namespace fw
