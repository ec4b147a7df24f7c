/*
 * Serialises effect definitions into the binary record layout, alone or as a counted table, and
 * makes a plain definition to start from. Bytes and Table both pass through Write, so the field
 * order is kept in one place; Table lends it the field writer of a data file so that records
 * follow their count.
 */
#include "tools/writers/EffectRecordWriter.h"

#include "tools/writers/DataFileWriter.h"

namespace testsupport {

// The layout has no tags or padding, so the order of the writes is the format. A record takes 86
// bytes plus 4 per frame set and 16 per frame: one set of two frames gives 122.
void EffectRecordWriter::Write(fw::BinaryWriter& writer, const game::Effect& definition) {
    writer.WriteSingle(definition.frameTime);
    writer.WriteInt32(definition.textureIndex);
    writer.WriteSingle(definition.originX);
    writer.WriteSingle(definition.originY);
    writer.WriteInt32(static_cast<std::int32_t>(definition.frameSets.size()));
    for (const std::vector<fw::IntRect>& set : definition.frameSets) {
        writer.WriteInt32(static_cast<std::int32_t>(set.size()));
        for (const fw::IntRect& frame : set) {
            writer.WriteInt32(frame.X);
            writer.WriteInt32(frame.Y);
            writer.WriteInt32(frame.Width);
            writer.WriteInt32(frame.Height);
        }
    }
    writer.WriteSingle(definition.velocityX);
    writer.WriteSingle(definition.velocityY);
    writer.WriteBoolean(definition.lifeIsAnimation);
    writer.WriteInt32(definition.rotationMode);
    writer.WriteInt32(definition.loopStartFrame);
    // The list order is the file order, so entries must not be regrouped.
    for (const float value : {definition.delayMin, definition.delayMax, definition.fadeIn, definition.fadeOut,
                              definition.growIn, definition.shrinkOut, definition.jitterX, definition.jitterY,
                              definition.angleSpread}) {
        writer.WriteSingle(value);
    }
    writer.WriteBoolean(definition.collidesWithRoom);
    writer.WriteSingle(definition.collisionRadius);
    writer.WriteInt32(definition.followUpEffect);
    writer.WriteInt32(definition.followUpSound);
}

std::vector<std::uint8_t> EffectRecordWriter::Bytes(const game::Effect& definition) {
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    Write(writer, definition);
    return bytes;
}

game::Effect EffectRecordWriter::Simple(std::int32_t frames, float frameTime, std::int32_t width, std::int32_t height) {
    game::Effect definition;
    definition.frameTime = frameTime;
    std::vector<fw::IntRect>& set = definition.frameSets.emplace_back();
    for (std::int32_t f = 0; f < frames; ++f) {
        // Frames sit side by side in one row: three of width 8 start at x 0, 8 and 16. A count of
        // zero or less leaves the one set empty.
        set.emplace_back(f * width, 0, width, height);
    }
    return definition;
}

std::vector<std::uint8_t> EffectRecordWriter::Table(const std::vector<game::Effect>& definitions) {
    DataFileWriter table;
    table.List(static_cast<std::int32_t>(definitions.size()));
    for (const game::Effect& definition : definitions) {
        Write(table.Fields(), definition);
    }
    // Returns a copy of the uncompressed payload, not the gzip file that Build would give.
    return table.Payload();
}

}  // namespace testsupport
