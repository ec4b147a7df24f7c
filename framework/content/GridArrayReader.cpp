/*
 * Does the index arithmetic for grids: ComputeIndices splits a flat element number into one index
 * per dimension, and ElementCount multiplies lengths under an overflow check.
 */
#include "framework/content/GridArrayReader.h"

#include <cstdlib>

namespace fw {

void GridIndexing::ComputeIndices(const ArrayBase& target, std::uint64_t n, std::vector<std::int32_t>& indices) {
    if (indices.size() != static_cast<std::size_t>(target.Rank())) {
        throw IndexOutOfRangeError("grid indices for " + std::to_string(indices.size()) + " dimensions of an array of " +
                                   std::to_string(target.Rank()));
    }
    for (std::size_t d = 0; d < indices.size(); ++d) {
        // A zero remainder makes this and every later index 0, without consulting the lengths.
        if (n == 0) {
            indices[d] = 0;
            continue;
        }
        const std::int32_t length = target.Length(static_cast<std::int32_t>(d));
        if (length <= 0) {
            throw IndexOutOfRangeError("grid element in dimension " + std::to_string(d) + " of length " +
                                       std::to_string(length));
        }
        // Mixed-radix digits, first dimension fastest: with lengths 3 and 4, n = 7 gives index 1,
        // carries 2, then gives index 2. With n = 12 a carry of 1 is left over and raises below.
        indices[d] = static_cast<std::int32_t>(n % static_cast<std::uint64_t>(length));
        n /= static_cast<std::uint64_t>(length);
    }
    if (n != 0) {
        throw IndexOutOfRangeError("grid element beyond the target array");
    }
}

std::int64_t GridIndexing::ElementCount(const std::vector<std::int32_t>& lengths) {
    std::int64_t product = 1;
    // Zeros are sought first, so 70000 x 70000 x 0 counts as empty instead of overflowing midway.
    for (const std::int32_t length : lengths) {
        if (length == 0) {
            return 0;
        }
    }
    for (const std::int32_t length : lengths) {
        product *= length;
        // Checking after each factor keeps the next 64-bit multiplication from overflowing.
        if (product > INT32_MAX || product < -static_cast<std::int64_t>(INT32_MAX)) {
            throw ArithmeticOverflowError("a grid of more elements than an array holds");
        }
    }
    return product;
}

}  // namespace fw
