/*
 * Holds shared key references in a vector that stays sorted by position, because each key is
 * placed by a linear scan as it goes in and no sort ever runs. Add, Clone and a Set that moves its
 * key all end in InsertSorted. Lookups by value go through IndexOf, whose result Remove uses to
 * erase the first match.
 */
#include "framework/math/CurveKeyList.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/base/Errors.h"

namespace fw {

const CurveKeyList::KeyRef& CurveKeyList::Get(std::int32_t index) const {
    CheckIndex(index);
    return keys_[static_cast<std::size_t>(index)];
}

void CurveKeyList::Set(std::int32_t index, KeyRef key) {
    if (key == nullptr) {
        throw ArgumentNullError("key is missing");
    }
    CheckIndex(index);
    const auto slot = keys_.begin() + index;
    // A NaN position never equals itself here, so replacing a NaN key takes the erase-and-insert
    // path below.
    if ((*slot)->Position() == key->Position()) {
        *slot = std::move(key);
        return;
    }
    // The new key may land at another index: with positions 0, 1, 2, setting index 0 to a key at
    // 1.5 leaves 1, 1.5, 2. The erase frees one place, so the insert needs no reallocation.
    keys_.erase(slot);
    InsertSorted(std::move(key));
}

void CurveKeyList::Add(KeyRef key) {
    if (key == nullptr) {
        throw ArgumentNullError("key is missing");
    }
    InsertSorted(std::move(key));
}

void CurveKeyList::RemoveAt(std::int32_t index) {
    CheckIndex(index);
    keys_.erase(keys_.begin() + index);
}

bool CurveKeyList::Remove(const CurveKeyframe* key) {
    const std::int32_t index = IndexOf(key);
    if (index < 0) {
        return false;
    }
    keys_.erase(keys_.begin() + index);
    return true;
}

std::int32_t CurveKeyList::IndexOf(const CurveKeyframe* key) const noexcept {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (CurveKeyframe::OperatorEqual(keys_[i].get(), key)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

void CurveKeyList::CopyTo(ArrayArg<KeyRef> destination, std::int32_t arrayIndex) const {
    if (!destination) {
        throw ArgumentNullError("destination array is missing");
    }
    if (arrayIndex < 0) {
        throw ArgumentOutOfRangeError("arrayIndex " + std::to_string(arrayIndex) + " is negative");
    }
    const std::size_t start = static_cast<std::size_t>(arrayIndex);
    // The first test keeps the unsigned subtraction from wrapping. Five slots with a start of 3
    // leave room for two keys.
    if (destination->size() < start || destination->size() - start < keys_.size()) {
        throw ArgumentError("destination array has too little room from arrayIndex on");
    }
    std::copy(keys_.begin(), keys_.end(), destination->begin() + arrayIndex);
}

CurveKeyList CurveKeyList::Clone() const {
    CurveKeyList copy;
    copy.keys_.reserve(keys_.size());
    for (const KeyRef& key : keys_) {
        copy.Add(key);
    }
    return copy;
}

void CurveKeyList::CheckIndex(std::int32_t index) const {
    if (index < 0 || index >= Count()) {
        throw IndexOutOfRangeError("key index " + std::to_string(index) + " is outside 0.." +
                                   std::to_string(Count()) + " (exclusive)");
    }
}

void CurveKeyList::InsertSorted(KeyRef key) {
    // With no greater position the search yields end() and the key is appended. A second key at 2
    // added to 1, 2, 3 goes to index 2.
    const auto later = std::find_if(keys_.begin(), keys_.end(),
                                     [&key](const KeyRef& existing) { return existing->CompareTo(*key) > 0; });
    keys_.insert(later, std::move(key));
}

}  // namespace fw
