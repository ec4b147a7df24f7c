#pragma once

#include <vector>

namespace fw {

// A growable list of content. Reading into an existing list appends, keeping the old elements
// first. Its own type, distinct from the fixed-length AssetArray, because content names the two
// apart.
template <typename T>
class AssetList : public std::vector<T> {
public:
    using std::vector<T>::vector;
};

}  // namespace fw
