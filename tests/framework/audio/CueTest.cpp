/*
 * Plays cues through a real engine and checks them from the outside: levels of the rendered audio,
 * the volume, pitch and pan of the wave instance, and the engine's and categories' counts of what
 * is playing. A test builds settings and a sound bank in memory with the writers, hands both to
 * Load, gets a cue by name and plays it. Changes to variables and categories then travel from the
 * engine to the sounding wave, some at once and some at the next Update. Cues of one name share
 * the bank's sounds but keep variables of their own.
 */
#include "framework/audio/Cue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "framework/audio/AudioEmitterObject.h"
#include "framework/audio/AudioListenerObject.h"
#include "framework/audio/CueErrors.h"
#include "framework/audio/CueSound.h"
#include "framework/audio/SoundInstance.h"
#include "tests/framework/audio/CueFixture.h"

using testsupport::CueSettingsWriter;
using testsupport::SoundBankWriter;

class Cue : public CueFixture {
protected:
    // Looks the sound up in whatever bank is loaded now, so a test that calls Load a second time
    // gets the new bank's sound from the same call. It must not be used once soundBank has been
    // reset.
    fw::CueSound& SoundOf(const std::string& cue, std::size_t i = 0) {
        return *soundBank->SoundsByCue().at(cue)[i];
    }
};

TEST_F(Cue, PlaysItsWaveAndTheEngineDropsItWhenItEnds) {
    SoundBankWriter sounds;
    sounds.cues = {SoundBankWriter::SimpleCue("Blip", 2)};
    Load(DefaultSettings(), sounds);
    std::int64_t now = 0;
    // The clock reads the local by reference, so adding to now is how the test moves the engine's
    // time forward.
    engine->SetClock([&] { return now; });
    const auto cue = soundBank->GetCue("Blip");
    cue->Play();
    EXPECT_TRUE(cue->IsPlaying());
    EXPECT_FALSE(cue->IsPrepared());
    EXPECT_EQ(engine->ActiveCueCount(), 1u);
    EXPECT_GT(MeanLevel(Render(512), 0).left, 0.05);
    now += 166667;
    engine->Update();
    // Time has passed but the wave has not been mixed to its end, so Update has to keep the cue.
    // It goes at the second Update, after Drain.
    EXPECT_EQ(engine->ActiveCueCount(), 1u);
    Drain();
    now += 166667;
    engine->Update();
    EXPECT_TRUE(cue->IsStopped());
    EXPECT_EQ(engine->ActiveCueCount(), 0u);
    EXPECT_NEAR(MeanLevel(Render(512), 0).left, 0.0, 1e-6);
}

TEST_F(Cue, PlayCueWithoutAHandleKeepsSoundingUntilTheEnd) {
    SoundBankWriter sounds;
    sounds.cues = {SoundBankWriter::SimpleCue("Blip", 2)};
    Load(DefaultSettings(), sounds);
    soundBank->PlayCue("Blip");
    // No handle is held here, so the count of 1 shows that the engine itself keeps the cue going.
    EXPECT_EQ(engine->ActiveCueCount(), 1u);
    EXPECT_GT(MeanLevel(Render(512), 0).left, 0.05);
    const auto disposed = soundBank->GetCue("Blip");
    disposed->Play();
    disposed->Dispose();
    EXPECT_TRUE(SoundOf("Blip").IsPlaying());  // disposal does not stop the sound
    engine->Update();
    EXPECT_EQ(engine->ActiveCueCount(), 1u);  // the disposed cue is dropped, the other plays on
}

