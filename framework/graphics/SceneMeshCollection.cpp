/*
 * Finds meshes by exact name with the base view's search; a miss throws in one lookup and returns
 * false in the other.
 */
#include "framework/graphics/SceneMeshCollection.h"

#include <string>

#include "framework/graphics/SceneMesh.h"

namespace fw {

std::shared_ptr<SceneMesh> SceneMeshCollection::GetByName(std::string_view name) const {
    auto mesh = FindByName(name);
    if (!mesh) {
        throw KeyNotFoundError("no mesh named \"" + std::string(name) + "\"");
    }
    return mesh;
}

bool SceneMeshCollection::TryGetByName(std::string_view name, std::shared_ptr<SceneMesh>& mesh) const {
    // A miss sets the caller's pointer to null; an empty name throws first and leaves it as it
    // was.
    mesh = FindByName(name);
    return mesh != nullptr;
}

}  // namespace fw
