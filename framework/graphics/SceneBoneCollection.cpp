/*
 * Finds bones by exact name with the base view's search; a miss throws in one lookup and returns
 * false in the other.
 */
#include "framework/graphics/SceneBoneCollection.h"

#include <string>

#include "framework/graphics/SceneBone.h"

namespace fw {

std::shared_ptr<SceneBone> SceneBoneCollection::GetByName(std::string_view name) const {
    auto bone = FindByName(name);
    if (!bone) {
        throw KeyNotFoundError("no bone named \"" + std::string(name) + "\"");
    }
    return bone;
}

bool SceneBoneCollection::TryGetByName(std::string_view name, std::shared_ptr<SceneBone>& bone) const {
    // A miss sets the caller's pointer to null; an empty name throws first and leaves it as it
    // was.
    bone = FindByName(name);
    return bone != nullptr;
}

}  // namespace fw
