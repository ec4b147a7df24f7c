#pragma once

#include <cstdint>

namespace fw {

// The 10-byte header of an effect binary: signature "ZEPT", version byte, profile byte, effect key.
struct EffectFileHeader {
    static constexpr std::int32_t Signature = 0x5450455A;
    static constexpr std::int32_t Version = 10;
    static constexpr std::int32_t Size = 10;

    std::int32_t signature = 0;
    std::int32_t version = 0;
    std::int32_t profile = 0;
    std::int32_t effectKey = 0;
    // Index in the code array just behind the header.
    std::int32_t bodyStart = 0;
};

}  // namespace fw
