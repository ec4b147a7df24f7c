#pragma once

#include <cstdint>

namespace game {

class SpriteAtlasCatalog;

// Memory of the catalog's loaded sheets: the bytes of every mip level of every sheet now in a slot,
// as the textures store them (fonts left out).
std::int64_t LoadedSheetBytes(const SpriteAtlasCatalog& catalog);

}  // namespace game
