/*
 * Ties a cell of a room object to the animation its object runs. The cell keeps only its base tile
 * and offsets, and the drawn tile and the bounds are worked out from the animation on each call.
 */
#include "game/world/SpriteInstance.h"

#include <utility>

namespace game {

SpriteInstance SpriteInstance::Clone(const SpriteInstance& source, std::shared_ptr<SpriteAnimation> shared) {
    SpriteInstance clone;
    clone.baseTile_ = source.baseTile_;
    clone.offsetX_ = source.offsetX_;
    clone.offsetY_ = source.offsetY_;
    // Passing one animation for all cells of an object keeps them in step; otherwise this cell
    // gets a separate one.
    if (shared) {
        clone.animation_ = std::move(shared);
    } else if (source.animation_) {
        clone.animation_ = SpriteAnimation::Clone(*source.animation_);
    }
    return clone;
}

void SpriteInstance::Read(fw::BinaryReader& reader, std::shared_ptr<SpriteAnimation> animation) {
    baseTile_ = reader.ReadInt32();
    offsetX_ = reader.ReadInt32();
    offsetY_ = reader.ReadInt32();
    animation_ = std::move(animation);
}

std::int32_t SpriteInstance::CurrentTile() const noexcept {
    if (!animation_) {
        return -1;
    }
    const std::int32_t offset = animation_->TileOffset();
    // With base tile 40, offset 3 gives 43.
    return offset < 0 ? -1 : baseTile_ + offset;
}

fw::IntRect SpriteInstance::Bounds() const noexcept {
    if (!animation_) {
        return fw::IntRect{};
    }
    // Cell (1, 0) of a 3 by 2 object gives (-1, 0, 3, 2).
    return fw::IntRect{-offsetX_, -offsetY_, animation_->Width(), animation_->Height()};
}

}  // namespace game
