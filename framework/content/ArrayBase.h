#pragma once

#include <cstddef>
#include <cstdint>

namespace fw {

// The general array type of content: what every array of any element type and any number of
// dimensions is. Readers that only know "some array" (a grid member, an element declared as any
// array) work through it; the element type lives in the derived AssetArray<T> and AssetGrid<T>.
class ArrayBase {
public:
    virtual ~ArrayBase() = default;
    // Number of dimensions: 1 for AssetArray, 2 or more for AssetGrid.
    virtual std::int32_t Rank() const noexcept = 0;
    // Length of one dimension; a dimension outside 0..Rank()-1 raises IndexOutOfRangeError.
    virtual std::int32_t Length(std::int32_t dimension) const = 0;
    // Elements in all dimensions together.
    virtual std::size_t TotalCount() const noexcept = 0;

protected:
    ArrayBase() = default;
    ArrayBase(const ArrayBase&) = default;
    ArrayBase& operator=(const ArrayBase&) = default;
};

}  // namespace fw
