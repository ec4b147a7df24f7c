#pragma once

#include <cstdint>
#include <vector>

#include "framework/base/BinaryReader.h"

namespace game {

// A looping on/off timeline in clip frames that switches one element of a featured actor (a weapon,
// an emitter, a sight point, a sound cue, the telegraph glow). Each key holds from its frame on:
// 1 on, 2 (or anything else) off, 0 on for the one step that passes the key.
class EventTrack {
public:
    static constexpr std::int32_t Pulse = 0;
    static constexpr std::int32_t On = 1;
    static constexpr std::int32_t Off = 2;

    // Frame numbers, rising, and one value per frame.
    std::vector<std::int32_t> KeyFrames;
    std::vector<std::int32_t> KeyValues;
    // Seconds since the track's start.
    float Time = 0.0f;
    // The last key reached; -1 before the first.
    std::int32_t KeyIndex = -1;

    // Reads the key frames and the key values. The two lists must be as long as each other: a track
    // whose counts differ, or a negative count, is a DataFileError.
    void Read(fw::BinaryReader& reader);
    // The same keys; restarted.
    EventTrack Clone() const;

    void Reset(std::int32_t startFrame);
    // Advances by dt and answers whether the element is on. The track loops when it reaches
    // lengthFrames. flush (the clip ended early) reports a pulse the early end would skip and restarts
    // the track. A track without keys answers false and keeps its time.
    bool Evaluate(float dt, std::int32_t lengthFrames, bool flush);
    std::int32_t FirstValue() const noexcept { return KeyValues.empty() ? 0 : KeyValues.front(); }
    bool HasKeys() const noexcept { return !KeyValues.empty(); }
};

}  // namespace game
