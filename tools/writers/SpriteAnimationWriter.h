#pragma once

#include <cstdint>
#include <vector>

#include "framework/base/BinaryWriter.h"
#include "game/world/SpriteAnimation.h"

namespace testsupport {

// Writes room object records in the layout SpriteAnimation::Read and SpriteInstance::Read read: the
// ten weapon fields only when the definition names a weapon template.
class SpriteAnimationWriter {
public:
    SpriteAnimationWriter() = delete;

    static void Write(fw::BinaryWriter& writer, const game::SpriteAnimationDefinition& definition);
    static std::vector<std::uint8_t> ToBytes(const game::SpriteAnimationDefinition& definition);
    static void WriteInstance(fw::BinaryWriter& writer, std::int32_t baseTile, std::int32_t offsetX,
                              std::int32_t offsetY);
};

}  // namespace testsupport
