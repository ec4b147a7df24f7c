#pragma once

#include <cstdint>
#include <string_view>

namespace fw {

// The GL ES version as the driver's version text gives it ("OpenGL ES 3.2 Mesa ..."). Texts of
// any other form, and digits that cannot be read, give 1.1, the version that asks the least of
// the driver.
struct GlVersion {
    std::int32_t Major = 1;
    std::int32_t Minor = 1;

    static GlVersion Parse(std::string_view text);
};

}  // namespace fw
