/*
 * Checks how an event track turns frame keys into on, off and pulse results over time, and how a
 * sight point finds clear lines to the player. Tracks go through the tools' writer and the game's
 * reader before they are stepped, so the stored format is exercised along with the evaluation.
 * Evaluate changes the track's Time and KeyIndex, so the order of the calls inside a test matters.
 * The sight point tests set the game mode on the shared PlayerProfile, and their fixture puts it
 * back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "game/data/DataFileError.h"
#include "game/data/EventTrack.h"
#include "game/data/SightPoint.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/world/Player.h"
#include "tools/writers/TemplateAWriter.h"

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns the track as the game's reader builds it, not the one filled in here, so a disagreement
// between writer and reader also shows in the tests that use it. The reader is made once the bytes
// are complete.
EventTrack Track(std::vector<std::int32_t> frames, std::vector<std::int32_t> values) {
    EventTrack source;
    source.KeyFrames = std::move(frames);
    source.KeyValues = std::move(values);
    Bytes bytes;
    fw::BinaryWriter writer(bytes);
    testsupport::TemplateAWriter::WriteTrack(writer, source);
    fw::BinaryReader reader(bytes);
    EventTrack track;
    track.Read(reader);
    return track;
}

// A frame lasts 0.05 s, so the keys lie at 0, 0.5 and 1.0 s in a 2 s clip. Steps of 0.3 s give on
// at 0.3, off at 0.6 and 0.9, the pulse at 1.2, then off again at 1.5 because a pulse holds for
// one step.
TEST(EventTrack, OnOffAndPulseKeysLoopWithTheClip) {
    EventTrack track = Track({0, 10, 20}, {EventTrack::On, EventTrack::Off, EventTrack::Pulse});
    const std::vector<bool> expected = {true, false, false, true, false, false};
    for (std::size_t step = 0; step < expected.size(); ++step) {
        EXPECT_EQ(track.Evaluate(0.3f, 40, false), expected[step]) << "step " << step + 1;
    }
    EXPECT_FALSE(track.Evaluate(0.3f, 40, false)) << "2.1 s passes the clip's end";
    // The step that wraps carries the surplus over, 2.1 - 2.0 = 0.1 s, but takes no key yet; the
    // key at frame 0 counts from the next step, at 0.4 s.
    EXPECT_EQ(track.KeyIndex, -1);
    EXPECT_NEAR(track.Time, 0.1f, 1e-5f);
    EXPECT_TRUE(track.Evaluate(0.3f, 40, false)) << "the first key again";
}

// The frame length is a float slightly above 0.05, so ten frames come to a little more than 0.5 s.
// A step of exactly 0.5 s therefore stays on the first key, and one more millisecond reaches the
// second.
TEST(EventTrack, AKeyLiesAHairAfterItsNominalTime) {
    EventTrack track = Track({0, 10}, {EventTrack::Off, EventTrack::On});
    EXPECT_FALSE(track.Evaluate(0.5f, 40, false)) << "frame 10 is 0.50000000745 s";
    EXPECT_EQ(track.KeyIndex, 0);
    EXPECT_TRUE(track.Evaluate(0.001f, 40, false));
}

TEST(EventTrack, FlushReportsASkippedPulseOnceAndRestarts) {
    EventTrack track = Track({0, 10}, {EventTrack::Off, EventTrack::Pulse});
    EXPECT_FALSE(track.Evaluate(0.1f, 40, false));
    // At 0.2 s the pulse at 0.5 s is still ahead; the flush reports it early and rewinds the
    // track, so it is not lost when a clip is cut short.
    EXPECT_TRUE(track.Evaluate(0.1f, 40, true));
    EXPECT_EQ(track.KeyIndex, -1);
    EXPECT_EQ(track.Time, 0.0f);
    EXPECT_FALSE(track.Evaluate(0.1f, 40, false)) << "restarted on its first key, which is off";

    // A flush looks for pulses: an On key that was not reached yet does not count, though the
    // track still rewinds.
    EventTrack noPulse = Track({0, 10}, {EventTrack::Off, EventTrack::On});
    EXPECT_FALSE(noPulse.Evaluate(0.1f, 40, true));
    EXPECT_EQ(noPulse.Time, 0.0f);
}

TEST(EventTrack, ATrackWithoutKeysIsOffAndKeepsItsTime) {
    EventTrack track = Track({}, {});
    EXPECT_FALSE(track.HasKeys());
    EXPECT_EQ(track.FirstValue(), 0);
    EXPECT_FALSE(track.Evaluate(0.3f, 40, false));
    EXPECT_EQ(track.Time, 0.0f);
    EXPECT_FALSE(track.Evaluate(0.3f, 40, true));
}

TEST(EventTrack, ResetCloneAndFirstValue) {
    EventTrack track = Track({0, 10}, {EventTrack::Pulse, EventTrack::On});
    EXPECT_TRUE(track.HasKeys());
    EXPECT_EQ(track.FirstValue(), EventTrack::Pulse);
    // Moves the track past both keys, so that the clone's zero time and index -1 differ from the
    // source's state.
    track.Evaluate(0.6f, 40, false);
    const EventTrack copy = track.Clone();
    EXPECT_EQ(copy.KeyFrames, track.KeyFrames);
    EXPECT_EQ(copy.KeyValues, track.KeyValues);
    EXPECT_EQ(copy.Time, 0.0f);
    EXPECT_EQ(copy.KeyIndex, -1);
    // Reset takes frames, not seconds: 8 frames are 0.4 s. The index goes back to -1, so the pulse
    // at frame 0 is still due and a step of zero length reports it.
    track.Reset(8);
    EXPECT_FLOAT_EQ(track.Time, 0.4f);
    EXPECT_EQ(track.KeyIndex, -1);
    EXPECT_TRUE(track.Evaluate(0.0f, 40, false)) << "keys before the start frame are passed on the first step";
    EXPECT_EQ(track.KeyIndex, 0);
}

TEST(EventTrack, ReadRefusesNegativeAndMismatchedCounts) {
    const auto read = [](const Bytes& bytes) {
        fw::BinaryReader reader(bytes);
        EventTrack().Read(reader);
    };
    // Written by hand as two frames (0 and 10) followed by a value count of one, since the counts
    // must agree.
    Bytes mismatched;
    fw::BinaryWriter writer(mismatched);
    writer.WriteInt32(2);
    writer.WriteInt32(0);
    writer.WriteInt32(10);
    writer.WriteInt32(1);
    writer.WriteInt32(1);
    EXPECT_THROW(read(mismatched), DataFileError);
    // Four 0xff bytes are the count -1. The next line holds 0x40000000, a positive count that
    // passes the sign check and then runs out of data.
    EXPECT_THROW(read({0xff, 0xff, 0xff, 0xff}), DataFileError);
    EXPECT_THROW(read({0x00, 0x00, 0x00, 0x40}), fw::EndOfDataError);
}

// A sight point in a room whose tiles stop shots along one column, with the player across it.
class SightPointTest : public ::testing::Test {
protected:
    // The profile is a singleton, so a mode left behind would reach later tests.
    void SetUp() override { savedMode_ = PlayerProfile::Instance().GameMode; }
    void TearDown() override { PlayerProfile::Instance().GameMode = savedMode_; }

    static void Wall(Room& room, std::int32_t column) {
        for (std::int32_t row = 0; row < 30; ++row) {
            room.SetTile(column, row, 16);
        }
    }

    SightPoint Point(fw::Vec2f at) const {
        SightPoint point("eye", 0.0f, 0.0f, 6.0f, 0, true);
        point.WorldPosition = at;
        point.Active = true;
        return point;
    }

private:
    std::int32_t savedMode_ = 0;
};

TEST_F(SightPointTest, AnInactivePointOrAMissingPlayerOrRoomClearsEveryLine) {
    Room room;
    Player player(200.0f, 100.0f);
    SightPoint point = Point({100.0f, 100.0f});
    // Filled before each update, so that a false afterwards proves the update cleared it.
    point.ClearLines.fill(true);
    point.Active = false;
    point.Update(&player, &room);
    EXPECT_EQ(point.ClearLines, (std::array<bool, 9>{}));
    point.Active = true;
    point.ClearLines.fill(true);
    point.Update(nullptr, &room);
    EXPECT_EQ(point.ClearLines, (std::array<bool, 9>{}));
    point.ClearLines.fill(true);
    point.Update(&player, nullptr);
    EXPECT_EQ(point.ClearLines, (std::array<bool, 9>{}));
}

// Tiles are 8 wide, so column 18 covers x 144 to 152, between the point at 100 and the player at
// 200. The left image at -136 lies 336 from the player, on the side without a wall.
TEST_F(SightPointTest, OnlyTheWrappingStagesTestTheWrappedImages) {
    Room open;
    Room walled;
    Wall(walled, 18);
    Player player(200.0f, 100.0f);
    SightPoint point = Point({100.0f, 100.0f});

    PlayerProfile::Instance().GameMode = 3;
    point.Update(&player, &open);
    EXPECT_TRUE(point.ClearLines[0]);
    for (std::size_t i = 1; i < 9; ++i) {
        EXPECT_FALSE(point.ClearLines[i]) << i;
    }
    point.Update(&player, &walled);
    EXPECT_FALSE(point.ClearLines[0]) << "the wall at x 144-152 stops the direct line";

    for (const std::int32_t mode : {6, 7}) {
        PlayerProfile::Instance().GameMode = mode;
        point.Update(&player, &walled);
        EXPECT_FALSE(point.ClearLines[0]);
        EXPECT_FALSE(point.ClearLines[3]) << "the image to the right lies beyond the wall as well";
        EXPECT_TRUE(point.ClearLines[7]) << "the image to the left, at x -136, is reached leftwards";
        point.Update(&player, &open);
        EXPECT_EQ(point.ClearLines, (std::array<bool, 9>{true, true, true, true, true, true, true, true, true}));
    }
}

TEST_F(SightPointTest, ACloneKeepsTheDefinitionAndClearsTheState) {
    SightPoint point("horn", 3.0f, -4.0f, 7.5f, 1, false);
    point.Active = true;
    point.WorldPosition = {1.0f, 1.0f};
    point.ClearLines[0] = true;
    const SightPoint copy = point.Clone();
    EXPECT_EQ(copy.Name, "horn");
    EXPECT_EQ(copy.LocalPosition, (fw::Vec2f{3.0f, -4.0f}));
    EXPECT_EQ(copy.Radius, 7.5f);
    EXPECT_EQ(copy.Kind, 1);
    EXPECT_FALSE(copy.Active);
    EXPECT_EQ(copy.WorldPosition, fw::Vec2f::Zero);
    EXPECT_FALSE(copy.ClearLines[0]);
}

}  // namespace
}  // namespace game
