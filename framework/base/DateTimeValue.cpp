/*
 * Validates ticks and kind before storing either, and unpacks the stored 64-bit form through the
 * same checks.
 */
#include "framework/base/DateTimeValue.h"

#include "framework/base/Errors.h"

namespace fw {

DateTimeValue::DateTimeValue(std::uint64_t ticks, std::uint32_t kindCode) {
    if (ticks >= TickLimit) {
        throw ArgumentOutOfRangeError("ticks: a date-time ends before the year 10000");
    }
    if (kindCode > 2) {
        throw ArgumentError("kind: only the kinds 0, 1 and 2 exist");
    }
    ticks_ = ticks;
    kind_ = static_cast<DateTimeKind>(kindCode);
}

DateTimeValue DateTimeValue::FromBinaryWord(std::uint64_t word) {
    // The 62-bit field can hold ticks past TickLimit and the top bits can hold 3; the constructor
    // rejects both.
    return DateTimeValue(word & 0x3FFFFFFFFFFFFFFFull, static_cast<std::uint32_t>(word >> 62));
}

}  // namespace fw
