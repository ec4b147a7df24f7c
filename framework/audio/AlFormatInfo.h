#pragma once

#include <cstdint>

namespace fw {

class AlFormatInfo {
public:
    // True for the stereo buffer formats: 8-bit, 16-bit, float, IMA4 and MS-ADPCM.
    static constexpr bool IsStereo(std::int32_t format) noexcept {
        return format == 0x1102 || format == 0x1103 || format == 0x10011 || format == 0x1301 || format == 0x1303;
    }
};

}  // namespace fw
