/*
 * Implements a read-only list over a shared, immutable array of touches, plus the enumerator that
 * walks it. Reads go through ItemArray, which puts one shared empty array in place of a missing
 * one, so none of them needs its own null check. Searches scan from the front and return the first
 * match. The mutating calls all end in one helper that throws.
 */
#include "framework/host/TouchPointList.h"

#include "framework/base/Errors.h"
#include "framework/host/TouchInputFacade.h"

namespace fw {
namespace {

const TouchPointList::Items& SharedEmptyArray() {
    static const TouchPointList::Items empty = std::make_shared<const std::vector<TouchPoint>>();
    return empty;
}

// Being noreturn, it lets Remove, declared to return bool, end without a return value.
[[noreturn]] void ReadOnlyList() { throw NotSupportedError("a touch list is read-only"); }

}  // namespace

// The index starts at -1 and stops at the element count. With two touches the calls give 0 and
// true, 1 and true, then 2 and false; further calls stay at 2, so the index can't run on past the
// end.
bool TouchPointEnumerator::MoveNext() noexcept {
    const auto count = items_ ? static_cast<std::int64_t>(items_->size()) : 0;
    if (index_ < count) {
        ++index_;
    }
    return index_ < count;
}

const TouchPoint& TouchPointEnumerator::Current() const {
    // The negative test comes first because -1 cast to size_t would become a huge number.
    if (!items_ || index_ < 0 || static_cast<std::size_t>(index_) >= items_->size()) {
        throw IndexOutOfRangeError("the enumerator is not on an element");
    }
    return (*items_)[static_cast<std::size_t>(index_)];
}

TouchPointList::TouchPointList(Items items) : items_(std::move(items)) {
    // Tests the member, since the parameter has already been moved from.
    if (!items_) {
        throw ArgumentNullError("touches");
    }
}

const TouchPointList& TouchPointList::Empty() {
    static const TouchPointList empty(SharedEmptyArray());
    return empty;
}

const TouchPointList::Items& TouchPointList::ItemArray() const noexcept {
    // Both branches are lvalues of the same type, so the returned reference names the member or
    // the static array, never a temporary.
    return items_ ? items_ : SharedEmptyArray();
}

std::int32_t TouchPointList::Count() const noexcept { return static_cast<std::int32_t>(ItemArray()->size()); }

const TouchPoint& TouchPointList::At(std::int32_t index) const {
    const auto& items = *ItemArray();
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        throw IndexOutOfRangeError("touch index out of range");
    }
    return items[static_cast<std::size_t>(index)];
}

bool TouchPointList::FindById(std::int32_t id, TouchPoint& touch) const noexcept {
    for (const TouchPoint& candidate : *ItemArray()) {
        if (candidate.Id == id) {
            touch = candidate;
            return true;
        }
    }
    // The output is written on a miss too, so a value the caller had there before doesn't survive.
    touch = TouchPoint();
    return false;
}

std::int32_t TouchPointList::IndexOf(const TouchPoint& touch) const noexcept {
    const auto& items = *ItemArray();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Compares whole touches through OperatorEqual, unlike FindById, which looks at the id
        // alone.
        if (TouchPoint::OperatorEqual(items[i], touch)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

void TouchPointList::CopyTo(ArrayArg<TouchPoint> destination, std::int32_t startIndex) const {
    if (!destination) {
        throw ArgumentNullError("destination");
    }
    if (startIndex < 0) {
        throw ArgumentOutOfRangeError("startIndex");
    }
    const auto& items = *ItemArray();
    // The start is compared with the size first because the subtraction is unsigned: size 4 and
    // start 5 would wrap to a huge room and pass. With size 4 and start 2 the room is 2, so three
    // touches are refused. An empty list may be copied at a start equal to the size.
    if (static_cast<std::size_t>(startIndex) > destination->size() ||
        destination->size() - static_cast<std::size_t>(startIndex) < items.size()) {
        throw ArgumentError("the destination is too short");
    }
    std::copy(items.begin(), items.end(), destination->begin() + startIndex);
}

// Asks the touch input for its present capabilities; the answer does not come from the snapshot.
bool TouchPointList::Connected() const { return TouchInputFacade::GetCapabilities().Connected; }

void TouchPointList::Insert(std::int32_t, const TouchPoint&) const { ReadOnlyList(); }
void TouchPointList::RemoveAt(std::int32_t) const { ReadOnlyList(); }
void TouchPointList::Set(std::int32_t, const TouchPoint&) const { ReadOnlyList(); }
void TouchPointList::Add(const TouchPoint&) const { ReadOnlyList(); }
void TouchPointList::Clear() const { ReadOnlyList(); }
bool TouchPointList::Remove(const TouchPoint&) const { ReadOnlyList(); }

}  // namespace fw
