/*
 * Makes single calls into the audio library fail and checks that the sound manager reports the
 * failed step and keeps its earlier state. ExpectFailure carries most of the work: it records the
 * state, arms one failure, runs an action and compares the error text and the state afterwards.
 * Because a failed action changes nothing, a test can fail one step after another from the same
 * point and then let the real call go through to reach the next stage. The order of the statements
 * within a test is therefore significant.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "framework/base/Errors.h"
#include "game/services/SoundManager.h"
#include "tests/support/game/SoundKitFixture.h"

namespace game {
namespace {

using testsupport::AudioKitTestHooks;

// What a test sees of the manager's state.
struct Snapshot {
    bool initialised;
    bool loading;
    std::int32_t state0;
    std::int32_t state1;
    // Events 1 and 757 are samples of the event table, so a change to another event goes unseen in
    // this comparison.
    bool resolved1;
    bool resolved757;
    FmodEventInstanceHandle music;
    std::int32_t musicNumber;
    bool muted;

    // The defaulted comparison covers all members. A new member must also be added to Take at the
    // same position, because Take fills the struct by order.
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// Lets gtest print both states when they differ. The music handle is compared but not printed, so
// two states that differ in the handle alone look the same in the output.
std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
    return out << "{initialised " << s.initialised << ", loading " << s.loading << ", states " << s.state0 << "/"
               << s.state1 << ", resolved " << s.resolved1 << "/" << s.resolved757 << ", music " << s.musicNumber
               << ", muted " << s.muted << "}";
}

class SoundManagerFailures : public testsupport::SoundKitFixture {
protected:
    Snapshot Take() {
        SoundManager& sound = Manager();
        return {sound.IsInitialized(), sound.IsLoadingBanks(), sound.GetBankState(0), sound.GetBankState(1),
                sound.GetEvent(1).HasHandle(), sound.GetEvent(757).HasHandle(), sound.GetCurrentMusic(),
                sound.GetCurrentMusicNumber(), sound.IsMuted()};
    }

    // Fails the kit function once during the action and expects the step's message and the state
    // the manager had before.
    void ExpectFailure(const char* function, const std::string& message, const std::function<void()>& action) {
        SCOPED_TRACE(function);
        const Snapshot before = Take();
        // Armed after the state is taken, so that no library call made by Take can use up the
        // failure.
        AudioKitTestHooks::FailNextCall(function, AUDIOKIT_ERR_MEMORY);
        try {
            action();
            ADD_FAILURE() << "no error";
        } catch (const fw::GeneralError& error) {
            EXPECT_EQ(std::string(error.what()), message + ": AUDIOKIT_ERR_MEMORY");
        }
        // Disarms the hook in case the action did not reach the function. A failure still pending
        // would otherwise strike a later, unrelated step.
        AudioKitTestHooks::FailNextCall(nullptr, AUDIOKIT_OK);
        EXPECT_EQ(Take(), before);
    }
};

TEST_F(SoundManagerFailures, EachStepOfInitializeRaisesAndLeavesTheManagerUninitialised) {
    const std::pair<const char*, const char*> steps[] = {
        {"FMOD_Studio_System_Create", "creating the sound system"},
        {"FMOD_Studio_System_GetAdvancedSettings", "reading the sound system's advanced settings"},
        {"FMOD_Studio_System_SetAdvancedSettings", "setting the sound system's advanced settings"},
        {"FMOD_Studio_System_GetCoreSystem", "getting the sound system's mixer"},
        {"FMOD5_System_SetSoftwareFormat", "setting the sound output format"},
        {"FMOD_Studio_System_Initialize", "initialising the sound system"},
    };
    for (const auto& [function, text] : steps) {
        // Initialize starts from the beginning in each round, so the steps ahead of the failing
        // one succeed and have to be undone. That is why the studio handle must be gone even when
        // a later step fails.
        ExpectFailure(function, text, [&] { Manager().Initialize(); });
        EXPECT_FALSE(Manager().GetStudio().HasHandle());
    }
    EXPECT_TRUE(Manager().Initialize()) << "a failed start leaves nothing in the way of the next";
}

TEST_F(SoundManagerFailures, EachStepOfTheBankLoadingRaisesWithItsBankOrEvent) {
    ASSERT_TRUE(Manager().Initialize());
    SoundManager& sound = Manager();
    ExpectFailure("FMOD_Studio_System_LoadBankFile", "loading sound bank 0", [&] { sound.LoadBank(0); });
    ExpectFailure("FMOD_Studio_System_LoadBankFile", "loading sound bank 1", [&] { sound.LoadBank(1); });
    sound.LoadBank(0);
    // Three failures in a row hit the same Update at successive points: the system update, the
    // query of the bank's state and the lookup of its first event. Bank 0 stays in its state each
    // time, so the next Update tries again.
    ExpectFailure("FMOD_Studio_System_Update", "updating the sound system", [&] { sound.Update(); });
    ExpectFailure("FMOD_Studio_Bank_GetLoadingState", "reading a sound bank's loading state", [&] { sound.Update(); });
    ExpectFailure("FMOD_Studio_System_GetEvent", "resolving sound event event:/Music/Track01",
                  [&] { sound.Update(); });
    ExpectFailure("FMOD_Studio_Bank_GetSampleLoadingState", "reading a sound bank's sample loading state",
                  [&] { sound.StartSampleLoading(0); });
    ExpectFailure("FMOD_Studio_Bank_LoadSampleData", "loading a sound bank's sample data",
                  [&] { sound.StartSampleLoading(0); });
    // The first Update without a planted failure carries bank 0 on to the requested samples, which
    // the next failure needs as its starting point.
    sound.Update();
    EXPECT_EQ(sound.GetBankState(0), SoundManager::BankSamplesRequested);
    ExpectFailure("FMOD_Studio_Bank_GetSampleLoadingState", "reading a sound bank's sample loading state",
                  [&] { sound.Update(); });
    // The last step of the loading fails after both banks became ready: the loading goes on.
    AudioKitTestHooks::FailNextCall("FMOD_Studio_Bus_SetVolume", AUDIOKIT_ERR_MEMORY);
    EXPECT_THROW(sound.Update(), fw::GeneralError);
    EXPECT_TRUE(sound.IsLoadingBanks());
    sound.Update();
    EXPECT_FALSE(sound.IsLoadingBanks());
    ExpectFailure("FMOD_Studio_Bus_SetVolume", "setting a bus volume", [&] { sound.ApplyVolumeSettings(); });

    ExpectFailure("FMOD_Studio_Bank_GetEventList", "listing the events of sound bank 0", [&] { sound.UnloadBank(0); });
    ExpectFailure("FMOD_Studio_EventDescription_GetPath", "reading an event path of sound bank 1",
                  [&] { sound.ForgetBankEvents(1); });
    ExpectFailure("FMOD_Studio_Bank_Unload", "unloading sound bank 0", [&] { sound.UnloadBank(0); });
    // Three attempts to unload or forget events have failed by now. Event 22 still plays, so
    // events may be dropped only once the library has done its part; the state comparison would
    // not notice this one.
    EXPECT_TRUE(sound.Play(22).IsValid()) << "the events are still there";
}

TEST_F(SoundManagerFailures, EachStepOfPlayingAndControllingRaisesAndKeepsTheCurrentMusic) {
    StartManager();
    SoundManager& sound = Manager();
    const FmodEventInstanceHandle music = sound.Play(2);
    // Counted while the music of Play(2) is running, as the baseline for the failed starts below.
    const std::int32_t instances = AudioKitTestHooks::InstanceCount(sound.GetStudio());
    ExpectFailure("FMOD_Studio_EventDescription_CreateInstance", "creating a sound instance",
                  [&] { sound.Play(3); });
    ExpectFailure("FMOD_Studio_EventInstance_Start", "starting a sound", [&] { sound.Play(3); });
    ExpectFailure("FMOD_Studio_EventInstance_Release", "releasing a sound instance", [&] { sound.Play(3); });
    ExpectFailure("FMOD_Studio_EventInstance_SetParameterByName", "setting a sound parameter",
                  [&] { sound.Play(3); });
    // Play(3) reaches the stop call because the new music replaces the running one. If stopping
    // fails, the new instance must go and the old music must remain current.
    ExpectFailure("FMOD_Studio_EventInstance_Stop", "stopping a sound", [&] { sound.Play(3); });
    // Lets the library process the releases of the failed starts before the instances are counted
    // again.
    sound.Update();
    EXPECT_EQ(AudioKitTestHooks::InstanceCount(sound.GetStudio()), instances) << "failed starts leave no instance";
    EXPECT_EQ(AudioKitTestHooks::Info(music).state, AUDIOKIT_TEST_INSTANCE_PLAYING);

    ExpectFailure("FMOD_Studio_EventInstance_SetParameterByName", "setting a sound parameter",
                  [&] { sound.SetStageMusicParamB(0.5f); });
    ExpectFailure("FMOD_Studio_EventInstance_Stop", "stopping a sound", [&] { sound.StopInstance(music, true); });
    ExpectFailure("FMOD_Studio_EventInstance_SetPaused", "pausing a sound", [&] { sound.PauseInstance(music); });
    ExpectFailure("FMOD_Studio_Bus_SetVolume", "setting a bus volume", [&] { sound.MutePrimaryBus(); });
    // Mutes for real, so that the failed unmute below starts from a muted manager and has to leave
    // it muted.
    sound.MutePrimaryBus();
    ExpectFailure("FMOD_Studio_Bus_SetVolume", "setting a bus volume", [&] { sound.UnmutePrimaryBus(); });
    ExpectFailure("FMOD5_System_MixerSuspend", "suspending the sound mixer", [&] { sound.SuspendMixer(); });
    // Suspension of the mixer is not part of Snapshot, so it needs its own check.
    EXPECT_FALSE(AudioKitTestHooks::IsMixerSuspended(sound.GetStudio()));
    ExpectFailure("FMOD_Studio_System_GetCoreSystem", "getting the sound system's mixer", [&] { sound.ResumeMixer(); });

    // Shutdown fails at three different points and the manager must still count as initialised,
    // with its events and music, after each. Its state may therefore be cleared only after the
    // release has succeeded.
    ExpectFailure("FMOD_Studio_System_UnloadAll", "unloading every sound bank", [&] { sound.Shutdown(); });
    ExpectFailure("FMOD_Studio_System_FlushCommands", "flushing the sound system's commands",
                  [&] { sound.Shutdown(); });
    ExpectFailure("FMOD_Studio_System_Release", "releasing the sound system", [&] { sound.Shutdown(); });
}

// The kit answers the error state for the sample data (the stand-in never does by itself).
AudioKitResult SampleStateError(AudioKitBank*, int* state) {
    *state = AUDIOKIT_LOADING_STATE_ERROR;
    // The call itself succeeds and the failure lies in the state alone, so checking the result
    // code would miss it.
    return AUDIOKIT_OK;
}

TEST_F(SoundManagerFailures, TheSampleErrorStateRaisesNamingTheState) {
    ASSERT_TRUE(Manager().Initialize());
    Manager().LoadBank(0);
    // Replaces one entry of the function table and looks up the other names as usual, so the bank
    // still loads normally up to the sample query.
    FmodKitApi::ReloadEntries([](const char* name) -> void* {
        if (std::strcmp(name, "FMOD_Studio_Bank_GetSampleLoadingState") == 0) {
            auto* function = &SampleStateError;
            void* address = nullptr;
            // Copies the bytes of the pointer because C++ has no static_cast from a function
            // pointer to void*.
            std::memcpy(&address, &function, sizeof(address));
            return address;
        }
        return FmodKitApi::FindSymbol(name);
    });
    try {
        Manager().Update();
        ADD_FAILURE() << "no error";
    } catch (const fw::GeneralError& error) {
        // The text ends in the name of the state, where the other errors end in a result code,
        // since the library returned no error here.
        EXPECT_EQ(std::string(error.what()), "the sample data of a sound bank failed to load: ERROR");
    }
    EXPECT_TRUE(Manager().IsLoadingBanks());
}

}  // namespace
}  // namespace game
