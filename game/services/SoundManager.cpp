/*
 * Owns the sound system and takes its banks from request to playable. Public methods check their
 * arguments and hand the work to OnGameThread; the methods ending in Here do it and call one
 * another directly. LoadBank only marks a bank as requested, and repeated Update calls then
 * resolve the events, load the samples and apply the volumes. Suspending and resuming the mixer
 * goes round OnGameThread through an atomic copy of the system handle. Until Initialize has
 * succeeded, loading, updating and unloading do nothing.
 */
#include "game/services/SoundManager.h"

#include "framework/base/Errors.h"
#include "game/core/ContentNames.h"
#include "game/menus/GameSettings.h"
#include "game/services/BundlePaths.h"

// The bank encryption key: a build setting, empty by default (the sample banks are not encrypted).
#ifndef STONEWAKE_AUDIO_BANK_KEY
#define STONEWAKE_AUDIO_BANK_KEY ""
#endif

namespace game {

namespace {

constexpr const char* Separator = ": ";
constexpr const char* CreateText = "creating the sound system";
constexpr const char* GetAdvancedText = "reading the sound system's advanced settings";
constexpr const char* SetAdvancedText = "setting the sound system's advanced settings";
constexpr const char* GetCoreText = "getting the sound system's mixer";
constexpr const char* SoftwareFormatText = "setting the sound output format";
constexpr const char* InitializeText = "initialising the sound system";
constexpr const char* UnloadAllText = "unloading every sound bank";
constexpr const char* FlushText = "flushing the sound system's commands";
constexpr const char* ReleaseSystemText = "releasing the sound system";
constexpr const char* SuspendText = "suspending the sound mixer";
constexpr const char* ResumeText = "resuming the sound mixer";
constexpr const char* UpdateText = "updating the sound system";
constexpr const char* LoadBankText = "loading sound bank ";
constexpr const char* LoadingStateText = "reading a sound bank's loading state";
constexpr const char* SampleStateText = "reading a sound bank's sample loading state";
constexpr const char* SampleErrorText = "the sample data of a sound bank failed to load";
constexpr const char* LoadSamplesText = "loading a sound bank's sample data";
constexpr const char* ResolveText = "resolving sound event ";
constexpr const char* UnloadBankText = "unloading sound bank ";
constexpr const char* ListEventsText = "listing the events of sound bank ";
constexpr const char* EventPathText = "reading an event path of sound bank ";

// The kit's loading states by value.
constexpr const char* LoadingStateNames[] = {"UNLOADING", "UNLOADED", "LOADING", "LOADED", "ERROR"};

constexpr std::int32_t KitLoaded = AUDIOKIT_LOADING_STATE_LOADED;
constexpr std::int32_t KitError = AUDIOKIT_LOADING_STATE_ERROR;

}  // namespace

// Turns every result but OK into an exception whose text is the given action, a colon and the
// kit's name for the result, so callers can treat the next line as reached only on success.
void SoundManager::Check(FmodResult result, const std::string& text) {
    if (result != AUDIOKIT_OK) {
        throw fw::GeneralError(text + Separator + AudioKitResultName(result));
    }
}

// Built on first use. Construction only prepares names and paths; the sound system itself is
// created by Initialize.
SoundManager& SoundManager::Instance() {
    static SoundManager instance;
    return instance;
}

// The indexes into EventParameterNames do not follow the order of this list, so reordering that
// table would bind members to other parameters without a compile error.
SoundManager::SoundManager()
    : events(EventCount),
      stageParamBName(FmodByteString::FromText(ContentNames::EventParameterNames[1])),
      stageParamAName(FmodByteString::FromText(ContentNames::EventParameterNames[0])),
      trackOneParamAName(FmodByteString::FromText(ContentNames::EventParameterNames[3])),
      trackOneParamBName(FmodByteString::FromText(ContentNames::EventParameterNames[4])),
      trackOneParamCName(FmodByteString::FromText(ContentNames::EventParameterNames[5])),
      stageParamCName(FmodByteString::FromText(ContentNames::EventParameterNames[2])),
      trackNineParamName(FmodByteString::FromText(ContentNames::EventParameterNames[6])),
      instanceParamAName(FmodByteString::FromText(ContentNames::EventParameterNames[7])),
      instanceParamBName(FmodByteString::FromText(ContentNames::EventParameterNames[8])),
      instanceParamCName(FmodByteString::FromText(ContentNames::EventParameterNames[9])),
      primaryBusPath(FmodByteString::FromText(ContentNames::MusicBusPath)),
      secondaryBusPath(FmodByteString::FromText(ContentNames::SoundBusPath)) {
    // Ties the name tables to the manager's own counts, so that a table that grows or shrinks
    // alone stops the build.
    static_assert(ContentNames::EventPathCount == EventCount && ContentNames::MusicTrackCount == LastMusicNumber);
    for (std::int32_t n = 0; n < BankCount; ++n) {
        bankFiles[static_cast<std::size_t>(n)] = ContentNames::BankFiles[static_cast<std::size_t>(n)];
    }
    eventPaths.reserve(EventCount);
    // A path's position in this vector is its event number; ResolveEventsHere and BankEventNumbers
    // both depend on that.
    for (std::int32_t n = 0; n < EventCount; ++n) {
        eventPaths.push_back(ContentNames::EventPath(n));
    }
}

void SoundManager::CheckBankIndex(std::int32_t n) {
    if (n < 0 || n >= BankCount) {
        throw fw::ArgumentOutOfRangeError("sound bank " + std::to_string(n) + " does not exist");
    }
}

bool SoundManager::Initialize() {
    return OnGameThread([this] { return InitializeHere(); });
}

bool SoundManager::InitializeHere() {
    // A repeated call succeeds without creating a second system.
    if (initialised) {
        return true;
    }
    FmodStudioSystemHandle created;
    Check(FmodStudioSystemHandle::Create(created), CreateText);
    // A failure after the system exists releases it again: the manager stays as it was, and a
    // later Initialize starts afresh.
    try {
        // The current settings are read first and handed back with the key, so the other values
        // stay as the system had them.
        FmodStudioAdvancedSettings advanced{};
        Check(created.GetAdvancedSettings(advanced), GetAdvancedText);
        Check(created.SetAdvancedSettings(advanced, STONEWAKE_AUDIO_BANK_KEY), SetAdvancedText);
        FmodCoreSystemHandle core;
        Check(created.GetCoreSystem(core), GetCoreText);
        Check(core.SetSoftwareFormat(0, AUDIOKIT_SPEAKERMODE_STEREO, 0), SoftwareFormatText);
        Check(created.Initialize(ChannelCount, 0, 0, nullptr), InitializeText);
    } catch (...) {
        // Only the local handle exists at this point; no member has been set yet, so releasing it
        // is all the undoing needed.
        created.Release();
        throw;
    }
    studio = created;
    initialised = true;
    // Published last, with release order, so that a thread that loads the handle in MixerCall sees
    // a system whose initialisation is complete.
    mixerStudio.store(created.handle, std::memory_order_release);
    return true;
}

void SoundManager::Shutdown() {
    OnGameThread([this] { ShutdownHere(); });
}

void SoundManager::ShutdownHere() {
    if (!initialised) {
        return;
    }
    // If unloading or flushing throws, the manager still counts as initialised and the mixer
    // handle is still in place, so Shutdown can be called again.
    Check(studio.UnloadAll(), UnloadAllText);
    Check(studio.FlushCommands(), FlushText);
    // Withdrawn before the release, so that a mixer call that loads the handle from here on finds
    // none and returns. A failed release puts it back, since the system is then still held.
    mixerStudio.store(nullptr, std::memory_order_release);
    try {
        Check(studio.Release(), ReleaseSystemText);
    } catch (...) {
        mixerStudio.store(studio.handle, std::memory_order_release);
        throw;
    }
    initialised = false;
    studio.ClearHandle();
}

void SoundManager::SuspendMixer() { MixerCall(&FmodCoreSystemHandle::MixerSuspend, SuspendText); }

void SoundManager::ResumeMixer() { MixerCall(&FmodCoreSystemHandle::MixerResume, ResumeText); }

// Runs one mixer call on whatever thread asks. It works from the atomic handle alone and does not
// touch studio or initialised, which the other methods use through OnGameThread. Without a system
// it returns quietly.
void SoundManager::MixerCall(FmodResult (FmodCoreSystemHandle::*call)() const, const char* text) {
    FmodStudioSystemHandle system{mixerStudio.load(std::memory_order_acquire)};
    if (!system.HasHandle()) {
        return;
    }
    FmodCoreSystemHandle core;
    Check(system.GetCoreSystem(core), GetCoreText);
    Check((core.*call)(), text);
}

void SoundManager::Update() {
    OnGameThread([this] { UpdateHere(); });
}

void SoundManager::UpdateHere() {
    if (!initialised) {
        return;
    }
    Check(studio.Update(), UpdateText);
    // Once the banks have settled, a call costs no more than the kit's own update.
    if (!banksLoading) {
        return;
    }
    // Moves each bank on by at most one stage per call: from requested to samples requested, then
    // to ready. A bank whose samples are already loaded goes from requested to ready at once.
    for (std::int32_t n = 0; n < BankCount; ++n) {
        std::int32_t& state = bankStates[static_cast<std::size_t>(n)];
        if (state == BankRequested) {
            if (BankLoadingStateHere(n) == KitLoaded) {
                // Comes before the sample request, which is what changes the state. If resolving
                // throws, the bank stays requested and the next Update tries again.
                ResolveEventsHere(n);
                StartSampleLoadingHere(n);
            }
        } else if (state == BankSamplesRequested) {
            if (SampleLoadingStateHere(n) == KitLoaded) {
                state = BankReady;
            }
        }
    }
    // A bank that is not loaded counts as settled, so loading bank 1 alone does not wait for bank
    // 0.
    const auto settled = [](std::int32_t state) { return state == BankReady || state == BankNotLoaded; };
    if (settled(bankStates[1]) && settled(bankStates[0])) {
        // The flag falls only after the volumes are applied, so IsLoadingBanks stays true until
        // then, and an exception here leaves the work to the next Update.
        ApplyVolumeSettingsHere();
        banksLoading = false;
    }
}

bool SoundManager::IsLoadingBanks() {
    return OnGameThread([this] { return banksLoading; });
}

void SoundManager::LoadBank(std::int32_t n) {
    CheckBankIndex(n);
    OnGameThread([this, n] { LoadBankHere(n); });
}

void SoundManager::LoadBankHere(std::int32_t n) {
    if (!initialised) {
        return;
    }
    const auto index = static_cast<std::size_t>(n);
    const std::string path = BundlePaths::ResourceDirectory() + "/" + bankFiles[index];
    FmodBankHandle bank;
    // A failed load throws before the bank's handle or state changes.
    Check(studio.LoadBankFile(path, 0, bank), LoadBankText + std::to_string(n));
    banks[index] = bank;
    banksLoading = true;
    bankStates[index] = BankRequested;
    // Bank 0 brings bank 1 along; the nested call gets 1 and so goes no deeper. If bank 1 fails,
    // bank 0 stays requested.
    if (n == 0) {
        LoadBankHere(1);
    }
}

std::int32_t SoundManager::GetBankLoadingState(std::int32_t n) {
    CheckBankIndex(n);
    return OnGameThread([this, n] { return BankLoadingStateHere(n); });
}

// Shared by both state queries, which differ only in the bank method passed in. Without a running
// system or a valid bank it answers UNLOADED instead of throwing, so callers can poll at any time.
std::int32_t SoundManager::BankQueryHere(std::int32_t n, FmodResult (FmodBankHandle::*query)(std::int32_t&) const,
                                         const char* text) {
    const FmodBankHandle& bank = banks[static_cast<std::size_t>(n)];
    if (!initialised || !bank.IsValid()) {
        return AUDIOKIT_LOADING_STATE_UNLOADED;
    }
    std::int32_t state = KitError;
    Check((bank.*query)(state), text);
    return state;
}

std::int32_t SoundManager::BankLoadingStateHere(std::int32_t n) {
    return BankQueryHere(n, &FmodBankHandle::GetLoadingState, LoadingStateText);
}

void SoundManager::StartSampleLoading(std::int32_t n) {
    CheckBankIndex(n);
    OnGameThread([this, n] { StartSampleLoadingHere(n); });
}

void SoundManager::StartSampleLoadingHere(std::int32_t n) {
    const auto index = static_cast<std::size_t>(n);
    if (!initialised || !banks[index].IsValid()) {
        return;
    }
    // Samples that are already in memory need no request, so the bank becomes ready without
    // waiting for another Update.
    if (SampleLoadingStateHere(n) == KitLoaded) {
        bankStates[index] = BankReady;
        return;
    }
    Check(banks[index].LoadSampleData(), LoadSamplesText);
    // Set only after the request was accepted; UpdateHere looks for this state when it polls for
    // the finished samples.
    bankStates[index] = BankSamplesRequested;
}

std::int32_t SoundManager::GetSampleLoadingState(std::int32_t n) {
    CheckBankIndex(n);
    return OnGameThread([this, n] { return SampleLoadingStateHere(n); });
}

std::int32_t SoundManager::SampleLoadingStateHere(std::int32_t n) {
    const std::int32_t state = BankQueryHere(n, &FmodBankHandle::GetSampleLoadingState, SampleStateText);
    // A failed sample load is raised as an exception here, whereas BankLoadingStateHere returns
    // the error state to its caller.
    if (state == KitError) {
        throw fw::GeneralError(std::string(SampleErrorText) + Separator + LoadingStateNames[KitError]);
    }
    return state;
}

void SoundManager::ResolveEvents(std::int32_t n) {
    CheckBankIndex(n);
    OnGameThread([this, n] { ResolveEventsHere(n); });
}

void SoundManager::ResolveEventsHere(std::int32_t n) {
    if (!initialised || !banks[static_cast<std::size_t>(n)].IsValid()) {
        return;
    }
    // Into a copy first, so that a path the kit does not know leaves the table as it was.
    std::vector<FmodEventDescriptionHandle> resolved = events;
    // Looks up the whole table, not just the events of bank n, which serves only as the condition
    // for running at all. Number 0 is skipped and keeps the handle it had.
    for (std::int32_t i = 1; i < EventCount; ++i) {
        const std::string& path = eventPaths[static_cast<std::size_t>(i)];
        Check(studio.GetEvent(path, resolved[static_cast<std::size_t>(i)]), ResolveText + path);
    }
    events = std::move(resolved);
}

void SoundManager::ApplyVolumeSettings() {
    OnGameThread([this] { ApplyVolumeSettingsHere(); });
}

// The buses are looked up afresh on each call and replace the stored handles before the volumes
// are set.
void SoundManager::ApplyVolumeSettingsHere() {
    if (!initialised) {
        return;
    }
    // A bus the banks do not have stays empty, and its volume calls do nothing.
    FmodBusHandle primary;
    studio.GetBus(primaryBusPath, primary);
    FmodBusHandle secondary;
    studio.GetBus(secondaryBusPath, secondary);
    primaryBus = primary;
    secondaryBus = secondary;
    const GameSettings& settings = GameSettings::Instance();
    // The settings count in tenths: a music volume of 7 becomes 0.7.
    SetPrimaryBusVolumeHere(static_cast<float>(settings.MusicVolume() / 10.0));
    SetSecondaryBusVolumeHere(static_cast<float>(settings.SoundVolume() / 10.0));
}

void SoundManager::UnloadBank(std::int32_t n) {
    CheckBankIndex(n);
    OnGameThread([this, n] { UnloadBankHere(n); });
}

// The event numbers come from the bank's own list, so they are gathered while it is still loaded.
// Clearing the handles afterwards keeps GetEvent from returning descriptions of a bank that is
// gone.
void SoundManager::UnloadBankHere(std::int32_t n) {
    const auto index = static_cast<std::size_t>(n);
    if (!initialised || !banks[index].IsValid()) {
        return;
    }
    // The events are forgotten once the unload went through, so that a failure keeps them.
    const std::vector<std::int32_t> numbers = BankEventNumbers(n);
    Check(banks[index].Unload(), UnloadBankText + std::to_string(n));
    for (const std::int32_t number : numbers) {
        events[static_cast<std::size_t>(number)].ClearHandle();
    }
    bankStates[index] = BankNotLoaded;
    banks[index].ClearHandle();
    // Mirrors LoadBankHere: bank 1 goes with bank 0. When bank 0 is not loaded, the early return
    // above leaves bank 1 alone.
    if (n == 0) {
        UnloadBankHere(1);
    }
}

// Empties the table entries of the bank's events but leaves the bank and its state as they are;
// ResolveEvents can fill the entries again.
void SoundManager::ForgetBankEvents(std::int32_t n) {
    CheckBankIndex(n);
    OnGameThread([this, n] {
        if (!initialised || !banks[static_cast<std::size_t>(n)].IsValid()) {
            return;
        }
        for (const std::int32_t number : BankEventNumbers(n)) {
            events[static_cast<std::size_t>(number)].ClearHandle();
        }
    });
}

// Matches each event of the bank to its number by comparing paths. Events whose path is not in the
// table are left out, and a path listed twice yields its first number only. The bank must be
// valid, which both callers check first.
std::vector<std::int32_t> SoundManager::BankEventNumbers(std::int32_t n) {
    std::optional<std::vector<FmodEventDescriptionHandle>> list;
    Check(banks[static_cast<std::size_t>(n)].GetEventList(list), ListEventsText + std::to_string(n));
    std::vector<std::int32_t> numbers;
    for (const FmodEventDescriptionHandle& description : *list) {
        std::optional<std::string> path;
        Check(description.GetPath(path), EventPathText + std::to_string(n));
        for (std::size_t i = 0; i < eventPaths.size(); ++i) {
            if (eventPaths[i] == *path) {
                numbers.push_back(static_cast<std::int32_t>(i));
                break;
            }
        }
    }
    return numbers;
}

bool SoundManager::IsInitialized() {
    return OnGameThread([this] { return initialised; });
}

std::int32_t SoundManager::GetBankState(std::int32_t n) {
    CheckBankIndex(n);
    return OnGameThread([this, n] { return bankStates[static_cast<std::size_t>(n)]; });
}

// Returns the table's current entry, which is empty until the events are resolved and again after
// their bank is unloaded. The range in the error text is fixed and has to change along with
// EventCount.
FmodEventDescriptionHandle SoundManager::GetEvent(std::int32_t n) {
    if (n < 0 || n >= EventCount) {
        throw fw::ArgumentOutOfRangeError("sound number " + std::to_string(n) + " is outside 0-757");
    }
    return OnGameThread([this, n] { return events[static_cast<std::size_t>(n)]; });
}

FmodStudioSystemHandle SoundManager::GetStudio() {
    return OnGameThread([this] { return studio; });
}

}  // namespace game
