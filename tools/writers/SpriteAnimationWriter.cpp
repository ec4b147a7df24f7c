/*
 * Turns a sprite animation definition, or the placement of one instance, into a flat run of values
 * with no tags or lengths between them. The order of the calls is therefore the format itself.
 * ToBytes wraps Write for callers that want a single record on its own.
 */
#include "tools/writers/SpriteAnimationWriter.h"

namespace testsupport {

// Adding, removing or swapping a line shifts every value after it, so the reader must change in
// the same step.
void SpriteAnimationWriter::Write(fw::BinaryWriter& writer, const game::SpriteAnimationDefinition& d) {
    writer.WriteInt32(d.id);
    writer.WriteInt32(d.frameCount);
    writer.WriteInt32(d.altFrameCount);
    writer.WriteInt32(d.width);
    writer.WriteInt32(d.height);
    writer.WriteInt32(d.startTile);
    writer.WriteSingle(d.frameTime);
    writer.WriteSingle(d.cycleDelayMin);
    writer.WriteSingle(d.cycleDelayMax);
    writer.WriteBoolean(d.reactsToTouch);
    writer.WriteSingle(d.altFrameTime);
    writer.WriteSingle(d.maxHitPoints);
    writer.WriteBoolean(d.solidUntilDestroyed);
    writer.WriteBoolean(d.altUsesOwnFrames);
    writer.WriteBoolean(d.spareFlag);
    writer.WriteInt32(d.destroyEffect);
    writer.WriteInt32(d.variantStride);
    writer.WriteInt32(d.cueFirstFrame);
    writer.WriteInt32(d.cueLastFrame);
    writer.WriteBoolean(d.isTrigger);
    writer.WriteSingle(d.triggerDuration);
    writer.WriteInt32(d.ambientEffect);
    writer.WriteSingle(d.ambientInterval);
    writer.WriteSingle(d.ambientAngle);
    writer.WriteInt32(d.workEffect);
    writer.WriteSingle(d.workInterval);
    writer.WriteSingle(d.workAngle);
    writer.WriteInt32(d.reactEffect);
    writer.WriteSingle(d.reactAngle);
    writer.WriteInt32(d.startSound);
    writer.WriteInt32(d.cueSound);
    writer.WriteInt32(d.frameSound);
    writer.WriteInt32(d.frameSoundFrame);
    writer.WriteInt32(d.destroySound);
    writer.WriteInt32(d.loopSound);
    writer.WriteBoolean(d.loopHasIntensity);
    writer.WriteInt32(d.weaponTemplateId);
    // The id is written before this test, so a reader can make the same choice. Any negative id
    // ends the record here, while 0 counts as a template and brings the remaining 40 bytes: five
    // floats and five integers.
    if (d.weaponTemplateId < 0) {
        return;
    }
    writer.WriteSingle(d.fireAngle);
    writer.WriteSingle(d.warningTime);
    writer.WriteSingle(d.reloadTime);
    writer.WriteSingle(d.firstDelay);
    writer.WriteSingle(d.burstTime);
    writer.WriteInt32(d.idleFrames);
    writer.WriteInt32(d.windupFrames);
    writer.WriteInt32(d.chargeFrames);
    writer.WriteInt32(d.fireFrames);
    writer.WriteInt32(d.recoverFrames);
}

// The writer appends straight into bytes, so there is nothing to copy out before returning.
std::vector<std::uint8_t> SpriteAnimationWriter::ToBytes(const game::SpriteAnimationDefinition& definition) {
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    Write(writer, definition);
    return bytes;
}

// Takes 12 bytes and carries no definition id, so whoever calls this must record separately which
// definition the instance uses.
void SpriteAnimationWriter::WriteInstance(fw::BinaryWriter& writer, std::int32_t baseTile, std::int32_t offsetX,
                                          std::int32_t offsetY) {
    writer.WriteInt32(baseTile);
    writer.WriteInt32(offsetX);
    writer.WriteInt32(offsetY);
}

}  // namespace testsupport
