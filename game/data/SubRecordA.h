#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/math/Vec2f.h"
#include "game/data/ClipKeys.h"

namespace game {

// A clip: a keyframed animation of LengthFrames frames (0.05 s each) with an angle, a position and a
// frame track, plus the settings its owner uses while it plays (how it approaches the clip's start,
// how it follows the player, whether it counts among the owner's regular clips). Read once with its
// template and never changed; live owners play clones. Keys link into rings, so a clip is moved but
// never copied (Clone links the copy's rings anew).
class SubRecordA {
public:
    static constexpr const char* DefaultName = "clip";

    std::string Name = DefaultName;
    std::vector<SubRecordD> PositionKeys;
    std::vector<SubRecordB> AngleKeys;
    std::vector<SubRecordC> FrameKeys;
    std::int32_t LengthFrames = 0;
    std::int32_t ApproachMode = 0;
    // One of the owner's lists of target areas; negative for none.
    std::int32_t AreaIndex = 0;
    std::int32_t ApproachSpeed = 32;
    // The owner counts the clip among its regular clips when 0 or more.
    std::int32_t LinkValue = 0;
    bool ClipFlag = false;
    // 0 no following, 1 along x, 2 along y, anything else both.
    std::int32_t FollowAxes = 0;
    float FollowTime = 0.0f;
    std::int32_t FollowSpeed = 32;

    // Playback state: never read, never cloned.
    float AngleTime = 0.0f;
    std::int32_t AngleKeyIndex = 0;
    float PositionTime = 0.0f;
    std::int32_t PositionKeyIndex = 0;
    float FrameTime = 0.0f;
    std::int32_t FrameKeyIndex = 0;
    float Angle = 0.0f;
    fw::Vec2f Position;
    std::int32_t Frame = 0;

    SubRecordA() = default;
    SubRecordA(const SubRecordA&) = delete;
    SubRecordA& operator=(const SubRecordA&) = delete;
    SubRecordA(SubRecordA&&) noexcept = default;
    SubRecordA& operator=(SubRecordA&&) noexcept = default;

    // Fills the clip and links its rings. A negative key count is a DataFileError.
    void Read(fw::BinaryReader& reader);
    // Same name, settings and keys; fresh playback state.
    SubRecordA Clone() const;

    // Starts playback min(startFrame, LengthFrames) frames in; the values follow on the next Update.
    void Begin(std::int32_t startFrame);
    // Advances the three tracks by dt seconds; true once the clip has ended. The angle track drives
    // the clip: when it wraps, the other tracks are held at the end of their segment.
    bool Update(float dt);
    // The frame playback has reached, on the track with the most keys.
    std::int32_t CurrentFrame() const;
    // The position track's value at frame 0 and at the clip's end.
    fw::Vec2f StartPosition() const;
    fw::Vec2f EndPosition() const;

private:
    void LinkRings();
};

}  // namespace game
