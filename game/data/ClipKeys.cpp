/*
 * Turns three kinds of clip key from stream data into eased values. Each Evaluate takes its
 * segment length from Duration, gives back the key's own value when that length is zero, and
 * otherwise eases toward the key that NextOf finds. Linking stays with the caller: Read leaves
 * Next untouched and Clone nulls it, so keys must be joined into their ring before they ease
 * toward one another.
 */
#include "game/data/ClipKeys.h"

#include "framework/base/FloatConvert.h"
#include "game/core/EasingDispatcher.h"
#include "game/data/ClipTime.h"
#include "game/services/GeometryHelpers.h"

namespace game {
namespace {

// An unlinked key is its own successor, so its change is zero and its segment runs to the clip's
// end.
template <typename Key>
const Key& NextOf(const Key& key) {
    return key.Next != nullptr ? *key.Next : key;
}

// The key's segment length in seconds; wide arithmetic, so any pair of frames gives a defined value.
template <typename Key>
float SegmentSeconds(const Key& key, std::int32_t lengthFrames) {
    // The ring's last key meets a first key that does not lie later, so lengthFrames ends its
    // segment: a key at frame 30 of a 40-frame clip whose next is at 0 lasts 10 frames, 0.5 s.
    const std::int64_t end = NextOf(key).Frame > key.Frame ? NextOf(key).Frame : lengthFrames;
    return static_cast<float>(end - static_cast<std::int64_t>(key.Frame)) * ClipTime::FrameSeconds;
}

}  // namespace

void SubRecordB::Read(fw::BinaryReader& reader) {
    Frame = reader.ReadInt32();
    Value = reader.ReadSingle();
    EaseFamily = reader.ReadInt32();
    EaseDirection = reader.ReadInt32();
}

// Next would still point into the source's track, so the copy drops it.
SubRecordB SubRecordB::Clone() const {
    SubRecordB copy = *this;
    copy.Next = nullptr;
    return copy;
}

float SubRecordB::Duration(std::int32_t lengthFrames) const {
    return SegmentSeconds(*this, lengthFrames);
}

float SubRecordB::Evaluate(std::int32_t lengthFrames, float t) const {
    const float d = Duration(lengthFrames);
    if (d == 0.0f) {
        return Value;
    }
    return EasingDispatcher::Ease(EaseFamily, EaseDirection, t, Value, NextOf(*this).Value - Value, d);
}

void SubRecordC::Read(fw::BinaryReader& reader) {
    Frame = reader.ReadInt32();
    Value = reader.ReadInt32();
    EaseFamily = reader.ReadInt32();
    EaseDirection = reader.ReadInt32();
}

SubRecordC SubRecordC::Clone() const {
    SubRecordC copy = *this;
    copy.Next = nullptr;
    return copy;
}

float SubRecordC::Duration(std::int32_t lengthFrames) const {
    return SegmentSeconds(*this, lengthFrames);
}

std::int32_t SubRecordC::Evaluate(std::int32_t lengthFrames, float t) const {
    const float d = Duration(lengthFrames);
    if (d == 0.0f) {
        return Value;
    }
    // Widened before subtracting, as the difference of two int32 values may not fit in an int32.
    const auto change = static_cast<float>(static_cast<std::int64_t>(NextOf(*this).Value) - Value);
    return fw::TruncateToInt32(
        EasingDispatcher::Ease(EaseFamily, EaseDirection, t, static_cast<float>(Value), change, d));
}

// The order of these reads is the record's layout in the stream; moving one would shift the fields
// after it.
void SubRecordD::Read(fw::BinaryReader& reader) {
    Frame = reader.ReadInt32();
    Position.X = reader.ReadSingle();
    Position.Y = reader.ReadSingle();
    OutHandle.X = reader.ReadSingle();
    OutHandle.Y = reader.ReadSingle();
    InHandle.X = reader.ReadSingle();
    InHandle.Y = reader.ReadSingle();
    EaseFamily = reader.ReadInt32();
    EaseDirection = reader.ReadInt32();
}

SubRecordD SubRecordD::Clone() const {
    SubRecordD copy = *this;
    copy.Next = nullptr;
    return copy;
}

float SubRecordD::Duration(std::int32_t lengthFrames) const {
    return SegmentSeconds(*this, lengthFrames);
}

fw::Vec2f SubRecordD::Evaluate(std::int32_t lengthFrames, float t) const {
    const float d = Duration(lengthFrames);
    if (d == 0.0f) {
        return Position;
    }
    const fw::Vec2f next = NextOf(*this).Position;
    // Without handles both axes ease separately over the same t and d, which keeps the path
    // straight.
    if (OutHandle == fw::Vec2f::Zero && InHandle == fw::Vec2f::Zero) {
        return {EasingDispatcher::Ease(EaseFamily, EaseDirection, t, Position.X, next.X - Position.X, d),
                EasingDispatcher::Ease(EaseFamily, EaseDirection, t, Position.Y, next.Y - Position.Y, d)};
    }
    // With handles the ease yields the curve parameter, from 0 at this key to 1 at the next,
    // instead of a coordinate.
    const float u = EasingDispatcher::Ease(EaseFamily, EaseDirection, t, 0.0f, 1.0f, d);
    // Handles are offsets, so each is added to its own end point: position (10, 0) with OutHandle
    // (5, 0) gives the control point (15, 0).
    return GeometryHelpers::CubicBezier(u, Position, Position + OutHandle, next, next + InHandle);
}

}  // namespace game
