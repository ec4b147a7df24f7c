/*
 * Produces a reproducible number sequence from a seed and four state words. Construction settles
 * seed_ first, because Init derives the whole state from it and then runs the warm-up steps. A
 * draw advances the state before tempering it, so the number of draws made, not just their values,
 * decides what comes next. Save and Load carry the seed and state in the same fixed order.
 */
#include "game/services/TinyMt32Generator.h"

#include <atomic>
#include <random>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"

namespace game {

namespace {

constexpr std::int32_t AsSigned(std::uint32_t word) noexcept { return static_cast<std::int32_t>(word); }
constexpr std::uint32_t AsWord(std::int32_t value) noexcept { return static_cast<std::uint32_t>(value); }

// Below 0: no override (seeds are never negative).
std::atomic<std::int64_t> seedOverride{-1};

std::int32_t PlatformSeed() {
    const std::int64_t fixed = seedOverride.load(std::memory_order_acquire);
    if (fixed >= 0) {
        return static_cast<std::int32_t>(fixed);
    }
    std::random_device device;
    std::uniform_int_distribution<std::int32_t> draw(0, TinyMt32Generator::Modulus - 1);
    return draw(device);
}

}  // namespace

void TinyMt32Generator::SetPlatformSeedOverride(std::optional<std::int32_t> seed) noexcept {
    seedOverride.store(seed.has_value() && *seed >= 0 ? *seed : -1, std::memory_order_release);
}

TinyMt32Generator::TinyMt32Generator(std::int32_t seed) : seed_(seed < 0 ? PlatformSeed() : seed) { Init(0); }

void TinyMt32Generator::Init(std::int32_t extra) {
    state_ = {AsWord(seed_), Mat1, Mat2, TMat};
    for (std::uint32_t i = 1; i <= 8; ++i) {
        const std::uint32_t p = state_[(i - 1) & 3u];
        // Each round mixes word i - 1 into word i, modulo 4: round 1 changes word 1 from the seed
        // in word 0, round 4 wraps to word 0, and eight rounds cover the state twice.
        state_[i & 3u] ^= i + InitMultiplier * (p ^ ArithmeticShiftRight(p, 30));
    }
    // The sum is 64-bit so a large extra cannot overflow; an extra of -9 or less runs no steps.
    const std::int64_t steps = std::int64_t{WarmUpSteps} + extra;
    for (std::int64_t i = 0; i < steps; ++i) {
        NextState();
    }
}

void TinyMt32Generator::Skip(std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
        NextState();
    }
}

std::int32_t TinyMt32Generator::PositiveModulo(std::int32_t a, std::int32_t n) {
    if (n == 0) {
        throw fw::DivisionByZeroError("modulo by zero");
    }
    // a % -1 is 0, but the truncating division behind it overflows for the most negative a.
    if (n == -1) {
        return 0;
    }
    const std::int32_t r = a % n;
    // For a = -7, n = 5 the remainder is -2 and the result 3.
    return r < 0 ? AsSigned(AsWord(r) + AsWord(n)) : r;
}

std::int32_t TinyMt32Generator::NextBelow(std::int32_t n) {
    if (n < 0) {
        throw fw::ArgumentOutOfRangeError("NextBelow needs a bound of 0 or more");
    }
    NextState();
    return n == 0 ? 0 : PositiveModulo(Temper(), n);
}

std::int32_t TinyMt32Generator::NextInRange(std::int32_t min, std::int32_t max) {
    // A span above 2147483647 also wraps negative and raises.
    const std::int32_t offset = NextBelow(AsSigned(AsWord(max) - AsWord(min)));
    return AsSigned(AsWord(min) + AsWord(offset));
}

float TinyMt32Generator::NextFloat() noexcept { return static_cast<float>(Next()) * 0x1p-30f; }

double TinyMt32Generator::NextDouble() noexcept { return static_cast<double>(Next()) / static_cast<double>(Modulus); }

void TinyMt32Generator::Save(fw::BinaryWriter& writer) const {
    writer.WriteInt32(seed_);
    for (const std::uint32_t word : state_) {
        writer.WriteInt32(AsSigned(word));
    }
}

void TinyMt32Generator::Load(fw::BinaryReader& reader) {
    const std::int32_t seed = reader.ReadInt32();
    StateWords state{};
    for (std::uint32_t& word : state) {
        word = AsWord(reader.ReadInt32());
    }
    // Assigned only after all five reads succeed; checkpoint_ keeps its earlier value.
    seed_ = seed;
    state_ = state;
}

}  // namespace game
