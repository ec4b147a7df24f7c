/*
 * Collects textured quads during a frame and replays them later into a batch, one layer at a time.
 * Add stamps each entry with the layer last set, and Flush picks entries by that stamp. Clear only
 * rewinds the count, so slots beyond it hold stale data until Add overwrites them.
 */
#include "game/core/DrawCommandList.h"

#include <utility>

#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadSortMode.h"
#include "framework/resources/SamplerSettings.h"
#include "framework/resources/Texture2DObject.h"

namespace game {

DrawCommand::DrawCommand(std::shared_ptr<fw::Texture2DObject> texture_, fw::Vec2f position_, fw::IntRect source_,
                         fw::PackedColor colour_, float scale_, std::int32_t layer_)
    : texture(std::move(texture_)),
      position(position_),
      source(source_),
      colour(colour_),
      scale(scale_),
      layer(layer_) {}

void DrawCommand::Draw(fw::QuadBatch& batch) const {
    batch.DrawAtPositionUniformScale(texture, position, source, colour, 0.0f, fw::Vec2f(0.0f, 0.0f), scale,
                                     fw::QuadFlip::None, 0.0f);
}

DrawCommandList& DrawCommandList::Instance() {
    static DrawCommandList instance;
    return instance;
}

// Fills the vector with default commands up front, so its size serves as the capacity and count
// alone says how many are in use.
DrawCommandList::DrawCommandList() : commands(InitialCapacity) {}

void DrawCommandList::Add(const std::shared_ptr<fw::Texture2DObject>& texture, fw::IntRect source, fw::Vec2f position,
                          fw::PackedColor colour, float scale) {
    // Growth comes before the reference below is taken, because resize may move every element. The
    // 1025th command takes 1024 slots to 2048.
    if (static_cast<std::size_t>(count) == commands.size()) {
        commands.resize(commands.size() * 2);
    }
    DrawCommand& command = commands[static_cast<std::size_t>(count)];
    command.texture = texture;
    command.position = position;
    command.source = source;
    command.colour = colour;
    command.scale = scale;
    command.layer = currentLayer;
    ++count;
}

void DrawCommandList::Flush(fw::QuadBatch& batch, std::int32_t layer) const {
    // This tests the whole list, so a layer without commands still opens and closes a batch when
    // other layers have some.
    if (count < 1) {
        return;
    }
    // Glyphs are pixel art drawn 1:1 or scaled by whole factors: point sampling keeps them sharp.
    batch.Begin(fw::QuadSortMode::QueuedOrder, nullptr, fw::SamplerSettings::PresetNearestEdge(), nullptr, nullptr,
                nullptr, std::nullopt);
    for (std::int32_t i = 0; i < count; ++i) {
        const DrawCommand& command = commands[static_cast<std::size_t>(i)];
        if (command.layer == layer) {
            command.Draw(batch);
        }
    }
    batch.End();
}

}  // namespace game
