/*
 * Adds up the memory of the loaded sheets by walking each set of the catalog slot by slot, then
 * each sheet level by level, multiplying row bytes, rows and array layers in 64 bits.
 */
#include "game/core/SpriteAtlasCatalogBytes.h"

#include "framework/gl/GlEnumConversions.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/SpriteAtlasCatalog.h"

namespace game {

std::int64_t LoadedSheetBytes(const SpriteAtlasCatalog& catalog) {
    std::int64_t total = 0;
    for (std::int32_t set = 0; set < SpriteAtlasCatalog::SetCount; ++set) {
        for (std::int32_t index = 0; index < SpriteAtlasCatalog::SetSizes[static_cast<std::size_t>(set)]; ++index) {
            const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(index, set);
            if (!sheet || sheet->IsDisposed()) {
                continue;
            }
            const bool blocks = fw::GlEnumConversions::IsBlockCompressed(sheet->GetFormat());
            for (std::int32_t level = 0; level < sheet->GetLevelCount(); ++level) {
                std::int32_t width = 0;
                std::int32_t height = 0;
                fw::TextureObject::LevelSize(sheet->Width(), sheet->Height(), level, width, height);
                // Block-compressed levels are stored in rows of 4 by 4 blocks, so the height is
                // rounded up: 10 gives 13 / 4 = 3 rows, and a level 1 high still takes one.
                const std::int64_t rows = blocks ? (static_cast<std::int64_t>(height) + 3) / 4 : height;
                total += static_cast<std::int64_t>(sheet->RowPitch(width)) * rows * sheet->ArraySize();
            }
        }
    }
    return total;
}

}  // namespace game
