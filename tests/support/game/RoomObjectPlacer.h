#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "game/floors/Room.h"
#include "game/world/SpriteAnimation.h"
#include "game/world/SpriteInstance.h"
#include "tools/writers/SpriteAnimationWriter.h"

namespace testsupport {

// A room object of width x height cells showing one frame, with no effect, weapon or cue range.
inline game::SpriteAnimationDefinition PlainRoomObject(std::int32_t width, std::int32_t height) {
    game::SpriteAnimationDefinition d;
    d.id = 1;
    d.width = width;
    d.height = height;
    d.frameCount = 1;
    d.destroyEffect = d.ambientEffect = d.workEffect = d.reactEffect = -1;
    d.weaponTemplateId = -1;
    d.cueFirstFrame = d.cueLastFrame = -1;
    return d;
}

// Puts a room object of the definition's width x height cells into the room with its top-left cell at
// (cellX, cellY), as a built room holds it: the definition read from its record, one instance read
// per covered cell, all sharing the one animation. The animation is returned started.
inline std::shared_ptr<game::SpriteAnimation> PlaceRoomObject(game::Room& room, std::int32_t cellX, std::int32_t cellY,
                                                              const game::SpriteAnimationDefinition& definition) {
    const std::vector<std::uint8_t> record = SpriteAnimationWriter::ToBytes(definition);
    fw::BinaryReader recordReader(record);
    auto animation = std::make_shared<game::SpriteAnimation>();
    animation->Read(recordReader);
    animation->Start();
    for (std::int32_t y = 0; y < definition.height; ++y) {
        for (std::int32_t x = 0; x < definition.width; ++x) {
            std::vector<std::uint8_t> bytes;
            fw::BinaryWriter writer(bytes);
            SpriteAnimationWriter::WriteInstance(writer, x + 16 * y, x, y);
            fw::BinaryReader reader(bytes);
            auto cell = std::make_shared<game::SpriteInstance>();
            cell->Read(reader, animation);
            room.cellSprites[static_cast<std::size_t>(cellX + x + game::Room::CellColumns * (cellY + y))] = cell;
        }
    }
    return animation;
}

}  // namespace testsupport
