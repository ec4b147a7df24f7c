#pragma once

#include <cstdint>
#include <memory>

#include "framework/base/BinaryReader.h"
#include "framework/math/IntRect.h"
#include "game/world/SpriteAnimation.h"

namespace game {

// One cell of a room object: where the cell sits inside the object and which tile it shows in frame 0.
// The cells of one object share its animation.
class SpriteInstance {
public:
    SpriteInstance() = default;

    // Copies the cell; it takes the shared animation when given, else a clone of the source's own.
    static SpriteInstance Clone(const SpriteInstance& source, std::shared_ptr<SpriteAnimation> shared);
    // Reads the cell record (base tile, offset x, offset y) and attaches the animation.
    void Read(fw::BinaryReader& reader, std::shared_ptr<SpriteAnimation> animation);

    std::int32_t BaseTile() const noexcept { return baseTile_; }
    void SetBaseTile(std::int32_t tile) noexcept { baseTile_ = tile; }
    std::int32_t OffsetX() const noexcept { return offsetX_; }
    std::int32_t OffsetY() const noexcept { return offsetY_; }
    const std::shared_ptr<SpriteAnimation>& Animation() const noexcept { return animation_; }
    void SetAnimation(std::shared_ptr<SpriteAnimation> animation) noexcept { animation_ = std::move(animation); }

    // The tile to draw now, or -1 when the object is hidden (or the cell has no animation).
    std::int32_t CurrentTile() const noexcept;
    // The object's cells relative to this cell: (-offsetX, -offsetY, width, height); empty without an
    // animation.
    fw::IntRect Bounds() const noexcept;

private:
    std::shared_ptr<SpriteAnimation> animation_;
    std::int32_t offsetX_ = 0;
    std::int32_t offsetY_ = 0;
    std::int32_t baseTile_ = 0;
};

}  // namespace game
