#include "game/services/MathUtil.h"

namespace game {

std::int32_t MathUtil::HighestBitIndex32(std::uint32_t) noexcept { return 0; }
std::int32_t MathUtil::PopCount32(std::uint32_t) noexcept { return 0; }
std::int32_t MathUtil::HighestBitIndex64(std::uint64_t) noexcept { return -1; }
std::int32_t MathUtil::PopCount64(std::uint64_t) noexcept { return 0; }
bool MathUtil::SolveQuadratic(float, float, float, float& r1, float& r2) noexcept {
    r1 = r2 = 0;
    return false;
}
float MathUtil::ClampFloat(float v, float, float) noexcept { return v; }
std::int32_t MathUtil::ClampInt(std::int32_t v, std::int32_t, std::int32_t) noexcept { return v; }
float MathUtil::Cos(float) noexcept { return 0; }
float MathUtil::Sin(float) noexcept { return 0; }
float MathUtil::Tan(float) noexcept { return 0; }
float MathUtil::Atan2(float, float) noexcept { return 0; }
float MathUtil::Acos(float) noexcept { return 0; }
float MathUtil::Sqrt(float) noexcept { return 0; }
std::int32_t MathUtil::AngleToSector(std::int32_t, float, float) noexcept { return 0; }
std::int32_t MathUtil::HighestDifferingDigit(std::int32_t, std::int32_t) noexcept { return 0; }
const std::array<std::int32_t, 32>& MathUtil::BitPositionTable32() noexcept {
    static const std::array<std::int32_t, 32> table{};
    return table;
}
const std::array<std::int32_t, 128>& MathUtil::BitCountTable64() noexcept {
    static const std::array<std::int32_t, 128> table{};
    return table;
}

}  // namespace game
