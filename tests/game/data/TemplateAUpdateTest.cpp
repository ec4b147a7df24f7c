/*
 * Drives live TemplateA actors through Update in fixed time steps and checks how they choose,
 * queue and play clips, take knockback, follow the player and fire their tracks. A test edits a
 * record, turns it into a running actor with Live, may overwrite some of the actor's fields, then
 * advances it with Run and reads its state. Record edits must come before Live, because the actor
 * is built from a copy read back from the record. The profile, random source and projectile and
 * effect managers are process-wide, so the fixture puts them into a known state before each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/data/EffectDatabase.h"
#include "game/data/TemplateA.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/EffectPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"
#include "tests/game/data/FeaturedActorRecords.h"
#include "tests/game/data/WeaponTestTables.h"
#include "tests/support/game/EffectWorldScope.h"

namespace game {
namespace {

// One frame at 60 per second. Tests that count clip frames use steps such as 0.05 s instead,
// because clips run at 20 frames per second and that step is exactly one clip frame.
constexpr float Step = 1.0f / 60.0f;
constexpr std::int32_t Seed = 35;

// A clip of lengthFrames whose position stays at start (one position key), read back so its ring is
// linked. No angle keys: it ends when its position track wraps.
SubRecordA PositionClip(std::int32_t lengthFrames, fw::Vec2f start, std::int32_t linkValue) {
    SubRecordA clip;
    clip.LengthFrames = lengthFrames;
    clip.LinkValue = linkValue;
    SubRecordD& key = clip.PositionKeys.emplace_back();
    key.Position = start;
    key.EaseFamily = 1;
    return records::Linked(clip);
}

// Slot i of clips belongs to slot i of weights. The weights are descending bounds rather than
// shares: a slot's share is its weight minus the next one, so 100, 60, 30 stands for shares of 40,
// 30 and 30. The lengths are not compared here, and one test passes two clips with a single
// weight.
TemplateValueTable Entry(float threshold, std::vector<std::int32_t> clips, std::vector<float> weights) {
    TemplateValueTable entry;
    entry.HealthThreshold = threshold;
    entry.ClipNumbers = std::move(clips);
    entry.Weights = std::move(weights);
    return entry;
}

// Start clip 0 ends after 0.1 s; clips 1 to 3 are regular and long; max health 100.
std::unique_ptr<TemplateA> ChoiceRecord() {
    auto r = std::make_unique<TemplateA>();
    r->Name = "chooser";
    r->MaxHealth1 = 100;
    r->StartClip = 0;
    r->Clips.push_back(records::Clip(2, 0, "start"));
    for (int c = 1; c <= 3; ++c) {
        // 200 frames last 10 s at 20 frames per second, longer than the runs in the tests that
        // choose among these clips, so a chosen clip does not end and trigger a second choice.
        r->Clips.push_back(records::Clip(200, 0, "attack"));
    }
    return r;
}

// The profile on level 2 without selections, flags or options, a seeded random source, and empty
// projectile rings and effect layers.
class FeaturedActorUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.ResetToDefaults();
        profile.ClearRunSnapshot();
        profile.GameMode = 2;
        profile.SelectionsActive = false;
        profile.OptionSelection2 = profile.OptionSelection3 = 0;
        profile.RunFlags = 0;
        // Eight zero entries make indices 0 to 7 valid; the health test writes entry 6 directly
        // and needs the slot to exist.
        profile.DiscoveryTemplates.assign(8, 0);
        // Reseeding here makes clip choices independent of which tests ran before. Tests that loop
        // over cases reseed again, since an earlier case has already drawn numbers.
        RandomSource::Instance().Generator() = TinyMt32Generator(Seed);
        ProjectileManager::Instance().ClearAll();
        EffectsManager::Instance().ClearAll();
        player.emplace(160.0f, 120.0f);
    }
    void TearDown() override {
        ProjectileManager::Instance().ClearAll();
        EffectsManager::Instance().ClearAll();
    }

    // A live clone of the record (read back through its writer) reset to life.
    std::shared_ptr<TemplateA> Live(const TemplateA& record, std::int32_t index = 0) {
        const auto prototype = records::ReadBack(record, index);
        std::shared_ptr<TemplateA> actor = prototype->Clone();
        actor->Reset(true, &room, 0);
        return actor;
    }
    // dt is the length of one step and not the total: Run(actor, 0.25f, 3) advances 0.75 s in
    // three updates. Only the actor is updated, so the player and the effects already spawned stay
    // as the test left them.
    void Run(TemplateA& actor, float dt, int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            actor.Update(*player, room, dt);
        }
    }

    Room room;
    std::optional<Player> player;
};

TEST_F(FeaturedActorUpdate, ResetScalesHealthAndDropsByTheSelectionsAndStartsClipZeroWithoutAStartClip) {
    struct Case {
        bool selections;
        std::int32_t drops;
        std::int32_t health;
        bool runFlag7;
        std::int32_t recordId;
        float expectedHealth;
        std::int32_t expectedDrop;
    };
    // Health starts at 100. Row one ignores both options because selections are off; run flag 7
    // alone takes a tenth off, giving 90. With selections on, health option 1 gives 150, and
    // option 2 with the flag gives 100 * 2 * 0.9 = 180. Drop option 1 halves 40 to 20 and option 2
    // removes the drop. Record 6 reaches 150 with health option 0, so its factor of 1.5 comes from
    // its discovery entry of 2.
    const Case cases[] = {
        {false, 2, 2, false, 0, 100.0f, 40},
        {false, 0, 0, true, 0, 90.0f, 40},
        {true, 1, 1, false, 0, 150.0f, 20},
        {true, 2, 2, true, 0, 180.0f, 0},
        {true, 0, 0, false, 6, 150.0f, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "selections " << c.selections << " drops " << c.drops << " health "
                                        << c.health << " record " << c.recordId);
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.SelectionsActive = c.selections;
        profile.OptionSelection2 = c.drops;
        profile.OptionSelection3 = c.health;
        profile.RunFlags = c.runFlag7 ? std::uint64_t{1} << 7 : 0;
        // Set in all rows, yet it changes only the row whose record number is 6; the others use
        // record 0, whose entry stays 0.
        profile.DiscoveryTemplates[6] = 2;
        auto record = ChoiceRecord();
        // -1 means the record names no start clip, and the actor is then expected to begin with
        // clip 0.
        record->StartClip = -1;
        record->DropAmount = 40;
        const auto actor = Live(*record, c.recordId);
        EXPECT_FLOAT_EQ(actor->Health, c.expectedHealth);
        EXPECT_EQ(actor->DropAmount, c.expectedDrop);
        EXPECT_EQ(actor->CurrentClip, 0);
        // A summon time appears only when selections are active and the health option is 2. It is
        // checked as a range of 1 to 4 s because the test does not pin the exact value; in the
        // other rows it must be exactly zero.
        if (c.selections && c.health == 2) {
            EXPECT_GE(actor->SummonTime, 1.0f);
            EXPECT_LE(actor->SummonTime, 4.0f);
        } else {
            EXPECT_EQ(actor->SummonTime, 0.0f);
        }
    }
}

TEST_F(FeaturedActorUpdate, TheThresholdScanRunsFromTheLastEntryToTheFirst) {
    auto record = ChoiceRecord();
    // Each entry offers a single clip with the full weight, so the chosen clip reveals which entry
    // served. At health 40 the scan passes over 30 and stops at 50, giving clip 2; a scan from the
    // front would stop at 100 and give clip 1.
    record->ThresholdTable1 = {Entry(100.0f, {1}, {100.0f}), Entry(50.0f, {2}, {100.0f}), Entry(30.0f, {3}, {100.0f})};
    const auto actor = Live(*record);
    actor->Health = 40.0f;
    // The start clip ends after 0.1 s, so one step of 0.2 s is enough to force a choice.
    Run(*actor, 0.2f);
    EXPECT_EQ(actor->LastChosenClip, 2) << "30 is below 40, so the entry with threshold 50 serves";
    EXPECT_EQ(actor->QueuedClip, 2);
    EXPECT_EQ(actor->CurrentClip, 0) << "clip 2 travels with its linked clip 0";
}

TEST_F(FeaturedActorUpdate, SevenChoicesWithoutATelegraphForceTheTelegraphedSlot) {
    struct Case {
        std::int32_t withoutTelegraph;
        std::int32_t expected;
        std::int32_t expectedCount;
    };
    // With a count of 0 the weights decide: clip 1 is chosen and the count rises to 1. At 7 the
    // telegraphed clip 2 is forced although its share is zero, and the count returns to 0. The row
    // with 9 shows that the limit is "at least seven" and not an exact match.
    for (const Case& c : {Case{0, 1, 1}, Case{7, 2, 0}, Case{9, 2, 0}}) {
        SCOPED_TRACE(c.withoutTelegraph);
        RandomSource::Instance().Generator() = TinyMt32Generator(Seed);
        auto record = ChoiceRecord();
        // Slot 0 takes the whole weight; clip 2 is telegraphed and so left out of the walk.
        record->ThresholdTable1 = {Entry(100.0f, {1, 2}, {100.0f, 0.0f})};
        // The tracks are indexed by clip number, so the list must be as long as Clips before entry
        // 2 is filled. The entries left empty mark clips without a telegraph.
        record->TelegraphTracks.resize(record->Clips.size());
        record->TelegraphTracks[2] = records::Track({0}, {EventTrack::On});
        const auto actor = Live(*record);
        actor->ChoicesWithoutTelegraph = c.withoutTelegraph;
        Run(*actor, 0.2f);
        EXPECT_EQ(actor->LastChosenClip, c.expected);
        EXPECT_EQ(actor->ChoicesWithoutTelegraph, c.expectedCount);
    }
}

TEST_F(FeaturedActorUpdate, TheLastChosenClipsShareIsSpreadOverTheOtherSlots) {
    std::set<std::int32_t> seen;
    for (std::int32_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        RandomSource::Instance().Generator() = TinyMt32Generator(seed);
        auto record = ChoiceRecord();
        // Shares 40, 30 and 30; without clip 1 the others split the 100 evenly.
        record->ThresholdTable1 = {Entry(100.0f, {1, 2, 3}, {100.0f, 60.0f, 30.0f})};
        const auto actor = Live(*record);
        actor->LastChosenClip = 1;
        actor->ChainActive = true;
        // A copy taken after Live stands exactly where the actor's next draw will come from, since
        // anything drawn during setup is already behind it. Rolling on the copy predicts the
        // choice without using up the shared generator's number.
        TinyMt32Generator replay = RandomSource::Instance().Generator();
        const float roll = replay.NextFloat() * 100.0f;
        Run(*actor, 0.2f);
        EXPECT_EQ(actor->LastChosenClip, roll >= 50.0f ? 2 : 3);
        seen.insert(actor->LastChosenClip);
    }
    // Over 24 seeds both outcomes must turn up; otherwise the check per seed could pass while one
    // of the two branches was never reached.
    EXPECT_EQ(seen, (std::set<std::int32_t>{2, 3}));
}

TEST_F(FeaturedActorUpdate, ATableNamingClipsTheRecordLacksFallsBackToARegularClip) {
    auto record = ChoiceRecord();
    // Clip numbers past the clip list and fewer weights than slots.
    record->ThresholdTable1 = {Entry(100.0f, {7, 9}, {100.0f})};
    const auto actor = Live(*record);
    Run(*actor, 0.2f);
    EXPECT_GE(actor->QueuedClip, 1);
    EXPECT_LE(actor->QueuedClip, 3);
    // Two more seconds in ten steps leave the travelling clip 0, which lasts 0.1 s, ample time to
    // end and hand over to the queued clip.
    Run(*actor, 0.2f, 10);
    EXPECT_GE(actor->CurrentClip, 1) << "the actor plays on";
}

TEST_F(FeaturedActorUpdate, WithoutRegularClipsTheStartClipRestartsWithoutADraw) {
    auto record = std::make_unique<TemplateA>();
    record->Name = "lone";
    record->StartClip = 0;
    record->Clips.push_back(records::Clip(2, 0, "start"));
    const auto actor = Live(*record);
    ASSERT_TRUE(actor->RegularClips.empty());
    // A copy of the generator before the update. If the two still give the same next number
    // afterwards, the update drew none. The comparison itself advances both, so the steps after it
    // must not depend on their state.
    TinyMt32Generator before = RandomSource::Instance().Generator();
    Run(*actor, 0.2f);
    EXPECT_EQ(actor->CurrentClip, 0);
    EXPECT_EQ(actor->QueuedClip, -1);
    EXPECT_EQ(RandomSource::Instance().Generator().Next(), before.Next()) << "no random number was drawn";
    Run(*actor, 0.2f);
    EXPECT_EQ(actor->CurrentClip, 0);
}

TEST_F(FeaturedActorUpdate, AClipWithoutTravelStartsOnTheNextUpdateAndALongerTravelEases) {
    // Clip 1 starts at (60, 80) and travels with clip 2, which lets the switch happen on arrival.
    auto record = ChoiceRecord();
    record->Clips[1] = PositionClip(200, {60.0f, 80.0f}, 2);
    record->Clips[2] = PositionClip(200, {}, -1);
    record->Clips[2].ClipFlag = true;
    record->Clips[3].LinkValue = -1;

    const auto still = Live(*record);
    Run(*still, 0.2f);
    // Everything below describes the switch to clip 1, so the test stops here if another clip was
    // chosen.
    ASSERT_EQ(still->QueuedClip, 1);
    EXPECT_EQ(still->CurrentClip, 2);
    EXPECT_EQ(still->Position, (fw::Vec2f{60.0f, 80.0f})) << "the travelling clip is placed at the target";
    // One frame is enough, because a travel without duration has arrived by the next update: clip
    // 1 becomes current and the queue empties to -1.
    Run(*still, Step);
    EXPECT_EQ(still->CurrentClip, 1);
    EXPECT_EQ(still->QueuedClip, -1);
    EXPECT_EQ(still->Offset, fw::Vec2f::Zero) << "approach mode 0 plays the clip where it stands";
    EXPECT_EQ(still->Position, (fw::Vec2f{60.0f, 80.0f}));

    // The travelling clip starts where the actor stands (mode 1); 100 units at 100 per second.
    record->Clips[2].ApproachMode = 1;
    record->Clips[1].ApproachSpeed = 100;
    const auto moving = Live(*record);
    Run(*moving, 0.2f);
    ASSERT_EQ(moving->QueuedClip, 1);
    // The way from (0, 0) to (60, 80) is sqrt(3600 + 6400) = 100 units, which takes 1 s at a speed
    // of 100.
    EXPECT_FLOAT_EQ(moving->MoveDuration, 1.0f);
    Run(*moving, 0.5f);
    // Half the duration brings half the way, (30, 40). At the midpoint a symmetric ease and a
    // straight linear move agree, so this checks the timing and not the shape of the curve.
    EXPECT_NEAR(moving->Offset.X, 30.0f, 1e-4f);
    EXPECT_NEAR(moving->Offset.Y, 40.0f, 1e-4f);
    EXPECT_EQ(moving->CurrentClip, 2);
    Run(*moving, 0.5f);
    EXPECT_EQ(moving->CurrentClip, 1);
    EXPECT_EQ(moving->Position, (fw::Vec2f{60.0f, 80.0f}));
}

TEST_F(FeaturedActorUpdate, AClipFollowsThePlayerAlongItsAxes) {
    struct Case {
        std::int32_t axes;
        fw::Vec2f expected;
    };
    // The player is far away on both axes, so a follow step of 6 units cannot reach or overshoot
    // it.
    player.emplace(200.0f, 300.0f);
    // Axes 1 follows along x, 2 along y and 0 not at all. The distance is speed times time, 60 *
    // 0.1 = 6 units. The follow clock advances in all three cases, even where nothing moves.
    for (const Case& c : {Case{1, {6.0f, 0.0f}}, Case{2, {0.0f, 6.0f}}, Case{0, {0.0f, 0.0f}}}) {
        SCOPED_TRACE(c.axes);
        auto record = ChoiceRecord();
        // The clip's one position key sits at the origin, so the offset checked below comes from
        // following alone.
        record->Clips[0] = PositionClip(200, {}, 0);
        record->Clips[0].FollowAxes = c.axes;
        record->Clips[0].FollowTime = 1.0f;
        record->Clips[0].FollowSpeed = 60;
        const auto actor = Live(*record);
        Run(*actor, 0.1f);
        EXPECT_NEAR(actor->Offset.X, c.expected.X, 1e-5f);
        EXPECT_NEAR(actor->Offset.Y, c.expected.Y, 1e-5f);
        EXPECT_FLOAT_EQ(actor->FollowClock, 0.1f);
    }
}

TEST_F(FeaturedActorUpdate, TheWrappingStagesCarryTheActorAcrossThePlayfield) {
    struct Case {
        std::int32_t mode;
        fw::Vec2f start;
        fw::Vec2f expected;
    };
    // Wrapping shifts by 336 units across and 240 down: 340 becomes 4, -5 becomes 235, and (-2,
    // 250) becomes (334, 10) with both axes in one step. Mode 2 leaves a position beyond the edge
    // unchanged.
    const Case cases[] = {
        {6, {340.0f, 100.0f}, {4.0f, 100.0f}},
        {7, {100.0f, -5.0f}, {100.0f, 235.0f}},
        {7, {-2.0f, 250.0f}, {334.0f, 10.0f}},
        {2, {340.0f, 100.0f}, {340.0f, 100.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.start.X << ", " << c.start.Y);
        PlayerProfile::Instance().GameMode = c.mode;
        auto record = ChoiceRecord();
        record->Clips[0] = PositionClip(200, {}, 0);
        const auto actor = Live(*record);
        // The clip contributes (0, 0), so the offset is the actor's whole position when the step
        // begins.
        actor->Offset = c.start;
        Run(*actor, Step);
        EXPECT_EQ(actor->Position, c.expected);
    }
}

TEST_F(FeaturedActorUpdate, AKnockbackBouncesOffAWall) {
    // A wall over the full height of tile column 20, whose left edge is at x 160. The actor meets
    // it whatever row its body covers.
    for (std::int32_t row = 0; row < CollisionBox::Rows; ++row) {
        room.SetTile(20, row, 32);
    }
    auto record = ChoiceRecord();
    record->Clips[0] = PositionClip(600, {}, 0);
    record->BodyBox = CollisionBox(-4.0f, -4.0f, 8.0f, 8.0f);
    const auto actor = Live(*record);
    actor->Offset = {120.0f, 100.0f};
    // The knockback state is written by hand so that its direction and starting moment are exact.
    // KnockbackStarting marks the first step, which uses up an update without moving the body.
    actor->KnockbackDirection = {1.0f, 0.0f};
    actor->KnockbackTime = actor->KnockbackDuration;
    actor->KnockbackStartSpeed = actor->KnockbackSpeed;
    actor->KnockbackStarting = true;
    Run(*actor, Step);
    EXPECT_EQ(actor->Position, (fw::Vec2f{120.0f, 100.0f})) << "the first step of a knockback moves nothing";
    int steps = 0;
    // The body's right edge begins at 124, 36 units from the wall. The loop ends when the
    // direction flips, and the cap of 30 steps keeps it from running forever if that does not
    // happen.
    while (actor->KnockbackDirection.X > 0.0f && steps < 30) {
        Run(*actor, Step);
        ++steps;
    }
    ASSERT_LT(steps, 30) << "the actor never met the wall";
    EXPECT_EQ(actor->KnockbackDirection, (fw::Vec2f{-1.0f, 0.0f}));
    // Half of the starting speed of 700, which was copied from KnockbackSpeed above.
    EXPECT_FLOAT_EQ(actor->KnockbackStartSpeed, 350.0f) << "the bounce factor halves the speed";
    EXPECT_LE(actor->Position.X + 4.0f, 160.0f) << "the body stays out of the wall";
    // Being pushed back out of the wall must also change the offset. Position is the clip's
    // position plus the offset, so a stale offset would put the body back into the wall on the
    // next update.
    EXPECT_EQ(actor->Offset, actor->Position - actor->ClipPosition);
    const float before = actor->Position.X;
    Run(*actor, Step);
    EXPECT_LT(actor->Position.X, before) << "it moves away from the wall";
}

TEST_F(FeaturedActorUpdate, APulseAfterTheClipsEndFiresOnTheStepTheClipEnds) {
    using weapontest::FillProjectiles;
    using weapontest::Group;
    using weapontest::ReadWeapons;
    using weapontest::WeaponPayload;
    testsupport::EffectWorldScope effects(testsupport::EffectWorldScope::NumberedTypes(2));
    FillProjectiles(ProjectileTemplateDatabase::Instance(), {{}});
    std::vector<WeaponTemplate> weapons(1, weapontest::Weapon({Group({0})}));
    weapons[0].MuzzlePoints = {{0.0f, 0.0f}};
    ReadWeapons(WeaponTemplateDatabase::Instance(), WeaponPayload(weapons));

    auto record = ChoiceRecord();
    record->StartClip = 1;
    // 20 frames last 1 s, while the pulses sit at frame 30, which is 1.5 s. The clip is over
    // before playback could reach them.
    record->Clips[1] = records::Clip(20, 0, "short");
    record->Weapons.push_back(records::Weapon(0, "maw"));
    record->Bursts.push_back(records::Burst(1, "steam"));
    // The outer list is indexed by clip and the inner one by weapon or burst. The other clips get
    // the same tracks, so the clip that follows has its entries as well.
    for (std::size_t c = 0; c < record->Clips.size(); ++c) {
        record->WeaponTracks.push_back({records::Track({30}, {EventTrack::Pulse})});
        record->BurstTracks.push_back({records::Track({30}, {EventTrack::Pulse})});
    }
    {
        const auto actor = Live(*record);
        ProjectilePool& shots = ProjectileManager::Instance().enemyPool;
        EffectPool& world = EffectsManager::Instance().Layer(1);
        // Three steps reach 0.75 s, or frame 15, where nothing may have fired yet. The fourth
        // lands on 1 s, the clip's end.
        Run(*actor, 0.25f, 3);
        EXPECT_EQ(shots.Count(), 0);
        EXPECT_EQ(world.Count(), 0);
        Run(*actor, 0.25f);
        EXPECT_EQ(shots.Count(), 1) << "the flush reports the pulse the early end skipped";
        EXPECT_EQ(world.Count(), 2) << "one burst of two effects";
        EXPECT_NE(actor->CurrentClip, 1) << "the clip ended on this step";
        ProjectileManager::Instance().ClearAll();
    }
    ReadWeapons(WeaponTemplateDatabase::Instance(), WeaponPayload({}));
    FillProjectiles(ProjectileTemplateDatabase::Instance(), {});
}

TEST_F(FeaturedActorUpdate, TheTelegraphTrackLightsTheGlowWhichLoopsItsLastFrames) {
    auto record = ChoiceRecord();
    record->Clips[0] = PositionClip(200, {}, 0);
    record->TelegraphTracks.resize(record->Clips.size());
    // On from frame 0 and off from frame 20. The first step and the nine in the loop add up to 0.8
    // s, still inside the lit part; three more reach 1.04 s and pass the end.
    record->TelegraphTracks[0] = records::Track({0, 20}, {EventTrack::On, EventTrack::Off});
    const auto actor = Live(*record);
    EXPECT_EQ(actor->TelegraphFrame, -1);
    Run(*actor, 0.08f);
    EXPECT_TRUE(actor->TelegraphOn);
    EXPECT_EQ(actor->TelegraphFrame, 0);
    std::vector<std::int32_t> frames;
    for (int i = 0; i < 9; ++i) {
        Run(*actor, 0.08f);
        frames.push_back(actor->TelegraphFrame);
    }
    // The glow plays frames 0 to 6 once and then returns to 3 instead of 0, so the early frames
    // serve as a lead-in and 3 to 6 repeat.
    EXPECT_EQ(frames, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 3, 4, 5}));
    Run(*actor, 0.08f, 3);
    EXPECT_FALSE(actor->TelegraphOn) << "the track is off from frame 20 (1 s)";
    EXPECT_EQ(actor->TelegraphFrame, -1);
}

TEST_F(FeaturedActorUpdate, SightTracksSwitchTheSightPointsWhichThenLookForThePlayer) {
    auto record = ChoiceRecord();
    record->Clips[0] = PositionClip(200, {100.0f, 100.0f}, 0);
    record->SightPointsA.emplace_back("eye", 4.0f, 0.0f, 6.0f, 0, true);
    record->SightPointsB.emplace_back("tail", -4.0f, 0.0f, 3.0f, 1, false);
    for (std::size_t c = 0; c < record->Clips.size(); ++c) {
        // The inner list follows the order of AllSightPoints, first the points of list A and then
        // those of list B: the eye is switched on and the tail off.
        record->SightTracks.push_back({records::Track({0}, {EventTrack::On}), records::Track({0}, {EventTrack::Off})});
    }
    const auto actor = Live(*record);
    Run(*actor, Step);
    const SightPoint& eye = *actor->AllSightPoints[0];
    const SightPoint& tail = *actor->AllSightPoints[1];
    // The eye's own offset (4, 0) is added to the actor's position (100, 100).
    EXPECT_EQ(eye.WorldPosition, (fw::Vec2f{104.0f, 100.0f}));
    EXPECT_TRUE(eye.Active);
    EXPECT_TRUE(eye.ClearLines[0]) << "nothing stands between the eye and the player";
    EXPECT_FALSE(tail.Active);
    // The room is empty, so nothing blocks the tail's view; its line stays unset because a point
    // that is off does not look.
    EXPECT_FALSE(tail.ClearLines[0]);
}

TEST_F(FeaturedActorUpdate, APlayersSuperAttackAndTheActorsFreezeHoldItsClip) {
    auto record = ChoiceRecord();
    record->Clips[0] = PositionClip(200, {}, 0);
    {
        const auto actor = Live(*record);
        // Run does not update the player, so this delay holds until the test sets it back to zero
        // for the second half.
        player->superDelay = 1.0f;
        Run(*actor, 0.05f, 7);
        EXPECT_EQ(actor->Clips[0].PositionTime, 0.0f) << "only the aim mark's idle loop runs";
        EXPECT_EQ(actor->FrozenIdleFrame, 1) << "seven frames of the six-frame loop";
        player->superDelay = 0.0f;
    }
    const auto actor = Live(*record);
    // Two steps of 0.05 s use up the freeze. The clip gets no leftover time from the step that
    // ends it and starts moving on the third.
    actor->FreezeTime = 0.1f;
    Run(*actor, 0.05f, 2);
    EXPECT_LE(actor->FreezeTime, 0.0f);
    EXPECT_EQ(actor->Clips[0].PositionTime, 0.0f) << "the step that ends the freeze deals its damage and stops";
    Run(*actor, 0.05f);
    EXPECT_FLOAT_EQ(actor->Clips[0].PositionTime, 0.05f);
}

TEST_F(FeaturedActorUpdate, AWoundedActorThrowsSparksFasterTheLessHealthItHas) {
    testsupport::EffectWorldScope effects(testsupport::EffectWorldScope::NumberedTypes(164));
    struct Case {
        std::int32_t material;
        float health;
        int steps;
        std::int32_t effect;
    };
    // Intervals 0.38 s at 40 % health and 0.17 s at a tenth; none above three quarters.
    for (const Case& c : {Case{0, 40.0f, 23, 118}, Case{1, 10.0f, 11, 117}, Case{0, 80.0f, 120, -1}}) {
        SCOPED_TRACE(c.health);
        EffectsManager::Instance().ClearAll();
        auto record = ChoiceRecord();
        record->Clips[0] = PositionClip(600, {}, 0);
        record->Material = c.material;
        const auto actor = Live(*record);
        actor->Health = c.health;
        EffectPool& world = EffectsManager::Instance().Layer(1);
        // Stopping one step early and finding nothing fixes the spark to one exact frame, so an
        // interval that is too short fails as well as one that is too long.
        Run(*actor, Step, c.steps - 1);
        EXPECT_EQ(world.Count(), 0);
        Run(*actor, Step);
        if (c.effect < 0) {
            EXPECT_EQ(world.Count(), 0);
        } else {
            ASSERT_EQ(world.Count(), 1);
            EXPECT_EQ(world.At(0).definition->textureIndex, c.effect);
        }
    }
}

TEST_F(FeaturedActorUpdate, TheDyingClipMarksTheActorDeadAtItsDropFrameAndStopsPlaybackAtItsEnd) {
    // The dying actor's damage sparks need their effects.
    testsupport::EffectWorldScope effects(testsupport::EffectWorldScope::NumberedTypes(164));
    auto record = ChoiceRecord();
    record->DyingClip = 3;
    // Four frames last 0.2 s, so each step of 0.05 s plays one. Step 2 reaches the drop frame and
    // marks the actor dead, while the clip goes on until step 4.
    record->Clips[3] = records::Clip(4, 0, "dying");
    record->DeathDropFrames = 2;
    const auto actor = Live(*record);
    actor->Health = 0.0f;
    actor->PlayClip(3);
    Run(*actor, 0.05f);
    EXPECT_FALSE(actor->Dead) << "frame 1 is below the drop frames";
    Run(*actor, 0.05f);
    EXPECT_TRUE(actor->Dead);
    EXPECT_EQ(actor->CurrentClip, 3);
    Run(*actor, 0.05f, 2);
    EXPECT_EQ(actor->CurrentClip, -1) << "the dying clip ended";
    EXPECT_EQ(actor->QueuedClip, -1);
}

}  // namespace
}  // namespace game
