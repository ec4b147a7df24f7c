#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <memory>

namespace fw {

// How dictionary keys are ordered: by value where the key type has an order, by identity for
// objects held by reference.
template <typename K>
struct AssetKeyOrder {
    bool operator()(const K& a, const K& b) const { return std::less<K>{}(a, b); }
};
template <typename C>
struct AssetKeyOrder<std::shared_ptr<C>> {
    bool operator()(const std::shared_ptr<C>& a, const std::shared_ptr<C>& b) const {
        return std::less<const C*>{}(a.get(), b.get());
    }
};

// A dictionary of content. Reading into an existing dictionary empties it first.
template <typename K, typename V>
class AssetDictionary : public std::map<K, V, AssetKeyOrder<K>> {
public:
    using std::map<K, V, AssetKeyOrder<K>>::map;
};

}  // namespace fw
