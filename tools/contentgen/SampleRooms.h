#pragma once

#include <array>
#include <cstdint>

#include "framework/math/Vec2f.h"
#include "tools/writers/RoomFileWriter.h"

namespace contentgen {

// The sample bundle's room templates: what floor generation asks of each level bucket. Bucket 1 holds the
// base level's two rooms, bucket 4 the guided level's nine corridor rooms with their doors (the first a
// start room). Each other level (0, 2, 3, 5, 6, 7) has three ordinary rooms (one with all four doors, which
// fits every door mask a layout can produce, and two corridors), a start room, its target rooms (each
// guarded by a group-2 actor whose record number is the room's run marker), a room behind the seal with a
// featured actor, the sealed room, objects rooms of sub-kinds 0-2, a device room, a chest room and a
// kind-10 room; the last level's second room behind the seal is template 29. Every room is walled with its
// door spans on the wall; a few carry animated room objects. Encounter slots name the sample regular actors
// over waves 0-8; room objects name no effects of their own.
class SampleRooms {
public:
    SampleRooms() = delete;

    // The guided level's door masks, template by template.
    static constexpr std::int32_t GuidedDoorMasks[] = {2, 3, 5, 10, 5, 12, 9, 3, 2};
    // Guided rooms that hold actors to beat, each group 0's unarmed record of a wave that every visit
    // brings, on the floor away from the door the player comes in through and from where it lands: a won
    // room is how the guide learns that its lesson was tried. The attack lesson's room (entered from
    // below), the dash lesson's (from the left), the smash lesson's (from below), the gauge lesson's with
    // two waves - a finished first wave fills the gauge and the second is the room to win with it - (from
    // below) and the last room, whose win opens the level's exit (from the right). The room between the
    // last two stays empty, so the last fight does not come on top of a run of them.
    struct GuidedSparring {
        std::int32_t templateIndex;
        std::int32_t wave;
        fw::Vec2f point;
    };
    static constexpr std::int32_t GuidedSparringActor = 1;
    static constexpr std::array<GuidedSparring, 6> GuidedSparrings{{
        {3, 0, {72.0f, 200.0f}},
        {4, 0, {264.0f, 200.0f}},
        {5, 0, {264.0f, 200.0f}},
        {6, 0, {264.0f, 200.0f}},
        {6, 1, {72.0f, 200.0f}},
        {8, 0, {72.0f, 200.0f}},
    }};
    // Backdrop pictures per level: 48, and 24 on the last level.
    static constexpr std::int32_t BackdropCount = 48;
    static constexpr std::int32_t LastLevelBackdropCount = 24;
    // Target rooms per level, as many as a floor of the level asks for.
    static constexpr std::array<std::int32_t, 8> TargetCounts = {1, 1, 1, 2, 1, 2, 3, 1};
    static constexpr std::int32_t LastLevelSecondBehindSeal = 29;
    static constexpr fw::IntPoint2 ChestCell{9, 12};
    // The ladder under a top door: tile rows of one-way platforms from the step (row 23, columns
    // 15-26) up to the doorway (columns 18-23), five rows apart and four under the door.
    struct Rung {
        std::int32_t row;
        std::int32_t first;
        std::int32_t last;
    };
    static constexpr std::array<Rung, 4> LadderRungs{{{18, 10, 15}, {13, 12, 17}, {8, 16, 21}, {4, 18, 23}}};
    // The guide's jump lesson in the guided level's second room (its corridor's (1, 3)): a first
    // one-way platform that the player reaches from the floor with the jump and the air jump, standing
    // at y 120; a second one a jump above it (y 80), overlapping its right end; and under the second's
    // right end the bare floor (x 216 and more) to drop through to. The landings are the guide's three
    // steps of the lesson; the lower platform keeps clear of the fresh-start column and the doors' ledges.
    static constexpr std::int32_t JumpLessonTemplate = 1;
    static constexpr std::array<Rung, 2> JumpLessonPlatforms{{{16, 12, 19}, {11, 17, 30}}};

    static testsupport::RoomFileWriter::Buckets Build();
};

}  // namespace contentgen
