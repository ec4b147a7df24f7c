#pragma once

#include <cstdint>

namespace fw {

// Whether a date-time is local time, universal time or neither.
enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A point in time as ticks of 100 ns since the start of the year 1, with its kind. Only ticks
// before the year 10000 and the three kinds can be built.
class DateTimeValue {
public:
    // The first tick of the year 10000.
    static constexpr std::uint64_t TickLimit = 3155378976000000000ull;

    constexpr DateTimeValue() noexcept = default;
    // Ticks at or past TickLimit raise ArgumentOutOfRangeError; kind codes other than 0-2 raise
    // ArgumentError.
    DateTimeValue(std::uint64_t ticks, std::uint32_t kindCode);
    // The stored 64-bit form: ticks in bits 0-61, the kind code in bits 62-63.
    static DateTimeValue FromBinaryWord(std::uint64_t word);

    std::int64_t Ticks() const noexcept { return static_cast<std::int64_t>(ticks_); }
    DateTimeKind Kind() const noexcept { return kind_; }

    friend constexpr bool operator==(const DateTimeValue& a, const DateTimeValue& b) noexcept {
        return a.ticks_ == b.ticks_ && a.kind_ == b.kind_;
    }

private:
    std::uint64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// A duration in ticks of 100 ns.
struct TimeSpanValue {
    std::int64_t Ticks = 0;

    friend constexpr bool operator==(const TimeSpanValue& a, const TimeSpanValue& b) noexcept {
        return a.Ticks == b.Ticks;
    }
};

}  // namespace fw
