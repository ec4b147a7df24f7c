#include <memory>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/math/PackedColor.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/TemplateTreeNode.h"

namespace game {
namespace {

// Sheet coordinates wrap as 32-bit values, whatever frame a clip asks for: the sums are taken in
// unsigned 64-bit arithmetic, which wraps instead of overflowing.
std::uint64_t Wide(std::int64_t value) {
    return static_cast<std::uint64_t>(value);
}

std::int32_t Wrapped(std::uint64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

fw::IntRect TemplateTreeNode::FrameSource(std::int32_t textureWidth, std::int32_t frame, std::int32_t variant) const {
    fw::IntRect source = SourceRect;
    const std::int64_t width = SourceRect.Width;
    const std::int64_t height = SourceRect.Height;
    // A sprite of no width, or one wider than its sheet, has no columns of frames: it shows frame 0.
    if (frame > 0 && width > 0 && textureWidth >= width) {
        const std::int64_t columns = textureWidth / width;
        source.X = Wrapped(Wide(source.X) + Wide(frame % columns) * Wide(width));
        source.Y = Wrapped(Wide(source.Y) + Wide(frame / columns) * 3u * Wide(height));
    }
    if (variant >= 1) {
        source.Y = Wrapped(Wide(source.Y) + Wide(variant) * Wide(height));
    }
    return source;
}

void TemplateTreeNode::Draw(fw::QuadBatch& batch, std::int32_t variant, fw::Vec2f firstOffset,
                            fw::Vec2f secondOffset) const {
    const std::shared_ptr<fw::Texture2DObject> texture = SpriteAtlasCatalog::Instance().GetTexture(SheetIndex, SpriteSet);
    if (!texture) {
        return;
    }
    fw::Vec2f p = WorldPosition + firstOffset;
    if (!Fixed) {
        p = p + secondOffset;
    }
    const fw::IntRect destination(fw::TruncateToInt32(p.X), fw::TruncateToInt32(p.Y), SourceRect.Width,
                                  SourceRect.Height);
    batch.DrawToRectangleEx(texture, destination, FrameSource(texture->Width(), Frame, variant),
                            fw::PackedColor::White, WorldAngle, Origin, 0, 0.0f);
}

}  // namespace game
