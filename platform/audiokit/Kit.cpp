/*
 * Creates, opens, updates and closes the audio systems behind the handles, using OpenAL for the
 * mixing. A system is created first, may then be given settings and an output format, and is fixed
 * by Initialize, which picks a real device, a loopback device for tests, or a silent one that
 * Update feeds as time passes. Update also moves fades along and drops released instances, and
 * Release undoes it all. Methods look up the handle before they act and report trouble by throwing
 * KitError. Systems share one loaded sound library and one table of instances.
 */
#include "platform/audiokit/Kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audiokit/KitError.h"

namespace platform::audiokit {

namespace {

// Used by Initialize when the sample rate is still 0, that is, when no rate was chosen.
constexpr std::int32_t DefaultSampleRate = 48000;
constexpr std::int32_t MaxChannelLimit = 4095;
// A silent system mixes at most this much at once, after a long stall.
constexpr double SilentCatchUpSeconds = 0.25;
// Frames per render call while mixing silently; it also sets the size of the scratch buffer.
constexpr std::int32_t SilentChunkFrames = 1024;

}  // namespace

// The lock lives inside the kit, so this runs before any lock is held. The language makes sure
// that a static local is built once, even if two threads arrive together.
Kit& Kit::Instance() {
    // Never destroyed: the library's threads and late callers may outlive static destruction.
    static Kit* kit = new Kit;
    return *kit;
}

Kit::Kit() = default;

// Makes the system's context current for this thread and remembers the one before, so that OpenAL
// calls reach the right system. The destructor puts the old context back, also when an exception
// leaves the scope.
Kit::ContextScope::ContextScope(const KitOpenAl& al, const System& system)
    : al_(al), previous_(al.alcGetThreadContext()) {
    al_.alcSetThreadContext(system.context);
}

Kit::ContextScope::~ContextScope() { al_.alcSetThreadContext(previous_); }

// al_ is null until the first Initialize. Methods that have already made sure a system is
// initialised use al_ directly.
const KitOpenAl& Kit::Al() const {
    if (al_ == nullptr) {
        throw KitError(AUDIOKIT_ERR_OUTPUT_INIT, "the sound library is not open");
    }
    return *al_;
}

// Studio and core handles of a system differ only in their kind. The kind asked for is checked
// first and then replaced by Studio for the lookup: core handle 0x0200000000000001 is looked up as
// 0x0100000000000001. Null, stale and wrong-kind handles all end in AUDIOKIT_ERR_INVALID_HANDLE.
Kit::System& Kit::SystemOf(const void* handle, HandleKind kind) {
    const std::optional<HandleCode> code = HandleCode::FromPointer(handle, kind);
    System* system = nullptr;
    if (code) {
        HandleCode studio = *code;
        studio.kind = HandleKind::Studio;
        system = systems_.Find(studio.ToPointer<AudioKitStudioSystem>());
    }
    if (system == nullptr) {
        throw KitError(AUDIOKIT_ERR_INVALID_HANDLE, "no such system");
    }
    return *system;
}

Kit::System& Kit::InitializedSystem(AudioKitStudioSystem* handle) {
    System& system = SystemOf(handle, HandleKind::Studio);
    if (!system.initialized) {
        throw KitError(AUDIOKIT_ERR_UNINITIALIZED, "the system is not initialised");
    }
    return system;
}

AudioKitStudioSystem* Kit::CreateSystem() {
    System system;
    // Lets GetAdvancedSettings hand back a structure with a valid size even if no settings were
    // ever made.
    system.advanced.size = static_cast<std::int32_t>(sizeof(AudioKitStudioAdvancedSettings));
    return systems_.Add(std::move(system)).ToPointer<AudioKitStudioSystem>();
}

AudioKitCoreSystem* Kit::CoreOf(AudioKitStudioSystem* handle) {
    // Called only for its check: it throws on a bad handle, so the optional dereferenced next
    // holds a value.
    SystemOf(handle, HandleKind::Studio);
    HandleCode code = *HandleCode::FromPointer(handle, HandleKind::Studio);
    code.kind = HandleKind::Core;
    return code.ToPointer<AudioKitCoreSystem>();
}

void Kit::SetAdvancedSettings(AudioKitStudioSystem* handle, const AudioKitStudioAdvancedSettings* settings) {
    System& system = SystemOf(handle, HandleKind::Studio);
    if (settings == nullptr || settings->size != static_cast<std::int32_t>(sizeof(AudioKitStudioAdvancedSettings))) {
        throw KitError(AUDIOKIT_ERR_INVALID_PARAM, "advanced settings of the wrong size");
    }
    if (system.initialized) {
        throw KitError(AUDIOKIT_ERR_INITIALIZED, "advanced settings after initialisation");
    }
    // The key text is copied into the system's own string and the pointer in the stored structure
    // is cleared, so the caller may free its buffer after the call.
    system.advanced = *settings;
    system.encryptionKey = settings->encryptionKey != nullptr ? settings->encryptionKey : "";
    system.advanced.encryptionKey = nullptr;
}

void Kit::GetAdvancedSettings(AudioKitStudioSystem* handle, AudioKitStudioAdvancedSettings* settings) {
    System& system = SystemOf(handle, HandleKind::Studio);
    if (settings == nullptr || settings->size != static_cast<std::int32_t>(sizeof(AudioKitStudioAdvancedSettings))) {
        throw KitError(AUDIOKIT_ERR_INVALID_PARAM, "advanced settings of the wrong size");
    }
    *settings = system.advanced;
    // The pointer leads into the system's own string, so the caller must not free it, nor use it
    // after the settings are replaced or the system is released.
    settings->encryptionKey = system.encryptionKey.empty() ? nullptr : system.encryptionKey.c_str();
}

void Kit::SetSoftwareFormat(AudioKitCoreSystem* core, int sampleRate, int speakerMode, int rawSpeakerCount) {
    System& system = SystemOf(core, HandleKind::Core);
    if (system.initialized) {
        throw KitError(AUDIOKIT_ERR_INITIALIZED, "the output format is fixed once initialised");
    }
    // A rate of 0 leaves the choice to Initialize; otherwise 8000 and 192000 are themselves
    // allowed. The rate is stored only after all checks, so a refused call changes nothing.
    if (sampleRate != 0 && (sampleRate < 8000 || sampleRate > 192000)) {
        throw KitError(AUDIOKIT_ERR_INVALID_PARAM, "sample rate out of range");
    }
    if (speakerMode != AUDIOKIT_SPEAKERMODE_DEFAULT && speakerMode != AUDIOKIT_SPEAKERMODE_STEREO) {
        throw KitError(AUDIOKIT_ERR_UNSUPPORTED, "only stereo output");
    }
    if (rawSpeakerCount != 0) {
        throw KitError(AUDIOKIT_ERR_UNSUPPORTED, "no raw speakers");
    }
    system.sampleRate = sampleRate;
}

void Kit::Initialize(AudioKitStudioSystem* handle, int maxChannels) {
    System& system = SystemOf(handle, HandleKind::Studio);
    if (system.initialized) {
        throw KitError(AUDIOKIT_ERR_INITIALIZED, "initialised twice");
    }
    if (maxChannels < 1 || maxChannels > MaxChannelLimit) {
        throw KitError(AUDIOKIT_ERR_INVALID_PARAM, "channel count out of range");
    }
    // The library is loaded by the first system to be initialised and reused by later ones. If
    // there is still none, Al() throws.
    if (al_ == nullptr) {
        al_ = KitOpenAl::Load();
    }
    const KitOpenAl& al = Al();
    system.maxChannels = maxChannels;
    if (system.sampleRate == 0) {
        system.sampleRate = DefaultSampleRate;
    }
    bool loopback = useLoopback;
    if (!loopback) {
        system.device = al.alcOpenDevice(nullptr);
        system.output = Output::Device;
        if (system.device == nullptr) {
            // No sound device: the game still runs, mixing into nothing as time passes.
            std::fprintf(stderr, "audiokit: no sound device could be opened; playing silently\n");
            loopback = true;
        }
    }
    if (loopback) {
        if (al.alcLoopbackOpenDeviceSOFT == nullptr || al.alcRenderSamplesSOFT == nullptr) {
            throw KitError(AUDIOKIT_ERR_OUTPUT_INIT, "the sound library has no loopback device");
        }
        system.device = al.alcLoopbackOpenDeviceSOFT(nullptr);
        // Tests the kit's switch, not the local flag, to tell the two loopback cases apart: a test
        // that asked for loopback pulls frames through Render, while a system that found no device
        // is mixed by Update.
        system.output = useLoopback ? Output::Loopback : Output::Silent;
    }
    if (system.device == nullptr) {
        system.output = Output::None;
        throw KitError(AUDIOKIT_ERR_OUTPUT_INIT, "no device");
    }
    // A list of name and value pairs ended by 0. A loopback device must also be told its sample
    // format; stereo floats match the two floats a frame that Render and MixSilently provide for.
    std::vector<ALCint> attributes = {ALC_FREQUENCY, system.sampleRate};
    if (loopback) {
        attributes.insert(attributes.end(),
                          {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT});
    }
    attributes.push_back(0);
    system.context = al.alcCreateContext(system.device, attributes.data());
    // Closing here gives the device back and leaves the system uninitialised, so Initialize can be
    // tried again.
    if (system.context == nullptr) {
        CloseOutput(system);
        throw KitError(AUDIOKIT_ERR_OUTPUT_INIT, "the sound library refused a context");
    }
    system.devicePause = system.output == Output::Device && al.alcDevicePauseSOFT != nullptr &&
                         al.alcDeviceResumeSOFT != nullptr &&
                         al.alcIsExtensionPresent(system.device, "ALC_SOFT_pause_device") != ALC_FALSE;
    system.deviceClock = al.alcGetInteger64vSOFT != nullptr &&
                         al.alcIsExtensionPresent(system.device, "ALC_SOFT_device_clock") != ALC_FALSE;
    // Starts the silent clock now, so the first Update does not mix time from before
    // initialisation. The initialized flag is set last, after everything that can throw.
    system.silentMixedUntil = std::chrono::steady_clock::now();
    system.initialized = true;
}

// Copes with a system that is only partly open, since Initialize calls it after a failure. Idle
// sources are deleted while their context is current, the inner block then restores the thread's
// previous context, and only after that is the context destroyed and the device closed. OpenAL
// refuses to close a device that still has contexts.
void Kit::CloseOutput(System& system) noexcept {
    if (al_ != nullptr) {
        if (system.context != nullptr) {
            {
                ContextScope scope(*al_, system);
                if (!system.idleSources.empty()) {
                    al_->alDeleteSources(static_cast<ALsizei>(system.idleSources.size()), system.idleSources.data());
                }
            }
            al_->alcDestroyContext(system.context);
        }
        if (system.device != nullptr) {
            al_->alcCloseDevice(system.device);
        }
    }
    system.idleSources.clear();
    system.sourceCount = 0;
    system.context = nullptr;
    system.device = nullptr;
    system.output = Output::None;
    system.initialized = false;
}

// Banks are unloaded while the context still exists. Removing the slot comes last, because it
// makes the handle stale and UnloadAll still needs it.
void Kit::Release(AudioKitStudioSystem* handle) {
    System& system = SystemOf(handle, HandleKind::Studio);
    const std::uint32_t index = HandleCode::FromPointer(handle, HandleKind::Studio)->index;
    if (system.initialized) {
        UnloadAll(handle);
    }
    CloseOutput(system);
    systems_.Remove(index);
}

// The device clock follows the audio mixed, so in a loopback system time passes as frames are
// rendered; the fallback is real time. Readings make sense only against others of the same system,
// as when Update subtracts fadeStart.
std::int64_t Kit::ClockNanoseconds(const System& system) const {
    if (system.deviceClock) {
        ALCint64SOFT value = 0;
        al_->alcGetInteger64vSOFT(system.device, ALC_DEVICE_CLOCK_SOFT, 1, &value);
        return value;
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Kit::MixSilently(System& system) {
    const auto now = std::chrono::steady_clock::now();
    // Moving the mark without mixing keeps time spent suspended from being made up later.
    if (system.output != Output::Silent || system.suspended) {
        system.silentMixedUntil = now;
        return;
    }
    const double elapsed = std::min(std::chrono::duration<double>(now - system.silentMixedUntil).count(),
                                    SilentCatchUpSeconds);
    auto frames = static_cast<std::int64_t>(elapsed * system.sampleRate);
    // Less than one frame has passed. The mark stays put, so short spans add up over several
    // updates.
    if (frames <= 0) {
        return;
    }
    system.scratch.resize(static_cast<std::size_t>(SilentChunkFrames) * 2);
    const std::int64_t mixed = frames;
    // At a rate of 48000, 0.05 seconds is 2400 frames, mixed as 1024, 1024 and 352. Each chunk
    // overwrites the last, as nobody hears them.
    while (frames > 0) {
        const auto chunk = static_cast<ALCsizei>(std::min<std::int64_t>(frames, SilentChunkFrames));
        al_->alcRenderSamplesSOFT(system.device, system.scratch.data(), chunk);
        frames -= chunk;
    }
    // After a stall of 3 seconds only 0.25 seconds are mixed, 12000 frames at 48000, and the rest
    // is dropped. Otherwise the mark moves by the frames mixed: 480.48 frames due means 480 mixed,
    // and the 0.48 carries over.
    if (elapsed >= SilentCatchUpSeconds) {
        system.silentMixedUntil = now;
    } else {
        system.silentMixedUntil += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(static_cast<double>(mixed) / system.sampleRate));
    }
}

void Kit::Update(AudioKitStudioSystem* handle) {
    System& system = InitializedSystem(handle);
    const std::uint32_t systemIndex = HandleCode::FromPointer(handle, HandleKind::Studio)->index;
    // Comes before the sources are asked for their state, so that they reflect the time just
    // passed.
    MixSilently(system);
    const KitOpenAl& al = Al();
    ContextScope scope(al, system);
    const std::int64_t now = ClockNanoseconds(system);
    instances_.ForEach([&](std::uint32_t index, EventInstance& instance) {
        if (instance.system != systemIndex) {
            return;
        }
        // An instance without a source counts as stopped, so the branches below treat it as
        // finished.
        ALint state = AL_STOPPED;
        if (instance.source != 0) {
            al.alGetSourcei(instance.source, AL_SOURCE_STATE, &state);
        }
        if (instance.state == State::Playing && !instance.paused && state == AL_STOPPED) {
            Silence(instance);
        } else if (instance.state == State::Stopping) {
            // A quarter of the way through the fade, progress is 0.25 and the fade factor 0.75.
            // Progress below 0 is held at 0, so the factor does not rise above 1. A source that
            // ends early ends the fade too.
            const double progress = static_cast<double>(now - instance.fadeStart) / (AUDIOKIT_FADE_SECONDS * 1e9);
            if (progress >= 1.0 || state == AL_STOPPED) {
                Silence(instance);
            } else {
                instance.fade = static_cast<float>(1.0 - std::max(progress, 0.0));
                ApplyGain(instance);
            }
        }
        // Tested after the branches above, on the state they leave. Until then a released instance
        // keeps its slot. ForEach allows removing the object it is visiting, which must not be
        // touched afterwards.
        if (instance.released && (instance.state == State::Stopped || instance.state == State::Created)) {
            instances_.Remove(index);
        }
    });
}

void Kit::SetMixerSuspended(AudioKitCoreSystem* core, bool suspended) {
    System& system = SystemOf(core, HandleKind::Core);
    if (!system.initialized) {
        throw KitError(AUDIOKIT_ERR_UNINITIALIZED, "the mixer runs only once initialised");
    }
    // Repeating a request must not reach the library or move the silent mark again.
    if (system.suspended == suspended) {
        return;
    }
    if (system.devicePause) {
        if (suspended) {
            al_->alcDevicePauseSOFT(system.device);
        } else {
            al_->alcDeviceResumeSOFT(system.device);
        }
    }
    system.suspended = suspended;
    // Restarts the silent clock, so that a pause of any length is not mixed on resuming.
    system.silentMixedUntil = std::chrono::steady_clock::now();
}

bool Kit::IsMixerSuspended(AudioKitCoreSystem* core) { return SystemOf(core, HandleKind::Core).suspended; }

void Kit::Render(AudioKitStudioSystem* handle, float* frames, int frameCount) {
    System& system = InitializedSystem(handle);
    if (system.output != Output::Loopback) {
        throw KitError(AUDIOKIT_ERR_UNSUPPORTED, "only a loopback system renders on request");
    }
    if (frameCount < 0 || (frames == nullptr && frameCount > 0)) {
        throw KitError(AUDIOKIT_ERR_INVALID_PARAM, "no room for the frames");
    }
    // Hands out silence without asking the library, so sounds do not advance while suspended and
    // go on from the same place afterwards.
    if (system.suspended) {
        std::fill(frames, frames + static_cast<std::ptrdiff_t>(frameCount) * 2, 0.0f);
        return;
    }
    if (frameCount > 0) {
        al_->alcRenderSamplesSOFT(system.device, frames, frameCount);
    }
}

// Counts instances of this system in the shared table, including released ones that Update has not
// removed yet. The system need not be initialised.
int Kit::InstanceCount(AudioKitStudioSystem* handle) {
    SystemOf(handle, HandleKind::Studio);
    const std::uint32_t systemIndex = HandleCode::FromPointer(handle, HandleKind::Studio)->index;
    int count = 0;
    instances_.ForEach([&](std::uint32_t, const EventInstance& instance) { count += instance.system == systemIndex; });
    return count;
}

}  // namespace platform::audiokit
