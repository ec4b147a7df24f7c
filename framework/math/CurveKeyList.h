#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "framework/math/ArrayArg.h"
#include "framework/math/CurveKeyframe.h"

namespace fw {

// The keys of a curve, always ordered by position (CurveKeyframe::CompareTo); keys with equal
// positions stay in the order they were added. Curve evaluation relies on that order. The list holds
// key references: the key objects are shared with whoever else holds them.
//
// Index errors raise IndexOutOfRangeError and leave the list unchanged.
class CurveKeyList {
public:
    using KeyRef = std::shared_ptr<CurveKeyframe>;

    CurveKeyList() = default;
    CurveKeyList(CurveKeyList&&) noexcept = default;
    CurveKeyList& operator=(CurveKeyList&&) noexcept = default;
    // A copy would silently share the keys; Clone says so.
    CurveKeyList(const CurveKeyList&) = delete;
    CurveKeyList& operator=(const CurveKeyList&) = delete;

    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(keys_.size()); }
    bool IsReadOnly() const noexcept { return false; }

    const KeyRef& Get(std::int32_t index) const;
    // Replaces the key at the index in place when the positions are equal; otherwise removes it and
    // inserts the new key where its position belongs. A null key raises ArgumentNullError.
    void Set(std::int32_t index, KeyRef key);
    // Inserts before the first key whose position is greater, so equal positions keep insertion
    // order. A null key raises ArgumentNullError.
    void Add(KeyRef key);
    void RemoveAt(std::int32_t index);

    // These three match keys by value (CurveKeyframe::Equals), not by identity.
    bool Remove(const CurveKeyframe* key);
    bool Contains(const CurveKeyframe* key) const noexcept { return IndexOf(key) >= 0; }
    std::int32_t IndexOf(const CurveKeyframe* key) const noexcept;

    // Copies the key references from arrayIndex on. A missing array raises ArgumentNullError, a
    // negative index ArgumentOutOfRangeError, too little room ArgumentError; nothing is written then.
    void CopyTo(ArrayArg<KeyRef> destination, std::int32_t arrayIndex) const;
    void Clear() noexcept { keys_.clear(); }

    // A new list holding the same key objects, in the same order.
    CurveKeyList Clone() const;

    // The keys in index order. The view is valid until the list changes.
    std::span<const KeyRef> Enumerate() const noexcept { return keys_; }
    auto begin() const noexcept { return keys_.begin(); }
    auto end() const noexcept { return keys_.end(); }

private:
    void CheckIndex(std::int32_t index) const;
    void InsertSorted(KeyRef key);

    std::vector<KeyRef> keys_;
};

}  // namespace fw
