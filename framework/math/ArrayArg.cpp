/*
 * Validates the array arguments of the element-wise transforms by throwing on the first rule that
 * is broken, so that the template loops can take raw pointers from the spans without testing any
 * index again.
 */
#include "framework/math/ArrayArg.h"

#include <string>

#include "framework/base/Errors.h"

namespace fw::detail {

void CheckArrayRange(bool hasSource, std::size_t sourceSize, std::int64_t sourceIndex, bool hasDestination,
                     std::size_t destinationSize, std::int64_t destinationIndex, std::int64_t length) {
    if (!hasSource) {
        throw ArgumentNullError("source array is missing");
    }
    if (!hasDestination) {
        throw ArgumentNullError("destination array is missing");
    }
    // A span never holds more than PTRDIFF_MAX elements, so the sizes fit a signed 64-bit value.
    if (static_cast<std::int64_t>(sourceSize) < sourceIndex + length) {
        throw ArgumentError("source array is shorter than sourceIndex + length");
    }
    if (static_cast<std::int64_t>(destinationSize) < destinationIndex + length) {
        throw ArgumentError("destination array is shorter than destinationIndex + length");
    }
    // A negative start can pass the sum test above: size 5, sourceIndex -2 and length 3 give 1,
    // which is not above 5, so the sign needs its own check. A length of zero or less skips it,
    // because TransformCheckedRange then returns before forming a pointer.
    if (length > 0 && sourceIndex < 0) {
        throw IndexOutOfRangeError("source index " + std::to_string(sourceIndex) + " is negative");
    }
    if (length > 0 && destinationIndex < 0) {
        throw IndexOutOfRangeError("destination index " + std::to_string(destinationIndex) + " is negative");
    }
}

void CheckWholeArray(bool hasSource, std::size_t sourceSize, bool hasDestination, std::size_t destinationSize) {
    if (!hasSource) {
        throw ArgumentNullError("source array is missing");
    }
    if (!hasDestination) {
        throw ArgumentNullError("destination array is missing");
    }
    if (destinationSize < sourceSize) {
        throw ArgumentError("destination array is shorter than the source array");
    }
}

}  // namespace fw::detail
