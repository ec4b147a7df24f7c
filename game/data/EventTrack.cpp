/*
 * Steps a keyed on/off track through time. Evaluate adds dt to Time, moves KeyIndex past the keys
 * now reached and takes its answer from the last of them. Setting KeyIndex to -1 makes the next
 * scan begin at the first key, which is how Read, Reset, a loop and a flush all restart the track.
 */
#include "game/data/EventTrack.h"

#include <string>

#include "game/data/ClipTime.h"
#include "game/data/DataFileError.h"
#include "game/data/ListCount.h"

namespace game {

void EventTrack::Read(fw::BinaryReader& reader) {
    KeyFrames.clear();
    KeyValues.clear();
    ReadList(reader, "event track frame list", [&] { KeyFrames.push_back(reader.ReadInt32()); });
    ReadList(reader, "event track value list", [&] { KeyValues.push_back(reader.ReadInt32()); });
    // Evaluate uses one index for both lists, so they must pair up.
    if (KeyFrames.size() != KeyValues.size()) {
        throw DataFileError("event track holds " + std::to_string(KeyFrames.size()) + " key frames but " +
                            std::to_string(KeyValues.size()) + " key values");
    }
    Time = 0.0f;
    KeyIndex = -1;
}

EventTrack EventTrack::Clone() const {
    EventTrack copy;
    copy.KeyFrames = KeyFrames;
    copy.KeyValues = KeyValues;
    return copy;
}

// Keys before startFrame are not skipped here; the next Evaluate passes them all in one step.
void EventTrack::Reset(std::int32_t startFrame) {
    Time = static_cast<float>(ClipTime::FrameToSeconds(startFrame));
    KeyIndex = -1;
}

bool EventTrack::Evaluate(float dt, std::int32_t lengthFrames, bool flush) {
    bool result = false;
    const auto keys = static_cast<std::int32_t>(KeyFrames.size());
    if (keys >= 1) {
        Time += dt;
        bool passed = false;
        // The scan stops at the first key not yet reached, hence the rising frames. One step may
        // pass several keys and only the last one counts: a pulse at frame 2 and an off at frame
        // 3, both passed by a 0.2 s step, answer false.
        while (KeyIndex < keys - 1 &&
               ClipTime::FrameToSeconds(KeyFrames[static_cast<std::size_t>(KeyIndex + 1)]) <= Time) {
            ++KeyIndex;
            passed = true;
        }
        if (KeyIndex >= 0 && static_cast<std::size_t>(KeyIndex) < KeyValues.size()) {
            const std::int32_t value = KeyValues[static_cast<std::size_t>(KeyIndex)];
            result = value == On || (value == Pulse && passed);
        }
    }
    const double loop = ClipTime::FrameToSeconds(lengthFrames);
    if (loop <= Time) {
        // The overshoot carries into the next round: a 1.0 s track at 1.02 s restarts at about
        // 0.02 s. This return comes before the flush.
        Time = static_cast<float>(Time - loop);
        KeyIndex = -1;
        return result;
    }
    if (flush) {
        // Starts after the last key reached, or at the first key when KeyIndex is -1.
        for (std::size_t k = static_cast<std::size_t>(KeyIndex + 1); k < KeyValues.size(); ++k) {
            if (KeyValues[k] == Pulse) {
                result = true;
                break;
            }
        }
        Time = 0.0f;
        KeyIndex = -1;
    }
    return result;
}

}  // namespace game
