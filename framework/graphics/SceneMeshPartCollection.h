/*
 * Binds the generic item list and its enumerator to mesh parts, so the class itself adds only a
 * way to get that enumerator.
 */
#pragma once

#include "framework/graphics/SceneItemList.h"

namespace fw {

class SceneMeshPart;

using SceneMeshPartEnumerator = SceneItemEnumerator<SceneMeshPart>;

// The parts of a mesh, read-only.
class SceneMeshPartCollection : public SceneItemList<SceneMeshPart> {
public:
    using SceneItemList<SceneMeshPart>::SceneItemList;

    SceneMeshPartEnumerator GetEnumerator() const noexcept { return SceneMeshPartEnumerator(*this); }
};

}  // namespace fw
