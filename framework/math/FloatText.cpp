/*
 * Turns a float into text, handling NaN and infinities before std::to_chars formats the finite
 * values.
 */
#include "framework/math/FloatText.h"

#include <charconv>
#include <cmath>

namespace fw {

std::string FloatText(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0.0f ? "Infinity" : "-Infinity";
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}

}  // namespace fw
