#pragma once

#include <string>

#include "framework/gl/NullGl.h"

namespace testsupport {

// The framework's null GL under the names the tests use. Pair it with a GlSlotsGuard.
inline void InstallStubGl() { fw::InstallNullGl(); }
inline void SetStubGlVersion(std::string text) { fw::SetNullGlVersion(std::move(text)); }

}  // namespace testsupport
