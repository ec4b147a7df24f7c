#pragma once

#include <memory>
#include <string_view>

#include "framework/graphics/SceneItemList.h"

namespace fw {

class SceneMesh;

using SceneMeshEnumerator = SceneItemEnumerator<SceneMesh>;

// The meshes of a model, read-only, with lookups by name.
class SceneMeshCollection : public SceneItemList<SceneMesh> {
public:
    using SceneItemList<SceneMesh>::SceneItemList;

    // KeyNotFoundError when no mesh has the name; ArgumentNullError for an empty name.
    std::shared_ptr<SceneMesh> GetByName(std::string_view name) const;
    // The first mesh with the name; ArgumentNullError for an empty name.
    bool TryGetByName(std::string_view name, std::shared_ptr<SceneMesh>& mesh) const;
    SceneMeshEnumerator GetEnumerator() const noexcept { return SceneMeshEnumerator(*this); }
};

}  // namespace fw
