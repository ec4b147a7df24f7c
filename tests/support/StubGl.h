#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// Fills every entry-point slot with a function that does nothing and answers zero, except for the
// queries a device makes while it is created: GL ES 3.0, 16 texture units, 16 attributes, 2-D and cube textures
// up to 4096 and a complete framebuffer. Selects the GL ES API. Pair it with a GlSlotsGuard.
void InstallStubGl();

// The version text the stub answers; empty text makes glGetString answer none.
void SetStubGlVersion(std::string text);

}  // namespace testsupport