TEST_F(Cue, EachSoundOfACueIsEquallyLikelyWhateverItsWeights) {
    SoundBankWriter::Cue three;
    three.name = "Three";
    three.complex = true;
    three.variationType = 0;
    // The weights are 200, 1 and 1. Were they honoured, about 297 of the 300 plays would pick the
    // first sound; an equal choice gives about 100 to each.
    three.variations = {{{0, 0, 0, 200}, {}}, {{1, 0, 0, 1}, {}}, {{2, 0, 0, 1}, {}}};
    SoundBankWriter sounds;
    sounds.cues = {three};
    Load(DefaultSettings(), sounds);
    const auto cue = soundBank->GetCue("Three");
    std::map<const fw::CueSound*, int> counts;
    for (int i = 0; i < 300; ++i) {
        cue->Play();
        // Counting by the sound's address makes the size of the map the number of different sounds
        // picked, so a size of 3 means none was left out.
        ++counts[cue->CurrentSound().get()];
        cue->Stop();
    }
    ASSERT_EQ(counts.size(), 3u);
    for (const auto& [sound, count] : counts) {
        // The choice is random, so the bounds leave room: the standard deviation is sqrt(300 * 1/3
        // * 2/3), about 8.2, and 30 away from 100 is more than three and a half of them.
        EXPECT_GT(count, 70);
        EXPECT_LT(count, 130);
    }
}

TEST_F(Cue, CategoryLimitStopsTheFirstPlayingSound) {
    CueSettingsWriter settings = DefaultSettings();
    // Pushed after the default category, so it has index 1, which is the last argument of
    // SimpleCue below. Its limit is 1 playing sound.
    settings.categories.push_back({"Voice", 1, 0, 0, 180});
    SoundBankWriter sounds;
    sounds.cues = {SoundBankWriter::SimpleCue("A", 1, 1), SoundBankWriter::SimpleCue("B", 1, 1)};
    Load(settings, sounds);
    const auto a = soundBank->GetCue("A");
    const auto b = soundBank->GetCue("B");
    a->Play();
    EXPECT_TRUE(SoundOf("A").IsPlaying());
    // The second sound would exceed the limit of 1. The newcomer wins: A is stopped and B starts,
    // so the count stays at 1.
    b->Play();
    EXPECT_FALSE(SoundOf("A").IsPlaying());
    EXPECT_TRUE(SoundOf("B").IsPlaying());
    EXPECT_EQ(engine->GetCategory("Voice").CountPlaying(), 1);
    engine->GetCategory("Voice").Stop();
    EXPECT_EQ(engine->GetCategory("Voice").CountPlaying(), 0);
}

TEST_F(Cue, CategoryOfLimitZeroStopsEvenTheSoundItStarts) {
    CueSettingsWriter settings = DefaultSettings();
    // A limit of 0 does not keep the category silent. Making room only stops what is already
    // playing, and the new sound starts afterwards, which is why the count ends at 1.
    settings.categories[0].maxInstances = 0;
    SoundBankWriter sounds;
    sounds.cues = {SoundBankWriter::SimpleCue("A", 1)};
    Load(settings, sounds);
    const auto a = soundBank->GetCue("A");
    a->Play();
    EXPECT_TRUE(SoundOf("A").IsPlaying());  // nothing was playing to stop
    a->Play();                               // stops itself, then starts again
    EXPECT_TRUE(SoundOf("A").IsPlaying());
    EXPECT_EQ(engine->GetCategory("Default").CountPlaying(), 1);
}

TEST_F(Cue, CategoryVolumeReachesPlayingSoundsAtOnce) {
    SoundBankWriter sounds;
    sounds.cues = {SoundBankWriter::SimpleCue("A", 1)};
    Load(DefaultSettings(), sounds);
    fw::CueCategory category = engine->GetCategory("Default");
    // With the category at 1, the instance's volume equals the sound's own, which gives a plain
    // base for the halving below.
    category.SetVolume(1.0f);
    soundBank->GetCue("A")->Play();
    const auto instance = SoundOf("A").WaveInstance();
    ASSERT_NE(instance, nullptr);
    const float level = SoundOf("A").Volume();
    EXPECT_EQ(instance->Volume(), level);
    // Skips the first 1024 frames to measure after the start-up fade.
    const double before = MeanLevel(Render(2048), 1024).left;

    engine->GetCategory("Default").SetVolume(0.5f);  // through another copy
    EXPECT_EQ(category.Volume(), 0.5f);
    // The comparison is exact, so the expected value is worked out as a double product narrowed to
    // float; multiplying in another precision could differ in the last bit.
    EXPECT_EQ(instance->Volume(), static_cast<float>(static_cast<double>(level) * 0.5));
    // Skips 6144 frames so that the change of volume has settled, then measures the 2048 that
    // remain.
    const double after = MeanLevel(Render(8192), 6144).left;
    EXPECT_NEAR(after / before, 0.5, 0.02);

    // Sets the instance directly as a marker. If setting the same category volume again were
    // passed on, it would overwrite 0.9 with half the sound's level.
    instance->SetVolume(0.9f);
    category.SetVolume(0.5f);  // the same volume again changes nothing
    EXPECT_EQ(instance->Volume(), 0.9f);
    EXPECT_THROW(category.SetVolume(-0.1f), fw::ArgumentError);
    // NaN compares false with everything, so a plain test for less than zero would let it through;
    // it has to be refused on its own.
    EXPECT_THROW(category.SetVolume(std::nanf("")), fw::ArgumentError);
}

