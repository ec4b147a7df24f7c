/*
 * Checks the playback of keyframed clips with separate angle, position and frame tracks, and the
 * binary form of clips and value tables. Clips built here are written and read back first, because
 * reading links each track's keys into a ring through Next. Begin sets the start time, after which
 * Update advances the tracks by seconds and returns true once the angle track has reached its end.
 * Key positions are in frames and times in seconds, at 20 frames per second, so a 20-frame clip
 * lasts one second.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"
#include "game/data/DataFileError.h"
#include "game/data/SubRecordA.h"
#include "game/data/TemplateValueTable.h"
#include "tools/writers/TemplateAWriter.h"

namespace game {
namespace {

using testsupport::TemplateAWriter;
using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t Linear = 1;

SubRecordB AngleKey(std::int32_t frame, float value, std::int32_t family = Linear) {
    SubRecordB key;
    key.Frame = frame;
    key.Value = value;
    key.EaseFamily = family;
    return key;
}

// Handles left at zero make the segment that starts at this key a straight line.
SubRecordD PositionKey(std::int32_t frame, fw::Vec2f position, fw::Vec2f out = {}, fw::Vec2f in = {}) {
    SubRecordD key;
    key.Frame = frame;
    key.Position = position;
    key.OutHandle = out;
    key.InHandle = in;
    key.EaseFamily = Linear;
    return key;
}

SubRecordC FrameKey(std::int32_t frame, std::int32_t value) {
    SubRecordC key;
    key.Frame = frame;
    key.Value = value;
    key.EaseFamily = Linear;
    return key;
}

// Written by the content tools' writer and read back, so every clip under test has gone through
// the reader and its ring linking.
SubRecordA Read(const SubRecordA& clip) {
    Bytes bytes;
    fw::BinaryWriter writer(bytes);
    TemplateAWriter::WriteClip(writer, clip);
    fw::BinaryReader reader(bytes);
    SubRecordA read;
    read.Read(reader);
    // Leftover bytes would mean that writer and reader disagree on the layout. This is EXPECT
    // because the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(reader.Remaining(), 0u);
    return read;
}

SubRecordA Clip(std::int32_t length, std::vector<SubRecordB> angles, std::vector<SubRecordD> positions = {},
                std::vector<SubRecordC> frames = {}) {
    SubRecordA clip;
    clip.LengthFrames = length;
    clip.AngleKeys = std::move(angles);
    clip.PositionKeys = std::move(positions);
    clip.FrameKeys = std::move(frames);
    return Read(clip);
}

TEST(SubRecordA, ALinearAngleTrackRisesTurnsBackAndHoldsAtTheEnd) {
    SubRecordA clip = Clip(20, {AngleKey(0, 0.0f), AngleKey(10, 1.0f)});
    clip.Begin(0);
    EXPECT_FALSE(clip.Update(0.25f));
    EXPECT_FLOAT_EQ(clip.Angle, 0.5f);
    // At 0.75 s the first segment (0.5 s) is used up and 0.25 s of the second has passed. That
    // segment runs from frame 10 to the clip's end at 20 and eases from 1 back to 0, so its middle
    // is 0.5 again.
    EXPECT_FALSE(clip.Update(0.5f));
    EXPECT_EQ(clip.AngleKeyIndex, 1);
    EXPECT_FLOAT_EQ(clip.Angle, 0.5f) << "the last segment runs back towards the first key";
    EXPECT_TRUE(clip.Update(0.5f));
    EXPECT_EQ(clip.AngleKeyIndex, 1) << "held on the last key";
    EXPECT_FLOAT_EQ(clip.AngleTime, 0.5f);
    EXPECT_FLOAT_EQ(clip.Angle, 0.0f);
}

TEST(SubRecordA, BeginStartsEveryTrackNoLaterThanTheClipsEnd) {
    SubRecordA clip = Clip(20, {AngleKey(0, 0.0f)});
    clip.AngleKeyIndex = 1;
    // Start frame 50 is cut to the clip length, 20 frames or 1.0 s, while frame 4 gives 4 / 20 =
    // 0.2 s. The stale key index set above must also return to 0.
    for (const auto& [start, seconds] : std::vector<std::pair<std::int32_t, float>>{{50, 1.0f}, {4, 0.2f}, {0, 0.0f}}) {
        clip.Begin(start);
        EXPECT_FLOAT_EQ(clip.AngleTime, seconds) << start;
        EXPECT_FLOAT_EQ(clip.PositionTime, seconds) << start;
        EXPECT_FLOAT_EQ(clip.FrameTime, seconds) << start;
        EXPECT_EQ(clip.AngleKeyIndex, 0);
    }
}

TEST(SubRecordA, PositionKeysMoveStraightWithoutHandlesAndBendWithThem) {
    const SubRecordA straight = Clip(20, {}, {PositionKey(0, {0.0f, 0.0f}), PositionKey(10, {10.0f, 0.0f})});
    const SubRecordD& line = straight.PositionKeys[0];
    EXPECT_EQ(line.Evaluate(20, 0.25f), (fw::Vec2f{5.0f, 0.0f}));

    const SubRecordA bent =
        Clip(20, {}, {PositionKey(0, {0.0f, 0.0f}, {0.0f, 8.0f}, {0.0f, 8.0f}), PositionKey(10, {10.0f, 0.0f})});
    const SubRecordD& curve = bent.PositionKeys[0];
    EXPECT_EQ(curve.Evaluate(20, 0.0f), (fw::Vec2f{0.0f, 0.0f})) << "the curve starts on its key";
    EXPECT_EQ(curve.Evaluate(20, 0.5f), (fw::Vec2f{10.0f, 0.0f})) << "and ends on the next";
    // The curve is a cubic Bezier whose two inner points are the key plus OutHandle, (0, 8), and
    // the next key plus this key's InHandle, (10, 8). At the middle the weights are 1/8, 3/8, 3/8
    // and 1/8, so Y is 0.75 * 8 = 6 and X is 3.75 + 1.25 = 5.
    const fw::Vec2f middle = curve.Evaluate(20, 0.25f);
    EXPECT_NEAR(middle.X, 5.0f, 1e-5f);
    EXPECT_NEAR(middle.Y, 6.0f, 1e-5f) << "0.75 of the handles' height at the middle";
}

TEST(SubRecordA, FrameValuesAreTruncatedTowardZero) {
    for (const auto& [to, expected] : std::vector<std::pair<std::int32_t, std::int32_t>>{{29, 2}, {-29, -2}}) {
        const SubRecordA clip = Clip(20, {}, {}, {FrameKey(0, 0), FrameKey(10, to)});
        // 0.05 s is a tenth of the 0.5 s segment, so the values are 2.9 and -2.9. Rounding down
        // would turn the second into -3.
        EXPECT_EQ(clip.FrameKeys[0].Evaluate(20, 0.05f), expected) << "eased to " << to / 10.0;
    }
}

TEST(SubRecordA, EndPositionIsTheLastKeyOnlyWhenItSitsAtTheEnd) {
    const fw::Vec2f first{1.0f, 2.0f};
    const fw::Vec2f last{7.0f, 9.0f};
    // A last key at frame 15 leaves five frames in which the track returns to its first key, so
    // the clip ends there.
    EXPECT_EQ(Clip(20, {}, {PositionKey(0, first), PositionKey(15, last)}).EndPosition(), first);
    EXPECT_EQ(Clip(20, {}, {PositionKey(0, first), PositionKey(20, last)}).EndPosition(), last);
    EXPECT_EQ(Clip(20, {}, {PositionKey(5, first), PositionKey(20, last)}).StartPosition(), first);
    EXPECT_EQ(Clip(20, {}).EndPosition(), fw::Vec2f::Zero);
    EXPECT_EQ(Clip(20, {}).StartPosition(), fw::Vec2f::Zero);
}

TEST(SubRecordA, ASingleKeyIsItsOwnRingAndHoldsItsValue) {
    SubRecordA clip = Clip(20, {AngleKey(5, 0.75f)});
    const SubRecordB& key = clip.AngleKeys[0];
    EXPECT_EQ(key.Next, &key);
    // The last key's segment lasts until the clip's end: (20 - 5) / 20 = 0.75 s. The updates of
    // 0.3 and 0.5 s add up to 0.8 s, which passes it.
    EXPECT_FLOAT_EQ(key.Duration(20), 0.75f);
    clip.Begin(0);
    EXPECT_FALSE(clip.Update(0.3f));
    EXPECT_FLOAT_EQ(clip.Angle, 0.75f);
    EXPECT_TRUE(clip.Update(0.5f));
    EXPECT_FLOAT_EQ(clip.Angle, 0.75f);
}

TEST(SubRecordA, AClipWithoutKeysNeverEndsAndStaysAtFrameZero) {
    SubRecordA clip = Clip(20, {});
    clip.Begin(0);
    for (int step = 0; step < 5; ++step) {
        EXPECT_FALSE(clip.Update(1.0f));
    }
    EXPECT_EQ(clip.CurrentFrame(), 0);
    EXPECT_EQ(clip.Angle, 0.0f);
    EXPECT_EQ(clip.Position, fw::Vec2f::Zero);
    EXPECT_EQ(clip.Frame, 0);
}

TEST(SubRecordA, AWrappedAngleTrackHoldsTheOtherTracksAtTheirSegmentsEnd) {
    // The angle track starts at frame 5, so it wraps 0.75 s in, before the other tracks.
    SubRecordA clip = Clip(20, {AngleKey(5, 0.0f), AngleKey(10, 1.0f)},
                           {PositionKey(0, {0.0f, 0.0f}), PositionKey(4, {4.0f, 0.0f}), PositionKey(16, {0.0f, 8.0f})},
                           {FrameKey(0, 0), FrameKey(10, 10)});
    clip.Begin(0);
    EXPECT_FALSE(clip.Update(0.46f));
    EXPECT_EQ(clip.CurrentFrame(), 9) << "the position track has the most keys: 5.2 frames into the one from 4";
    // At 0.78 s the angle track has passed its 0.25 + 0.5 s. The position track is 0.58 s into a
    // 0.6 s segment, yet it is set to the segment's end rather than left where its own time puts
    // it.
    EXPECT_TRUE(clip.Update(0.32f));
    EXPECT_EQ(clip.PositionKeyIndex, 1);
    EXPECT_FLOAT_EQ(clip.PositionTime, 0.6f) << "held at the end of the segment from frame 4 to 16";
    EXPECT_NEAR(clip.Position.Y, 8.0f, 1e-5f);
    EXPECT_TRUE(clip.Update(0.01f));
    EXPECT_EQ(clip.PositionKeyIndex, 2) << "on the next update it jumps to its last key";
    EXPECT_EQ(clip.FrameKeyIndex, 1);
}

TEST(SubRecordA, ACloneHasItsOwnRingsAndAFreshPlayback) {
    SubRecordA clip = Clip(20, {AngleKey(0, 0.0f), AngleKey(10, 1.0f)}, {PositionKey(0, {}), PositionKey(10, {1, 1})});
    clip.Name = "swing";
    clip.FollowAxes = 2;
    clip.Begin(0);
    clip.Update(0.6f);
    const SubRecordA copy = clip.Clone();
    EXPECT_EQ(copy.Name, "swing");
    EXPECT_EQ(copy.FollowAxes, 2);
    EXPECT_EQ(copy.AngleKeyIndex, 0);
    EXPECT_EQ(copy.Angle, 0.0f);
    ASSERT_EQ(copy.AngleKeys.size(), 2u);
    // The links are pointers into the clip's own key arrays, so a plain member copy would leave
    // the clone pointing at the keys of the original.
    EXPECT_EQ(copy.AngleKeys[0].Next, &copy.AngleKeys[1]);
    EXPECT_EQ(copy.AngleKeys[1].Next, &copy.AngleKeys[0]);
    EXPECT_EQ(copy.PositionKeys[1].Next, &copy.PositionKeys[0]);
    EXPECT_EQ(copy.AngleKeys[1].Value, 1.0f);
}

TEST(SubRecordA, ReadsSettingsInTheFileOrderAndRefusesBadCounts) {
    SubRecordA clip;
    clip.Name = "dash";
    clip.LengthFrames = 30;
    clip.ApproachMode = 3;
    clip.AreaIndex = -1;
    clip.ApproachSpeed = 90;
    clip.LinkValue = 4;
    clip.ClipFlag = true;
    clip.FollowAxes = 1;
    clip.FollowTime = 1.5f;
    clip.FollowSpeed = 60;
    Bytes bytes;
    fw::BinaryWriter writer(bytes);
    TemplateAWriter::WriteClip(writer, clip);
    // Name (1 + 4 bytes), then length, approach mode, area index, link value, approach speed.
    EXPECT_EQ(bytes[5 + 12], 4) << "the link value is stored before the approach speed";
    EXPECT_EQ(bytes[5 + 16], 90);
    const SubRecordA read = Read(clip);
    EXPECT_EQ(read.Name, "dash");
    EXPECT_EQ(read.LengthFrames, 30);
    EXPECT_EQ(read.ApproachMode, 3);
    EXPECT_EQ(read.AreaIndex, -1);
    EXPECT_EQ(read.ApproachSpeed, 90);
    EXPECT_EQ(read.LinkValue, 4);
    EXPECT_TRUE(read.ClipFlag);
    EXPECT_EQ(read.FollowAxes, 1);
    EXPECT_EQ(read.FollowTime, 1.5f);
    EXPECT_EQ(read.FollowSpeed, 60);

    // The angle-key count follows the (empty) position track, after the settings.
    Bytes negative(bytes.begin(), bytes.end() - 8);
    // The file ends with three four-byte counts, for position, angle and frame keys. Cutting eight
    // bytes keeps the position count of 0, and the writer then appends -1 as the angle count.
    fw::BinaryWriter tail(negative);
    tail.WriteInt32(-1);
    tail.WriteInt32(0);
    fw::BinaryReader bad(negative);
    EXPECT_THROW(SubRecordA().Read(bad), DataFileError);

    Bytes huge(bytes.begin(), bytes.end() - 12);
    fw::BinaryWriter more(huge);
    // With twelve bytes cut, this becomes the position count, with no key data behind it.
    more.WriteInt32(0x7fffffff);
    fw::BinaryReader cut(huge);
    EXPECT_THROW(SubRecordA().Read(cut), fw::EndOfDataError) << "keys are read one by one, never allocated ahead";
}

TEST(TemplateValueTable, ReadsThresholdAndItsFourLists) {
    TemplateValueTable table;
    table.HealthThreshold = 50.0f;
    table.ClipNumbers = {3, 4};
    table.Weights = {0.25f, 0.75f};
    table.ChainLengths = {1};
    table.RepeatValues = {};
    Bytes bytes;
    fw::BinaryWriter writer(bytes);
    TemplateAWriter::WriteValueTable(writer, table);
    fw::BinaryReader reader(bytes);
    TemplateValueTable read;
    read.Read(reader);
    EXPECT_EQ(read, table);

    // The threshold fills bytes 0 to 3, so these four are the first list's count, which becomes
    // -1.
    bytes[4] = 0xff;
    bytes[5] = 0xff;
    bytes[6] = 0xff;
    bytes[7] = 0xff;
    fw::BinaryReader negative(bytes);
    EXPECT_THROW(TemplateValueTable().Read(negative), DataFileError);
}

}  // namespace
}  // namespace game
