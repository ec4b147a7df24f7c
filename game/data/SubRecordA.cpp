/*
 * Plays a clip by moving three independent keyframe tracks forward in time and storing the
 * resulting angle, position and frame. Read or Clone fills the tracks and links the keys, Begin
 * sets the start time, and each Update then advances the tracks. A track's state is a key index
 * plus the seconds spent in that key's segment. The end of the clip is found by a track running
 * past its last key, and is passed from the angle track to the position track and on to the frame
 * track.
 */
#include "game/data/SubRecordA.h"

#include <algorithm>

#include "framework/base/FloatConvert.h"
#include "game/data/ClipTime.h"
#include "game/data/ListCount.h"

namespace game {
namespace {

// The last key leads back to the first, and a single key to itself. The links are addresses inside
// the vector, so adding keys afterwards can leave them dangling; link again after any such change.
template <typename Key>
void Link(std::vector<Key>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i].Next = &keys[(i + 1) % keys.size()];
    }
}

template <typename Key>
void ReadTrack(fw::BinaryReader& reader, std::vector<Key>& keys, const std::string& what) {
    keys.clear();
    ReadList(reader, what, [&] { keys.emplace_back().Read(reader); });
}

template <typename Key>
std::vector<Key> CloneTrack(const std::vector<Key>& keys) {
    std::vector<Key> copy;
    copy.reserve(keys.size());
    for (const Key& key : keys) {
        copy.push_back(key.Clone());
    }
    return copy;
}

// A position or frame track: advances like the angle track, but once the clip has ended (ended on
// entry) it holds at the end of its current segment, and a wrap ends the clip too.
template <typename Key>
void AdvanceHeldTrack(const std::vector<Key>& keys, std::int32_t lengthFrames, float dt, float& time,
                      std::int32_t& index, bool& ended) {
    const auto count = static_cast<std::int32_t>(keys.size());
    time += dt;
    float d = keys[static_cast<std::size_t>(index)].Duration(lengthFrames);
    for (;;) {
        // With segments of 0.5 seconds each, time 0.45 at index 0 plus a step of 0.1 gives 0.55,
        // which becomes index 1 with 0.05 seconds spent.
        if (d > time) {
            if (ended) {
                time = d;
            }
            return;
        }
        time -= d;
        index = (index + 1) % count;
        // If the clip had already ended and the step also passes the current segment, the track
        // goes to the end of its last segment from wherever it was: with three keys, from index 0
        // straight to 2.
        if (index == 0 || ended) {
            index = count - 1;
            time = keys[static_cast<std::size_t>(index)].Duration(lengthFrames);
            ended = true;
            return;
        }
        d = keys[static_cast<std::size_t>(index)].Duration(lengthFrames);
    }
}

// The key's own frame plus the whole frames spent in its segment: key frame 10 and 0.12 seconds
// give 12.4, cut to 12.
template <typename Key>
std::int32_t FrameReached(const std::vector<Key>& keys, std::int32_t index, float time) {
    const double frame = static_cast<double>(keys[static_cast<std::size_t>(index)].Frame) +
                         static_cast<double>(time) / static_cast<double>(ClipTime::FrameSeconds);
    return fw::TruncateToInt32(frame);
}

}  // namespace

// The reads follow the order of the fields in the data, so they must not be rearranged. The rings
// come last because the key vectors may move their contents while they grow.
void SubRecordA::Read(fw::BinaryReader& reader) {
    Name = reader.ReadString();
    LengthFrames = reader.ReadInt32();
    ApproachMode = reader.ReadInt32();
    AreaIndex = reader.ReadInt32();
    LinkValue = reader.ReadInt32();
    ApproachSpeed = reader.ReadInt32();
    FollowAxes = reader.ReadInt32();
    FollowTime = reader.ReadSingle();
    FollowSpeed = reader.ReadInt32();
    ClipFlag = reader.ReadBoolean();
    ReadTrack(reader, PositionKeys, "clip \"" + Name + "\" position track");
    ReadTrack(reader, AngleKeys, "clip \"" + Name + "\" angle track");
    ReadTrack(reader, FrameKeys, "clip \"" + Name + "\" frame track");
    LinkRings();
}

