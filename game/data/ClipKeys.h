#pragma once

#include <cstdint>

#include "framework/base/BinaryReader.h"
#include "framework/math/Vec2f.h"

namespace game {

// The keys of a clip's three tracks (see SubRecordA). Each key starts the segment that runs to the
// next key of its track (Next; the last key's Next is the first, so a track is a ring) and eases from
// its own value to the next key's with its ease family and direction. Frames are 0.05 s.
//
// A key that is not linked yet (Next null) stands for a track of that key alone.

// Angle key.
class SubRecordB {
public:
    const SubRecordB* Next = nullptr;
    std::int32_t Frame = 0;
    float Value = 0.0f;
    std::int32_t EaseFamily = 0;
    std::int32_t EaseDirection = 0;

    void Read(fw::BinaryReader& reader);
    // The same fields, unlinked.
    SubRecordB Clone() const;
    // Seconds of the key's segment: to the next key's frame when it lies later, else to the clip's end.
    float Duration(std::int32_t lengthFrames) const;
    float Evaluate(std::int32_t lengthFrames, float t) const;
};

// Frame key: the eased value is truncated toward zero.
class SubRecordC {
public:
    const SubRecordC* Next = nullptr;
    std::int32_t Frame = 0;
    std::int32_t Value = 0;
    std::int32_t EaseFamily = 0;
    std::int32_t EaseDirection = 0;

    void Read(fw::BinaryReader& reader);
    SubRecordC Clone() const;
    float Duration(std::int32_t lengthFrames) const;
    std::int32_t Evaluate(std::int32_t lengthFrames, float t) const;
};

// Position key. OutHandle leaves this key (relative to Position), InHandle arrives at the next key
// (relative to the next key's Position); with both zero the segment is a straight eased line, else a
// cubic curve eased along its parameter.
class SubRecordD {
public:
    const SubRecordD* Next = nullptr;
    std::int32_t Frame = 0;
    fw::Vec2f Position;
    fw::Vec2f OutHandle;
    fw::Vec2f InHandle;
    std::int32_t EaseFamily = 0;
    std::int32_t EaseDirection = 0;

    void Read(fw::BinaryReader& reader);
    SubRecordD Clone() const;
    float Duration(std::int32_t lengthFrames) const;
    fw::Vec2f Evaluate(std::int32_t lengthFrames, float t) const;
};

}  // namespace game