TEST_F(Cue, CurvesSetVolumeAndPitch) {
    CueSettingsWriter settings = DefaultSettings();
    // Intensity (a global) drives a volume curve; Distance (a cue variable) two pitch curves.
    settings.curves = {{2, 0, {{0.0f, -600.0f}, {100.0f, 0.0f}}},
                       {0, 1, {{0.0f, 800.0f}}},
                       {0, 1, {{0.0f, 700.0f}}}};
    // Run for the curve offsets, which are read just below and go into the sounds; the returned
    // bytes are not used here.
    settings.Write();
    SoundBankWriter sounds;
    auto loud = SoundBankWriter::SimpleCue("Loud", 1);
    loud.sound->curveOffsets = {settings.CurveOffsets()[0]};
    auto high = SoundBankWriter::SimpleCue("High", 1);
    high.sound->curveOffsets = {settings.CurveOffsets()[1], settings.CurveOffsets()[2]};
    sounds.cues = {loud, high};
    Load(settings, sounds);
    const float categoryVolume = engine->GetCategory("Default").Volume();

    soundBank->GetCue("Loud")->Play();
    const auto quiet = SoundOf("Loud").WaveInstance();
    const float base = static_cast<float>(static_cast<double>(SoundOf("Loud").Volume()) * categoryVolume);
    // Intensity starts at the low end of the curve, which gives -600. Read as hundredths of a
    // decibel that is -6 dB, and 10^(-6/20) is 0.501.
    EXPECT_NEAR(quiet->Volume() / base, 0.501f, 0.001f);
    engine->SetGlobalVariable("Intensity", 100.0f);
    engine->Update();
    // At 100 the curve gives 0 dB, a factor of 1. The sound was already playing, so this also
    // shows Update passing the variable on to a live wave.
    EXPECT_NEAR(quiet->Volume(), base, 1e-6f);

    soundBank->GetCue("High")->Play();
    // Distance is still 0, right on the one point of both curves, so they give 800 and 700, and
    // several pitch curves on a sound add up.
    EXPECT_EQ(SoundOf("High").WaveInstance()->Pitch(), 1.0f);  // 0.8 + 0.7 clamped
}

TEST_F(Cue, VariablesAreTheCuesOwnAndChecked) {
    SoundBankWriter sounds;
    sounds.cues = {SoundBankWriter::SimpleCue("A", 1)};
    Load(DefaultSettings(), sounds);
    const auto first = soundBank->GetCue("A");
    const auto second = soundBank->GetCue("A");
    first->SetVariable("Distance", 2000.0f);
    EXPECT_EQ(first->GetVariable("Distance"), 1000.0f);  // clamped to its maximum
    EXPECT_EQ(second->GetVariable("Distance"), 0.0f);
    EXPECT_THROW(first->GetVariable("Intensity"), fw::InvalidVariableNameError);  // a global
    // An empty name is reported as a missing argument, not as an unknown variable.
    EXPECT_THROW(first->SetVariable("", 1.0f), fw::ArgumentNullError);
    EXPECT_EQ(first->FindVariable("OrientationAngle"), 1);
    // Names are matched by case, and the lookup answers -1 for an unknown one where GetVariable
    // throws.
    EXPECT_EQ(first->FindVariable("orientationangle"), -1);
}

