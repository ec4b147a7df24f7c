#pragma once

#include <memory>
#include <string_view>

#include "framework/graphics/SceneItemList.h"

namespace fw {

class SceneBone;

using SceneBoneEnumerator = SceneItemEnumerator<SceneBone>;

// The bones of a model or the children of a bone, read-only, with lookups by name.
class SceneBoneCollection : public SceneItemList<SceneBone> {
public:
    using SceneItemList<SceneBone>::SceneItemList;

    // KeyNotFoundError when no bone has the name; ArgumentNullError for an empty name.
    std::shared_ptr<SceneBone> GetByName(std::string_view name) const;
    // The first bone with the name; ArgumentNullError for an empty name.
    bool TryGetByName(std::string_view name, std::shared_ptr<SceneBone>& bone) const;
    SceneBoneEnumerator GetEnumerator() const noexcept { return SceneBoneEnumerator(*this); }
};

}  // namespace fw
