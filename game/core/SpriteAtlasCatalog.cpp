/*
 * Loads sprite sheets on demand, hands them out by index and set, and answers lookups into the
 * frame tables. SetUpContent must run before anything is loaded. Each sheet has one atomic slot,
 * which EnsureTexture fills, GetTexture reads and UnloadContent empties. Two content managers
 * divide the assets by lifetime, so a partial unload can empty one and leave the other alone. The
 * frame lookups read only the tables and need no sheet loaded.
 */
#include "game/core/SpriteAtlasCatalog.h"

#include <algorithm>

#include "framework/base/Errors.h"
#include "framework/content/AssetManager.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/ContentNames.h"
#include "game/core/TextRenderer.h"

namespace game {

SpriteAtlasCatalog& SpriteAtlasCatalog::Instance() {
    // A function-local static is constructed once and published to every thread before use.
    static SpriteAtlasCatalog instance;
    return instance;
}

// The content managers the catalog comes to own leave the framework's list of live managers when the
// catalog is destroyed at exit; asking for that list first builds it before the catalog, so that it is
// destroyed after it.
SpriteAtlasCatalog::SpriteAtlasCatalog() { fw::AssetManager::LiveManagerCount(); }

// Defined here because the header only declares AssetManager, and unique_ptr needs the complete
// type to delete it. Members are destroyed in reverse order, so slots and fonts let go of their
// assets before the managers go.
SpriteAtlasCatalog::~SpriteAtlasCatalog() = default;

void SpriteAtlasCatalog::SetUpContent(fw::ServiceRegistry* services, const std::string& assetRoot,
                                      fw::RenderDevice* graphicsDevice) {
    SetUpContent(std::make_unique<fw::AssetManager>(services, assetRoot),
                 std::make_unique<fw::AssetManager>(services, assetRoot), graphicsDevice);
}

void SpriteAtlasCatalog::SetUpContent(std::unique_ptr<fw::AssetManager> transient,
                                      std::unique_ptr<fw::AssetManager> persistent, fw::RenderDevice* graphicsDevice) {
    // Checked before any member changes, so a rejected call leaves the catalog's own state as it
    // was.
    if (!transient || !persistent) {
        throw fw::ArgumentNullError("content manager");
    }
    transientContent_ = std::move(transient);
    persistentContent_ = std::move(persistent);
    // Not owned: the catalog only stores this pointer and hands it out, so the device must outlive
    // its use.
    graphicsDevice_ = graphicsDevice;
    // EnsureTexture skips a filled slot, so a texture left from earlier managers would keep the
    // new ones from loading theirs.
    for (auto& set : slots_) {
        for (auto& slot : set) {
            slot.store(nullptr, std::memory_order_release);
        }
    }
}

void SpriteAtlasCatalog::LoadFonts() {
    if (!persistentContent_) {
        throw fw::InvalidOperationError("the sprite catalog's content is not set up");
    }
    // Each font is tested on its own, so a repeated call loads only what is missing, for instance
    // after the second load threw.
    if (!auxiliaryFont_.load(std::memory_order_acquire)) {
        auxiliaryFont_.store(TextRenderer::Load(ContentNames::AuxiliaryFontName, persistentContent_.get()),
                             std::memory_order_release);
    }
    if (!mainFont_.load(std::memory_order_acquire)) {
        mainFont_.store(TextRenderer::Load(ContentNames::MainFontName, persistentContent_.get(),
                                           std::string(ContentNames::MainFontAppendName)),
                        std::memory_order_release);
    }
}

// Looks at the index alone. The list applies to set 3, so callers must test the set themselves.
bool SpriteAtlasCatalog::IsPersistentSheet(std::int32_t index) noexcept {
    return std::find(PersistentSheets.begin(), PersistentSheets.end(), index) != PersistentSheets.end();
}

void SpriteAtlasCatalog::LoadPersistentSheets() {
    for (const std::int32_t index : PersistentSheets) {
        EnsureTexture(index, 3);
    }
}

// The set is not checked here and must already be 0-4. The index is checked against the set's real
// size, not the array's width: index 8 of set 0 has a slot in the array but still throws.
const SpriteAtlasCatalog::Slot& SpriteAtlasCatalog::SlotAt(std::int32_t index, std::int32_t set) const {
    const std::int32_t size = SetSizes[static_cast<std::size_t>(set)];
    if (index < 0 || index >= size) {
        throw fw::IndexOutOfRangeError("texture " + std::to_string(index) + " is outside set " + std::to_string(set) +
                                       " of " + std::to_string(size));
    }
    return slots_[static_cast<std::size_t>(set)][static_cast<std::size_t>(index)];
}

SpriteAtlasCatalog::Slot& SpriteAtlasCatalog::SlotAt(std::int32_t index, std::int32_t set) {
    // Casting const away is allowed because this overload runs on a non-const catalog. It keeps
    // the range check in one place.
    return const_cast<Slot&>(std::as_const(*this).SlotAt(index, set));
}

void SpriteAtlasCatalog::EnsureTexture(std::int32_t index, std::int32_t set) {
    // As unsigned, a negative set becomes a huge number (-1 becomes 4294967295), so one comparison
    // rejects both ends.
    if (static_cast<std::uint32_t>(set) >= static_cast<std::uint32_t>(SetCount)) {
        return;
    }
    Slot& slot = SlotAt(index, set);
    if (slot.load(std::memory_order_acquire)) {
        return;
    }
    if (!transientContent_) {
        throw fw::InvalidOperationError("the sprite catalog's content is not set up");
    }
    // Sheet 6 of set 3 goes to the persistent manager, while sheet 4 of set 3 and sheet 6 of set 2
    // go to the transient one. This test must match the one in UnloadContent, or a partial unload
    // would dispose a sheet whose slot is still filled.
    fw::AssetManager& content = (set == 3 && IsPersistentSheet(index)) ? *persistentContent_ : *transientContent_;
    // If the load throws, the store never happens and the slot stays empty, so a later call tries
    // again.
    slot.store(content.Load<std::shared_ptr<fw::Texture2DObject>>(ContentNames::AtlasSheetName(set, index)),
               std::memory_order_release);
}

std::shared_ptr<fw::Texture2DObject> SpriteAtlasCatalog::GetTexture(std::int32_t index, std::int32_t set) const {
    if (static_cast<std::uint32_t>(set) >= static_cast<std::uint32_t>(SetCount)) {
        return nullptr;
    }
    // The returned pointer keeps the object alive, but UnloadContent still disposes the texture
    // behind it. Fetch it again for each use instead of storing it.
    return SlotAt(index, set).load(std::memory_order_acquire);
}

void SpriteAtlasCatalog::UnloadContent(bool all) {
    for (std::int32_t set = 0; set < SetCount; ++set) {
        for (std::int32_t index = 0; index < SetSizes[static_cast<std::size_t>(set)]; ++index) {
            if (!all && set == 3 && IsPersistentSheet(index)) {
                continue;
            }
            Slot& slot = SlotAt(index, set);
            // The slot is emptied before the texture is disposed, so a later GetTexture returns
            // nullptr and not a disposed texture.
            if (const auto texture = slot.exchange(nullptr, std::memory_order_acq_rel)) {
                texture->Dispose();
            }
        }
    }
    if (all) {
        for (auto* font : {&auxiliaryFont_, &mainFont_}) {
            if (const auto loaded = font->exchange(nullptr, std::memory_order_acq_rel)) {
                loaded->Unload();
            }
        }
    }
    // The managers dispose what they loaded once more; textures ignore a second disposal.
    if (transientContent_) {
        transientContent_->Unload();
    }
    // Skipped on a partial unload, as the kept sheets and fonts belong to this manager. Both
    // managers stay in place even after a full unload, so loading can start again without
    // SetUpContent.
    if (all && persistentContent_) {
        persistentContent_->Unload();
    }
    // Released assets are freed at once here, so nothing further is needed to reclaim memory.
}

// Null until LoadFonts has run, and again after a full unload.
std::shared_ptr<TextRenderer> SpriteAtlasCatalog::GetFont() const { return mainFont_.load(std::memory_order_acquire); }

std::shared_ptr<TextRenderer> SpriteAtlasCatalog::GetAuxiliaryFont() const {
    return auxiliaryFont_.load(std::memory_order_acquire);
}

const FrameStrip& SpriteAtlasCatalog::GetDoorFrames(std::int32_t side, std::int32_t state) const {
    const std::size_t entry = side == 2 ? 1 : side == 4 ? 2 : side == 8 ? 3 : 0;
    if (state < 0 || state >= WorldFrameTables::DoorStateCount) {
        throw fw::IndexOutOfRangeError("door state " + std::to_string(state) + " is not 0-6");
    }
    return world_.doorFrames[entry][static_cast<std::size_t>(state)];
}

std::int32_t SpriteAtlasCatalog::GetDoorFrameCount(std::int32_t state) const {
    // Read from side 1 alone, so it fits another side only where that strip has the same length.
    return static_cast<std::int32_t>(GetDoorFrames(1, state).size());
}

const FrameStrip& SpriteAtlasCatalog::GetDoorSmallFrames(std::int32_t side) const {
    // Sides 1 and 2 share one strip and every other value gets the other; no side is rejected.
    return world_.doorSmallFrames[(side == 1 || side == 2) ? 1 : 0];
}

const FrameStrip* SpriteAtlasCatalog::GetDoorPieceFrames(std::int32_t side, std::int32_t piece,
                                                         std::int32_t state) const {
    // Unlike in GetDoorFrames, sides 4 and 8 have no variant of their own and fall back to 0.
    const std::size_t variant = side == 1 ? 1 : side == 2 ? 2 : 0;
    if (piece < 0 || piece >= WorldFrameTables::DoorPieceCount) {
        throw fw::IndexOutOfRangeError("door piece " + std::to_string(piece) + " is not 0-5");
    }
    if (state < 0 || state >= WorldFrameTables::DoorPieceStateCount) {
        throw fw::IndexOutOfRangeError("door piece state " + std::to_string(state) + " is not 0-10");
    }
    const OptionalStrip& entry = world_.doorPieceFrames[variant][static_cast<std::size_t>(piece)][static_cast<std::size_t>(state)];
    // The pointer leads into the catalog's own table, so callers must not free it or keep it
    // beyond the catalog.
    return entry ? &*entry : nullptr;
}

const FrameStrip* SpriteAtlasCatalog::GetRoomStrip(std::int32_t row, std::int32_t column) const {
    // Tested before the casts below, which would turn a negative number into a huge one and return
    // nullptr instead of raising the error.
    if (row < 0 || column < 0) {
        throw fw::IndexOutOfRangeError("room strip (" + std::to_string(row) + ", " + std::to_string(column) +
                                       ") is negative");
    }
    if (static_cast<std::size_t>(row) >= world_.roomStripTable.size()) {
        return nullptr;
    }
    const auto& cells = world_.roomStripTable[static_cast<std::size_t>(row)];
    // Rows can differ in length, so the column is checked against its own row.
    if (static_cast<std::size_t>(column) >= cells.size()) {
        return nullptr;
    }
    const OptionalStrip& entry = cells[static_cast<std::size_t>(column)];
    return entry ? &*entry : nullptr;
}

}  // namespace game