TEST_F(Cue, Apply3DSetsDistanceAngleAndPan) {
    SoundBankWriter sounds;
    sounds.cues = {SoundBankWriter::SimpleCue("A", 1)};
    Load(DefaultSettings(), sounds);
    fw::AudioListenerObject listener;
    listener.SetForward({0, 0, -1});
    listener.SetUp({0, 1, 0});
    fw::AudioEmitterObject emitter;
    // Distance is sqrt(3*3 + 4*4) = 5. The listener's right is +x, so the pan is 3/5 = 0.6. The
    // angle lies between the listener's forward and the direction from emitter to listener, (-0.6,
    // 0, 0.8): the cosine is -0.8, which gives 143.13 degrees.
    emitter.SetPosition({3, 0, -4});
    const auto cue = soundBank->GetCue("A");
    // The first placing has to come before Play; a cue that was started without one refuses it
    // later, as the unplaced cue below shows. Once placed, it can be moved while it plays.
    cue->Apply3D(&listener, &emitter);
    cue->Play();
    cue->Apply3D(&listener, &emitter);
    EXPECT_EQ(cue->GetVariable("Distance"), 5.0f);
    EXPECT_NEAR(cue->GetVariable("OrientationAngle"), 143.13f, 0.01f);
    EXPECT_FLOAT_EQ(SoundOf("A").WaveInstance()->Pan(), 0.6f);

    const auto unplaced = soundBank->GetCue("A");
    unplaced->Play();
    EXPECT_THROW(unplaced->Apply3D(&listener, &emitter), fw::InvalidOperationError);
    EXPECT_THROW(cue->Apply3D(nullptr, &emitter), fw::ArgumentNullError);
    EXPECT_THROW(cue->Apply3D(&listener, nullptr), fw::ArgumentNullError);
}

