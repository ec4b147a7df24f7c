#pragma once

#include <vector>

#include "framework/base/BinaryWriter.h"
#include "game/world/Effect.h"

namespace testsupport {

// Writes effect definition records field by field in the layout Effect::Read reads, from a
// definition's own fields (the live ones are not stored).
class EffectRecordWriter {
public:
    EffectRecordWriter() = delete;

    static void Write(fw::BinaryWriter& writer, const game::Effect& definition);
    // One record on its own.
    static std::vector<std::uint8_t> Bytes(const game::Effect& definition);
    // The effect data file's payload: the definitions as one counted list of records.
    static std::vector<std::uint8_t> Table(const std::vector<game::Effect>& definitions);
    // A definition of frames frames of width x height each (one set), frameTime seconds per frame, all
    // else zero and no follow-up.
    static game::Effect Simple(std::int32_t frames, float frameTime, std::int32_t width = 8, std::int32_t height = 8);
};

}  // namespace testsupport
