#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/host/MainThreadDispatch.h"
#include "game/services/FmodBankHandle.h"
#include "game/services/FmodBusHandle.h"
#include "game/services/FmodByteString.h"
#include "game/services/FmodEventDescriptionHandle.h"
#include "game/services/FmodEventInstanceHandle.h"
#include "game/services/FmodStudioSystemHandle.h"

namespace game {

// The game's one entry to sound and music: it starts the audio kit, loads the two banks from the
// bundle, resolves the table of event paths and plays events by number (0 is silence, 1-21 music,
// 22-757 other sounds). One music is current at a time; a new music fades the old one out. The two
// buses follow the volume settings; the mixer suspends and resumes with the audio session.
//
// A kit call that fails raises fw::GeneralError: the step's text and the kit's result name (bank
// steps add the bank number, event resolution the event path, before ": "), and the manager keeps
// the state it had before the failing operation. Not errors: number 0, an unresolved event, any
// call before Initialize, an empty or stale instance handle, a missing bus.
//
// Threads: the game thread makes the calls; a call from another thread while a main thread exists
// (a background task body) runs on the main thread through the main-thread dispatch and waits, so
// the fields stay single-threaded. SuspendMixer and ResumeMixer run on the calling thread (the
// audio session's notifications arrive on threads of the platform's): they touch no field but the
// atomic copy of the studio system.
class SoundManager {
public:
    static constexpr std::int32_t EventCount = 758;
    static constexpr std::int32_t LastMusicNumber = 21;
    static constexpr std::int32_t BankCount = 2;
    // Bank loading states of bankStates.
    static constexpr std::int32_t BankRequested = 0;
    static constexpr std::int32_t BankSamplesRequested = 1;
    static constexpr std::int32_t BankReady = 2;
    static constexpr std::int32_t BankNotLoaded = 3;
    static constexpr std::int32_t ChannelCount = 32;

    static SoundManager& Instance();
    SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Creates and starts the kit; true when done. Already initialised: only answers true.
    bool Initialize();
    void Shutdown();
    void SuspendMixer();
    void ResumeMixer();
    // Once per fixed step: updates the kit and moves the bank loading on.
    void Update();
    bool IsLoadingBanks();

    // Requests bank n (0 or 1) from the bundle; bank 0 also requests bank 1.
    void LoadBank(std::int32_t n);
    // The kit's loading state of bank n; 1 (unloaded) without a valid bank.
    std::int32_t GetBankLoadingState(std::int32_t n);
    void StartSampleLoading(std::int32_t n);
    std::int32_t GetSampleLoadingState(std::int32_t n);
    // Looks up every event path over everything the kit has loaded.
    void ResolveEvents(std::int32_t n);
    void ApplyVolumeSettings();
    // Forgets bank n's events and unloads it; bank 0 also unloads bank 1.
    void UnloadBank(std::int32_t n);
    void ForgetBankEvents(std::int32_t n);

    // Starts sound n and answers its instance (released at once: it lives until it ends), or the
    // empty handle. Raises fw::ArgumentOutOfRangeError for a number outside 0-757.
    FmodEventInstanceHandle Play(std::int32_t n);

    void SetStageMusicParamA(float value);
    void SetStageMusicParamB(float value);
    void SetStageMusicParamC(float value);
    void SetTrackOneParamA(float value);
    void SetTrackOneParamB(float value);
    void SetTrackOneParamC(float value);
    void SetTrackNineParam(float value);
    void SetInstanceParamA(FmodEventInstanceHandle instance, float value);
    void SetInstanceParamB(FmodEventInstanceHandle instance, float value);
    void SetInstanceParamC(FmodEventInstanceHandle instance, float value);

    FmodEventInstanceHandle GetCurrentMusic();
    // The number of the current music, or of the last one (it is kept when the music stops).
    std::int32_t GetCurrentMusicNumber();
    bool IsMusicPlaying();
    void StopInstance(FmodEventInstanceHandle instance, bool immediate);
    void PauseInstance(FmodEventInstanceHandle instance);
    void ResumeInstance(FmodEventInstanceHandle instance);