TEST_F(Cue, Apply3DHasDefinedResultsAtTheEdges) {
    CueSettingsWriter settings = DefaultSettings();
    settings.variables = {{"Other", 0x05}};  // neither 3-D variable
    SoundBankWriter sounds;
    sounds.cues = {SoundBankWriter::SimpleCue("A", 1)};
    Load(settings, sounds);
    fw::AudioListenerObject listener;
    fw::AudioEmitterObject emitter;
    const auto cue = soundBank->GetCue("A");
    // Emitter and listener coincide, so there is no direction to normalise, and dividing by the
    // distance would give NaN.
    cue->Apply3D(&listener, &emitter);  // same place: distance 0, no variables to fill
    cue->Play();
    // Straight ahead, with a forward vector whose dot product rounds past 1.
    listener.SetForward({0.0f, 0.0f, -1.0000001f});
    listener.SetUp({0.0f, 2.0f, 0.0f});
    emitter.SetPosition({0.0f, 0.0f, -7.0f});
    EXPECT_NO_THROW(cue->Apply3D(&listener, &emitter));
    EXPECT_EQ(SoundOf("A").WaveInstance()->Pan(), 0.0f);
    emitter.SetPosition({9.0f, 0.0f, 0.0f});  // hard right, with an up vector of length 2
    cue->Apply3D(&listener, &emitter);
    // Forward crossed with this up vector has length 2, so without normalising or clamping the pan
    // would come out as 2.
    EXPECT_EQ(SoundOf("A").WaveInstance()->Pan(), 1.0f);

    // With the angle variable: cosines just past -1 and 1 give 180 and 0 degrees, not NaN, and the
    // pan stays centred; hard left pans fully left at 90 degrees.
    cue->Stop();
    // Brings back the variables for distance and angle. The old cue is stopped first, and SoundOf
    // now finds the new bank's sound.
    Load(DefaultSettings(), sounds);
    const auto placed = soundBank->GetCue("A");
    placed->Apply3D(&listener, &emitter);
    placed->Play();
    struct Case {
        fw::Vec3f position;
        float degrees;
        float pan;
    };
    // Forward is still slightly longer than 1. Ahead at z = -7 the direction back to the listener
    // is +z, so the cosine is about -1.0000001 and the angle 180; behind at z = 7 it is 0. An
    // emitter at the side gives cosine 0, so 90.
    for (const Case& c : {Case{{0.0f, 0.0f, -7.0f}, 180.0f, 0.0f}, Case{{0.0f, 0.0f, 7.0f}, 0.0f, 0.0f},
                          Case{{-9.0f, 0.0f, 0.0f}, 90.0f, -1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.position.X << "," << c.position.Z);
        emitter.SetPosition(c.position);
        placed->Apply3D(&listener, &emitter);
        EXPECT_EQ(placed->GetVariable("OrientationAngle"), c.degrees);
        EXPECT_EQ(SoundOf("A").WaveInstance()->Pan(), c.pan);
    }
}

TEST_F(Cue, PauseResumeAndReplay) {
    SoundBankWriter sounds;
    sounds.cues = {SoundBankWriter::SimpleCue("A", 1)};
    Load(DefaultSettings(), sounds);
    const auto cue = soundBank->GetCue("A");
    cue->Pause();  // nothing to pause yet
    cue->Play();
    cue->Pause();
    EXPECT_TRUE(cue->IsPaused());
    // A paused cue still counts as playing; the two states are not exclusive.
    EXPECT_TRUE(cue->IsPlaying());
    cue->Resume();
    EXPECT_FALSE(cue->IsPaused());
    cue->Stop();
    EXPECT_TRUE(cue->IsStopped());
    // Stop takes the cue off the engine's list at once, without waiting for Update as a cue that
    // ends by itself does.
    EXPECT_EQ(engine->ActiveCueCount(), 0u);
    cue->Play();
    EXPECT_TRUE(cue->IsPlaying());
}

TEST_F(Cue, MissingWaveBankIsAFormatErrorAtPlay) {
    SoundBankWriter sounds;
    sounds.waveBanks = {"Elsewhere"};
    sounds.cues = {SoundBankWriter::SimpleCue("A", 1)};
    Load(DefaultSettings(), sounds);
    // Loading the bank with an unknown wave bank name succeeds, because the name is looked up only
    // when a sound needs its wave.
    EXPECT_THROW(soundBank->PlayCue("A"), fw::CueFormatError);
}

TEST_F(Cue, SoundsOfADestroyedBankPlayNothing) {
    SoundBankWriter sounds;
    sounds.cues = {SoundBankWriter::SimpleCue("A", 1)};
    Load(DefaultSettings(), sounds);
    const auto cue = soundBank->GetCue("A");
    soundBank.reset();
    // The cue outlives its bank here, so Play must neither touch the bank's destroyed sounds nor
    // throw.
    cue->Play();
    EXPECT_FALSE(cue->IsPlaying());
    EXPECT_EQ(engine->GetCategory("Default").CountPlaying(), 0);  // the bank's sounds left the category
}

TEST_F(Cue, ReverbCurvesFollowTheirGlobalVariable) {
    CueSettingsWriter settings = DefaultSettings();
    for (int i = 0; i < 22; ++i) settings.reverb.push_back({0.0f, 0.0f, 50.0f});
    // Target 6 reaches reverb parameter 1, so the reverb parameters start at target 5, after those
    // of the sounds. The curve is a straight line from 0 to 100, so 30 gives 30 and 90 gives 90
    // before the clamp to 50.
    settings.curves = {{2, 6, {{0.0f, 0.0f}, {100.0f, 100.0f}}}};  // Intensity -> reverb parameter 1
    Load(settings, SoundBankWriter{});
    engine->SetGlobalVariable("Intensity", 30.0f);
    engine->Update();
    EXPECT_FLOAT_EQ(engine->Reverb()->Get(1), 30.0f);
    engine->SetGlobalVariable("Intensity", 90.0f);
    engine->Update();
    EXPECT_EQ(engine->Reverb()->Get(1), 50.0f);  // clamped to the parameter's maximum
}
