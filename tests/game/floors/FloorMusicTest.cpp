/*
 * Checks that the floor drives the music's parameters and starts its sounds as distance, combat,
 * hits and encounters require. The tests set the floor's state, step its timers by hand and read
 * the parameter values back from the playing music instance. Setup has to bring up the audio kit
 * and the scene first, then the sound manager, its bank and the music; teardown undoes this in
 * reverse.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/core/ContentNames.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/services/SoundManager.h"
#include "tests/game/floors/FloorPlayFixture.h"
#include "tests/support/game/SoundKitFixture.h"

namespace game::floortest {
namespace {

using testsupport::AudioKitTestHooks;

// The floor's music through the real sound manager: the audio kit on OpenAL Soft's null backend, with
// stage music 2 playing.
class FloorMusicTest : public testsupport::SoundKitFixture, public FloorPlayScene {
protected:
    void SetUp() override {
        SoundKitFixture::SetUp();
        Enter();
        SoundManager& sound = SoundManager::Instance();
        ASSERT_TRUE(sound.Initialize());
        sound.LoadBank(0);
        // Banks finish loading through Update, so the loop pumps it; the limit of ten steps turns
        // a load that never ends into a failed assertion instead of a hang.
        for (int step = 0; step < 10 && sound.IsLoadingBanks(); ++step) {
            sound.Update();
        }
        ASSERT_FALSE(sound.IsLoadingBanks());
        music = sound.Play(2);
        ASSERT_TRUE(music.IsValid());
    }
    void TearDown() override {
        SoundManager::Instance().Shutdown();
        Leave();
        SoundKitFixture::TearDown();
    }

    // The index selects the parameter's name: the tests read 0 for combat, 1 for the calm layer
    // and 2 for hits.
    static float Param(FmodEventInstanceHandle instance, std::int32_t n) {
        return AudioKitTestHooks::Parameter(instance, ContentNames::EventParameterNames[static_cast<std::size_t>(n)]);
    }
    static std::int32_t Instances() { return AudioKitTestHooks::InstanceCount(SoundManager::Instance().GetStudio()); }

    FmodEventInstanceHandle music;
};

TEST_F(FloorMusicTest, CalmLayerGrowsWithTheDistanceToTheNextFight) {
    struct Case {
        std::int32_t level;
        std::int32_t distance;
        float target;
    };
    // The targets fit (distance - 1) / 5 on level 2 and (distance - 1) / 7 on level 4, held
    // between 0 and 1: distance 3 on level 2 gives 2/5 = 0.4. Distance 0 and the largest integer
    // check both limits.
    for (const Case& c : {Case{2, 0, 0.0f}, Case{2, 1, 0.0f}, Case{2, 3, 0.4f}, Case{2, 6, 1.0f}, Case{4, 8, 1.0f},
                          Case{4, 4, 3.0f / 7.0f}, Case{2, std::numeric_limits<std::int32_t>::max(), 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " distance " << c.distance);
        profile.GameMode = c.level;
        floor.unclearedDistance = c.distance;
        floor.UpdateCalmMusic(true);
        EXPECT_FLOAT_EQ(floor.calmTarget, c.target);
        EXPECT_FLOAT_EQ(Param(music, 1), c.target);
    }
}

TEST_F(FloorMusicTest, CalmLayerRampsOverHalfASecond) {
    floor.unclearedDistance = 1;
    // Passing true applies the target at once, which gives the ramp a known start of 0; passing
    // false starts the half-second ramp towards 1.
    floor.UpdateCalmMusic(true);
    floor.unclearedDistance = 6;
    floor.UpdateCalmMusic(false);
    EXPECT_FLOAT_EQ(floor.calmRampTimer, 0.5f);
    floor.StepCalmRamp(0.25f);
    EXPECT_FLOAT_EQ(Param(music, 1), 0.5f);
    floor.StepCalmRamp(0.25f);
    EXPECT_FLOAT_EQ(Param(music, 1), 1.0f);
    EXPECT_FLOAT_EQ(floor.calmFrom, 1.0f) << "a ramp ending on zero is finished";
}

TEST_F(FloorMusicTest, CombatInAClearedRoomStaysSilent) {
    const std::int32_t before = Instances();
    floor.BeginRoomCombat();
    EXPECT_TRUE(floor.combatStarted);
    EXPECT_EQ(floor.combatRiseTimer, 0.0f);
    EXPECT_EQ(Instances(), before);
    EXPECT_FALSE(floor.UpdateMusicFade(0.1f));

    UseGrid(1, 1);
    AddLiveActor(Current());
    floor.BeginRoomCombat();
    EXPECT_FLOAT_EQ(floor.combatRiseTimer, 0.5f);
    EXPECT_EQ(Instances(), before + 1) << "the fight's sound starts";
    // Half of the 0.5 s rise has passed, so the combat parameter stands at 0.5, and the true
    // result says that the fade is still running.
    EXPECT_TRUE(floor.UpdateMusicFade(0.25f));
    EXPECT_FLOAT_EQ(Param(music, 0), 0.5f);
    floor.BeginRoomCombat();
    EXPECT_EQ(Instances(), before + 1) << "once per room";
}

TEST_F(FloorMusicTest, HitEnvelopeRisesHoldsAndFalls) {
    floor.StartHitMusicEnvelope();
    EXPECT_FLOAT_EQ(floor.hitMusicTimer, 1.3f);
    // The steps add up to 0.05, 0.10, 0.25 and 0.80 s. The level is half way up at the first, full
    // at the next two and half way down at the last.
    floor.StepHitMusic(0.05f);
    EXPECT_NEAR(Param(music, 2), 0.5f, 1e-5f);
    floor.StepHitMusic(0.05f);
    EXPECT_FLOAT_EQ(Param(music, 2), 1.0f);
    floor.StepHitMusic(0.15f);
    EXPECT_FLOAT_EQ(Param(music, 2), 1.0f);
    floor.StepHitMusic(0.55f);
    EXPECT_NEAR(Param(music, 2), 0.5f, 1e-5f);
    // Only 0.5 s of the 1.3 s remain, so this step overshoots the end and the level must stop at
    // zero rather than go negative.
    floor.StepHitMusic(1.0f);
    EXPECT_EQ(Param(music, 2), 0.0f);
    EXPECT_EQ(floor.hitMusicLevel, 0.0f);
}

TEST_F(FloorMusicTest, EncounterMusicOutsideTheTablePlaysNothing) {
    Current().SetKind(3);
    RoomSpawnEntry entry;
    entry.index = 1000;
    Current().spawnListB.push_back(entry);
    floor.MusicStepForEncounter(false);
    EXPECT_EQ(floor.musicStep, 0);
    const std::int32_t before = Instances();
    floor.MusicStepForEncounter(true);
    EXPECT_EQ(Instances(), before);

    Current().spawnListB.front().index = 0;
    // With false the step is set to 14; the call with true then starts music 15 and leaves the
    // step at 16.
    floor.MusicStepForEncounter(false);
    EXPECT_EQ(floor.musicStep, 14);
    floor.MusicStepForEncounter(true);
    EXPECT_EQ(SoundManager::Instance().GetCurrentMusicNumber(), 15);
    EXPECT_EQ(floor.musicStep, 16);
}

}  // namespace
}  // namespace game::floortest