    void SetPrimaryBusVolume(float volume);
    void SetSecondaryBusVolume(float volume);
    bool IsMuted();
    void MutePrimaryBus();
    void UnmutePrimaryBus();

    bool IsInitialized();
    // bankStates entry n (0 requested, 1 samples requested, 2 ready, 3 not loaded).
    std::int32_t GetBankState(std::int32_t n);
    // The resolved event of sound n (empty until resolved).
    FmodEventDescriptionHandle GetEvent(std::int32_t n);
    FmodStudioSystemHandle GetStudio();

private:
    // Runs f here on the game thread (or when no main thread exists); from any other thread on the
    // main thread through the dispatch, waiting for it.
    template <typename F>
    static auto OnGameThread(F&& f) -> decltype(f()) {
        if (!fw::MainThreadDispatch::HasMainThread() || fw::MainThreadDispatch::IsOnMainThread()) {
            return f();
        }
        if constexpr (std::is_void_v<decltype(f())>) {
            fw::MainThreadDispatch::RunOnMainThread([&] { f(); });
        } else {
            std::optional<decltype(f())> result;
            fw::MainThreadDispatch::RunOnMainThread([&] { result.emplace(f()); });
            return std::move(*result);
        }
    }

    bool InitializeHere();
    void ShutdownHere();
    // Suspends or resumes the mixer of the published studio system, from any thread.
    void MixerCall(FmodResult (FmodCoreSystemHandle::*call)() const, const char* text);
    void UpdateHere();
    void LoadBankHere(std::int32_t n);
    // The kit's answer to a state query of bank n; unloaded without a valid bank.
    std::int32_t BankQueryHere(std::int32_t n, FmodResult (FmodBankHandle::*query)(std::int32_t&) const,
                               const char* text);
    std::int32_t BankLoadingStateHere(std::int32_t n);
    void StartSampleLoadingHere(std::int32_t n);
    std::int32_t SampleLoadingStateHere(std::int32_t n);
    void ResolveEventsHere(std::int32_t n);
    void ApplyVolumeSettingsHere();
    void UnloadBankHere(std::int32_t n);
    // The sound numbers whose events bank n holds.
    std::vector<std::int32_t> BankEventNumbers(std::int32_t n);
    FmodEventInstanceHandle PlayHere(std::int32_t n);
    void SetMusicParameter(FmodEventInstanceHandle music, std::int32_t number, std::int32_t first,
                           std::int32_t last, const FmodByteString& name, float value);
    void StopInstanceHere(FmodEventInstanceHandle instance, bool immediate);
    void SetPrimaryBusVolumeHere(float volume);
    void SetSecondaryBusVolumeHere(float volume);
    static float StageParamAOverride(float value);
    // Raises fw::GeneralError of the step's text, ": " and the result's name unless it is 0.
    static void Check(FmodResult result, const std::string& text);
    static void CheckBankIndex(std::int32_t n);

    std::array<FmodBankHandle, BankCount> banks;
    std::array<std::string, BankCount> bankFiles;
    std::array<std::int32_t, BankCount> bankStates{BankNotLoaded, BankNotLoaded};
    std::vector<FmodEventDescriptionHandle> events;
    std::vector<std::string> eventPaths;
    FmodByteString stageParamBName;
    FmodByteString stageParamAName;
    FmodByteString trackOneParamAName;
    FmodByteString trackOneParamBName;
    FmodByteString trackOneParamCName;
    FmodByteString stageParamCName;
    FmodByteString trackNineParamName;
    FmodByteString instanceParamAName;
    FmodByteString instanceParamBName;
    FmodByteString instanceParamCName;
    FmodByteString primaryBusPath;
    FmodByteString secondaryBusPath;
    bool initialised = false;
    FmodStudioSystemHandle studio;
    bool banksLoading = false;
    FmodEventInstanceHandle currentMusic;
    std::int32_t currentMusicNumber = 0;
    FmodBusHandle primaryBus;
    FmodBusHandle secondaryBus;
    bool muted = false;
    // The studio system for the mixer calls of other threads; null while not initialised.
    std::atomic<AudioKitStudioSystem*> mixerStudio{nullptr};
};

}  // namespace game
