#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace fw {
class BinaryReader;
class BinaryWriter;
}  // namespace fw

namespace game {

// The game's pseudo-random generator: four 32-bit words of state, a small-state design in the
// TinyMT family whose seeding rounds, state step and output tempering are this game's own (the
// sequences it gives are part of saved runs and must not change). Every operation is 32-bit
// arithmetic on uint32_t with wrap-around; the arithmetic (sign-copying) shifts are written out.
//
// Not thread-safe: a draw is a read-modify-write of the four words.
class TinyMt32Generator {
public:
    static constexpr std::uint32_t Mat1 = 0x13356u;
    static constexpr std::uint32_t Mat2 = 0x2B883C2u;
    static constexpr std::uint32_t TMat = 0xF043Cu;
    static constexpr std::uint32_t InitMultiplier = 0x6C078965u;
    // Next reduces modulo this: its results lie in [0, Modulus).
    static constexpr std::int32_t Modulus = 0x3FFFFFFE;
    static constexpr std::int32_t WarmUpSteps = 9;
    static constexpr std::int32_t SavedBytes = 20;

    using StateWords = std::array<std::uint32_t, 4>;

    // A negative seed is replaced by a draw from the platform's non-deterministic source, uniform in
    // [0, Modulus); any other seed is used as given.
    explicit TinyMt32Generator(std::int32_t seed);

    // Seeds the state from Seed() and runs WarmUpSteps + extra state steps.
    void Init(std::int32_t extra);
    // Runs the state step n times; nothing for n <= 0.
    void Skip(std::int32_t n);
    void SaveCheckpoint() noexcept { checkpoint_ = state_; }
    void RestoreCheckpoint() noexcept { state_ = checkpoint_; }

    // [0, Modulus - 1]. The reduction by the constant modulus compiles to a multiply.
    std::int32_t Next() noexcept {
        NextState();
        const std::int32_t r = Temper() % Modulus;
        return r < 0 ? r + Modulus : r;
    }
    // [0, n) for n > 0, 0 for n = 0; one state step either way. A negative n raises
    // ArgumentOutOfRangeError and leaves the state as it was.
    std::int32_t NextBelow(std::int32_t n);
    // min + NextBelow(max - min): [min, max), or min when they are equal. The difference wraps at
    // 32 bits; when it comes out negative (max < min) the draw raises as NextBelow does.
    std::int32_t NextInRange(std::int32_t min, std::int32_t max);
    // Next() x 2^-30 in single precision: [0, 1], both ends included (the 30 largest results round
    // to exactly 1).
    float NextFloat() noexcept;
    // Next() / Modulus in double precision: [0, 1).
    double NextDouble() noexcept;

    // Seed and the four state words as five little-endian int32; the checkpoint is not saved.
    void Save(fw::BinaryWriter& writer) const;
    // Reads what Save wrote. A short read raises and leaves the generator unchanged.
    void Load(fw::BinaryReader& reader);

    // a mod n, non-negative for n > 0 (truncating remainder, then + n when negative). n = 0 raises
    // DivisionByZeroError.
    static std::int32_t PositiveModulo(std::int32_t a, std::int32_t n);

    // Test hook: while set, a negative seed is replaced by this seed instead of a platform draw, so a
    // whole product run is repeatable. Set it before the generator is made; nullopt restores the
    // platform source.
    static void SetPlatformSeedOverride(std::optional<std::int32_t> seed) noexcept;

    void NextState() noexcept {
        const auto [s0, s1, s2, s3] = state_;
        std::uint32_t x = (s0 & 0x7FFFFFFFu) ^ s1 ^ s2;
        x ^= x << 1;
        const std::uint32_t y = s3 ^ (s3 >> 10) ^ x;
        const std::uint32_t odd = 0u - (y & 1u);
        state_ = {s1, s2 ^ (odd & Mat1), x ^ (y << 10) ^ (odd & Mat2), y};
    }
    // The 32-bit output of the current state, as a signed word; the state does not change.
    std::int32_t Temper() const noexcept {
        const std::uint32_t t = ArithmeticShiftRight(state_[0] + state_[2], 8);
        const std::uint32_t result = state_[3] ^ t ^ ((t & 1u) != 0 ? TMat : 0u);
        return static_cast<std::int32_t>(result);
    }

    std::int32_t Seed() const noexcept { return seed_; }
    const StateWords& State() const noexcept { return state_; }

private:
    // The sign bit copied into the vacated high bits.
    static constexpr std::uint32_t ArithmeticShiftRight(std::uint32_t word, unsigned bits) noexcept {
        const std::uint32_t fill = (word & 0x80000000u) != 0 ? ~(~std::uint32_t{0} >> bits) : 0u;
        return (word >> bits) | fill;
    }

    StateWords state_{};
    StateWords checkpoint_{};
    std::int32_t seed_ = 0;
};

}  // namespace game