SubRecordA SubRecordA::Clone() const {
    SubRecordA copy;
    copy.Name = Name;
    copy.LengthFrames = LengthFrames;
    copy.ApproachMode = ApproachMode;
    copy.AreaIndex = AreaIndex;
    copy.ApproachSpeed = ApproachSpeed;
    copy.LinkValue = LinkValue;
    copy.ClipFlag = ClipFlag;
    copy.FollowAxes = FollowAxes;
    copy.FollowTime = FollowTime;
    copy.FollowSpeed = FollowSpeed;
    copy.PositionKeys = CloneTrack(PositionKeys);
    copy.AngleKeys = CloneTrack(AngleKeys);
    copy.FrameKeys = CloneTrack(FrameKeys);
    // The copied keys need links to each other, not to the source's keys. Returning the clip keeps
    // the vectors' storage, so these addresses stay good.
    copy.LinkRings();
    return copy;
}

void SubRecordA::LinkRings() {
    Link(PositionKeys);
    Link(AngleKeys);
    Link(FrameKeys);
}

void SubRecordA::Begin(std::int32_t startFrame) {
    // Each track starts at its first key with the whole time on it, and the next Update walks it
    // through the segments. In a clip of 20 frames, a start at frame 30 is cut to 20, which is 1
    // second.
    const float t = static_cast<float>(std::min(startFrame, LengthFrames)) * ClipTime::FrameSeconds;
    AngleTime = PositionTime = FrameTime = t;
    AngleKeyIndex = PositionKeyIndex = FrameKeyIndex = 0;
}

// The order of the tracks matters: an end found by the angle track holds the other two in the same
// step, and one found by the position track holds only the frame track. Without any keys the clip
// never reports an end.
bool SubRecordA::Update(float dt) {
    bool ended = false;
    if (AngleKeys.empty()) {
        Angle = 0.0f;
    } else {
        const auto count = static_cast<std::int32_t>(AngleKeys.size());
        AngleTime += dt;
        float d = AngleKeys[static_cast<std::size_t>(AngleKeyIndex)].Duration(LengthFrames);
        while (d <= AngleTime) {
            AngleTime -= d;
            AngleKeyIndex = (AngleKeyIndex + 1) % count;
            if (AngleKeyIndex == 0) {
                AngleKeyIndex = count - 1;
                // Parking the time at the full segment makes a further Update with a dt of zero or
                // more report the end again.
                AngleTime = AngleKeys[static_cast<std::size_t>(AngleKeyIndex)].Duration(LengthFrames);
                ended = true;
                break;
            }
            d = AngleKeys[static_cast<std::size_t>(AngleKeyIndex)].Duration(LengthFrames);
        }
        Angle = AngleKeys[static_cast<std::size_t>(AngleKeyIndex)].Evaluate(LengthFrames, AngleTime);
    }

    if (PositionKeys.empty()) {
        Position = fw::Vec2f::Zero;
    } else {
        AdvanceHeldTrack(PositionKeys, LengthFrames, dt, PositionTime, PositionKeyIndex, ended);
        Position = PositionKeys[static_cast<std::size_t>(PositionKeyIndex)].Evaluate(LengthFrames, PositionTime);
    }

    if (FrameKeys.empty()) {
        Frame = 0;
    } else {
        AdvanceHeldTrack(FrameKeys, LengthFrames, dt, FrameTime, FrameKeyIndex, ended);
        Frame = FrameKeys[static_cast<std::size_t>(FrameKeyIndex)].Evaluate(LengthFrames, FrameTime);
    }
    return ended;
}

std::int32_t SubRecordA::CurrentFrame() const {
    if (PositionKeys.empty() && AngleKeys.empty()) {
        return 0;
    }
    // Ties go to the later track: three position and three angle keys with one frame key choose
    // the angle track. A clip with only frame keys has already answered 0, and the last return is
    // reached only when frame keys exist.
    if (PositionKeys.size() > AngleKeys.size() && PositionKeys.size() > FrameKeys.size()) {
        return FrameReached(PositionKeys, PositionKeyIndex, PositionTime);
    }
    if (AngleKeys.size() > FrameKeys.size()) {
        return FrameReached(AngleKeys, AngleKeyIndex, AngleTime);
    }
    return FrameReached(FrameKeys, FrameKeyIndex, FrameTime);
}

fw::Vec2f SubRecordA::StartPosition() const {
    return PositionKeys.empty() ? fw::Vec2f::Zero : PositionKeys.front().Position;
}

fw::Vec2f SubRecordA::EndPosition() const {
    if (PositionKeys.empty()) {
        return fw::Vec2f::Zero;
    }
    // Unless the last key lies exactly on the final frame, the ring has led back to the first key
    // by then. In a clip of 20 frames, keys at 0 and 10 end at the first key's position, keys at 0
    // and 20 at the last one's.
    return PositionKeys.back().Frame == LengthFrames ? PositionKeys.back().Position : PositionKeys.front().Position;
}

}  // namespace game
