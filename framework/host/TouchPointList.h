#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/host/TouchPoint.h"
#include "framework/math/ArrayArg.h"

namespace fw {

// Walks a touch list: MoveNext first, then Current.
class TouchPointEnumerator {
public:
    explicit TouchPointEnumerator(std::shared_ptr<const std::vector<TouchPoint>> items) noexcept
        : items_(std::move(items)) {}

    bool MoveNext() noexcept;
    // IndexOutOfRangeError before the first MoveNext and after the last element.
    const TouchPoint& Current() const;
    void Reset() noexcept { index_ = -1; }
    void Dispose() noexcept {}

private:
    std::shared_ptr<const std::vector<TouchPoint>> items_;
    std::int32_t index_ = -1;
};

// A read-only snapshot of the touches of one read. Every mutating operation raises
// NotSupportedError; a list without an array reads as empty.
class TouchPointList {
public:
    using Items = std::shared_ptr<const std::vector<TouchPoint>>;

    // The empty list, over the shared empty array.
    TouchPointList() noexcept = default;
    // A list over the array, not copied; a missing array raises ArgumentNullError.
    explicit TouchPointList(Items items);

    static const TouchPointList& Empty();

    const Items& ItemArray() const noexcept;
    std::int32_t Count() const noexcept;
    // IndexOutOfRangeError outside 0..Count-1.
    const TouchPoint& At(std::int32_t index) const;
    // The first touch with the id and true; an all-zero location and false when none has it.
    bool FindById(std::int32_t id, TouchPoint& touch) const noexcept;
    std::int32_t IndexOf(const TouchPoint& touch) const noexcept;
    bool Contains(const TouchPoint& touch) const noexcept { return IndexOf(touch) >= 0; }
    // Array-copy checks: ArgumentNullError for no destination, ArgumentOutOfRangeError for a
    // negative start, ArgumentError when the elements do not fit from the start index.
    void CopyTo(ArrayArg<TouchPoint> destination, std::int32_t startIndex) const;
    bool ReadOnly() const noexcept { return true; }
    bool Connected() const;
    TouchPointEnumerator GetEnumerator() const noexcept { return TouchPointEnumerator(ItemArray()); }

    [[noreturn]] void Insert(std::int32_t index, const TouchPoint& touch) const;
    [[noreturn]] void RemoveAt(std::int32_t index) const;
    [[noreturn]] void Set(std::int32_t index, const TouchPoint& touch) const;
    [[noreturn]] void Add(const TouchPoint& touch) const;
    [[noreturn]] void Clear() const;
    [[noreturn]] bool Remove(const TouchPoint& touch) const;

    std::vector<TouchPoint>::const_iterator begin() const noexcept { return ItemArray()->begin(); }
    std::vector<TouchPoint>::const_iterator end() const noexcept { return ItemArray()->end(); }

private:
    Items items_;
};

}  // namespace fw
