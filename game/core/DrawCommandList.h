#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"

namespace fw {
class QuadBatch;
class Texture2DObject;
}  // namespace fw

namespace game {

// One queued glyph: where it goes in a 1920x1080 text layer, from which page rectangle, and on which
// of the three drawing layers.
struct DrawCommand {
    std::shared_ptr<fw::Texture2DObject> texture;
    fw::Vec2f position;
    fw::IntRect source;
    fw::PackedColor colour;
    float scale = 1.0f;
    std::int32_t layer = 0;

    DrawCommand() = default;
    DrawCommand(std::shared_ptr<fw::Texture2DObject> texture, fw::Vec2f position, fw::IntRect source,
                fw::PackedColor colour, float scale, std::int32_t layer);

    // Between the caller's Begin and End.
    void Draw(fw::QuadBatch& batch) const;
    std::int32_t GetLayer() const noexcept { return layer; }
};

// The frame's text: glyphs are queued while a layer's sprites are drawn (the text operations tag
// each with the current layer) and replayed into that layer's text target once its sprites are
// done. The storage only grows, by doubling, so a frame allocates nothing once the largest frame
// has been seen. Main thread only.
class DrawCommandList {
public:
    static constexpr std::int32_t InitialCapacity = 1024;

    static DrawCommandList& Instance();
    DrawCommandList();

    void SetLayer(std::int32_t layer) noexcept { currentLayer = layer; }
    std::int32_t CurrentLayer() const noexcept { return currentLayer; }
    void Add(const std::shared_ptr<fw::Texture2DObject>& texture, fw::IntRect source, fw::Vec2f position,
             fw::PackedColor colour, float scale);
    // Draws the commands of one layer in the order queued, in a batch run of its own; an empty list
    // leaves the batch alone. The commands stay queued.
    void Flush(fw::QuadBatch& batch, std::int32_t layer) const;
    void Clear() noexcept { count = 0; }

    std::int32_t Count() const noexcept { return count; }
    std::int32_t Capacity() const noexcept { return static_cast<std::int32_t>(commands.size()); }
    std::span<const DrawCommand> Commands() const noexcept {
        return std::span<const DrawCommand>(commands.data(), static_cast<std::size_t>(count));
    }

private:
    std::vector<DrawCommand> commands;
    std::int32_t count = 0;
    std::int32_t currentLayer = 0;
};

}  // namespace game
