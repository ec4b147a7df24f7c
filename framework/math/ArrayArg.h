#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace fw {

// An array argument that may be missing. std::nullopt is a missing array; an empty span (even one
// over an empty std::vector, whose data pointer may be null) is an empty array that is present.
template <class T>
using ArrayArg = std::optional<std::span<T>>;

namespace detail {

// Argument checks of the array transforms, all done before the first element is written. Sums are
// formed in 64-bit arithmetic, so no start index and length can wrap around past the array bounds.
void CheckArrayRange(bool hasSource, std::size_t sourceSize, std::int64_t sourceIndex, bool hasDestination,
                     std::size_t destinationSize, std::int64_t destinationIndex, std::int64_t length);
void CheckWholeArray(bool hasSource, std::size_t sourceSize, bool hasDestination, std::size_t destinationSize);

// Writes transform(source[sourceIndex + i]) to destination[destinationIndex + i] in ascending order,
// each element read before its result is written, so that an overlapping range in the same array sees
// earlier results. The arguments must have passed CheckArrayRange.
template <class In, class Out, class Transform>
void TransformCheckedRange(std::span<const In> source, std::int64_t sourceIndex, std::span<Out> destination,
                           std::int64_t destinationIndex, std::int64_t length, Transform&& transform) {
    if (length <= 0) {
        return;  // an empty array's data pointer may be null: form no pointer from it
    }
    const In* from = source.data() + sourceIndex;
    Out* to = destination.data() + destinationIndex;
    for (std::int64_t i = 0; i < length; ++i) {
        const In value = from[i];
        to[i] = transform(value);
    }
}

template <class In, class Out, class Transform>
void TransformRange(const ArrayArg<const In>& source, std::int64_t sourceIndex, const ArrayArg<Out>& destination,
                    std::int64_t destinationIndex, std::int64_t length, Transform&& transform) {
    CheckArrayRange(source.has_value(), source ? source->size() : 0, sourceIndex, destination.has_value(),
                    destination ? destination->size() : 0, destinationIndex, length);
    TransformCheckedRange(*source, sourceIndex, *destination, destinationIndex, length, transform);
}

template <class In, class Out, class Transform>
void TransformWhole(const ArrayArg<const In>& source, const ArrayArg<Out>& destination, Transform&& transform) {
    CheckWholeArray(source.has_value(), source ? source->size() : 0, destination.has_value(),
                    destination ? destination->size() : 0);
    TransformCheckedRange(*source, 0, *destination, 0, static_cast<std::int64_t>(source->size()), transform);
}

}  // namespace detail
}  // namespace fw
