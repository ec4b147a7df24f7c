/*
 * Declares the one object that keeps the audio state: tables of systems, banks, event
 * descriptions, buses and event instances. The records point at each other by slot index, while
 * callers hold opaque handles that are resolved to records at the start of an operation. Loading a
 * bank creates descriptions and buses, an instance is made from a description, and starting it
 * borrows an OpenAL source from the pool of its system. The bank and instance operations take no
 * lock themselves, so a caller must hold the mutex for the whole call and for as long as it uses
 * anything they refer to.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audiokit/AudioKit.h"
#include "platform/audiokit/HandleSlots.h"
#include "platform/audiokit/KitOpenAl.h"

namespace platform::audiokit {

// Everything the kit holds, for every system. The exported functions take Lock() and call in here;
// the operations raise KitError, which the exports turn into result codes.
class Kit {
public:
    static Kit& Instance();
    std::mutex& Lock() noexcept { return lock_; }

    // Test exports.
    bool useLoopback = false;
    // The transparent comparator lets a name be looked up from a char pointer or a string view
    // without building a std::string.
    std::map<std::string, AudioKitResult, std::less<>> pendingFailures;

    // Systems.
    AudioKitStudioSystem* CreateSystem();
    // The Is... checks answer false for an unknown handle, where the operations on banks, events,
    // buses and instances throw AUDIOKIT_ERR_INVALID_HANDLE.
    bool IsSystem(AudioKitStudioSystem* system) noexcept { return systems_.Find(system) != nullptr; }
    void SetAdvancedSettings(AudioKitStudioSystem* system, const AudioKitStudioAdvancedSettings* settings);
    void GetAdvancedSettings(AudioKitStudioSystem* system, AudioKitStudioAdvancedSettings* settings);
    void SetSoftwareFormat(AudioKitCoreSystem* core, int sampleRate, int speakerMode, int rawSpeakerCount);
    void Initialize(AudioKitStudioSystem* system, int maxChannels);
    void Release(AudioKitStudioSystem* system);
    void Update(AudioKitStudioSystem* system);
    AudioKitCoreSystem* CoreOf(AudioKitStudioSystem* system);
    void SetMixerSuspended(AudioKitCoreSystem* core, bool suspended);
    bool IsMixerSuspended(AudioKitCoreSystem* core);
    void Render(AudioKitStudioSystem* system, float* frames, int frameCount);
    int InstanceCount(AudioKitStudioSystem* system);

    // Banks, events and buses.
    AudioKitBank* LoadBank(AudioKitStudioSystem* system, const char* fileName, unsigned int flags);
    void UnloadBank(AudioKitBank* bank);
    void UnloadAll(AudioKitStudioSystem* system);
    bool IsBank(AudioKitBank* bank) noexcept { return banks_.Find(bank) != nullptr; }
    void LoadSampleData(AudioKitBank* bank);
    int LoadingState(AudioKitBank* bank);
    int SampleLoadingState(AudioKitBank* bank);
    int EventCount(AudioKitBank* bank);
    int EventList(AudioKitBank* bank, AudioKitEventDescription** array, int capacity);
    AudioKitEventDescription* FindEvent(AudioKitStudioSystem* system, const char* path);
    bool IsDescription(AudioKitEventDescription* description) noexcept { return descriptions_.Find(description) != nullptr; }
    // The path's byte count with its terminating 0; copies what fits (always 0-terminated).
    int CopyPath(AudioKitEventDescription* description, char* path, int size);
    AudioKitBus* FindBus(AudioKitStudioSystem* system, const char* path);
    bool IsBus(AudioKitBus* bus) noexcept { return buses_.Find(bus) != nullptr; }
    void SetBusVolume(AudioKitBus* bus, float volume);
    float BusVolume(AudioKitBus* bus);

    // Instances.
    AudioKitEventInstance* CreateInstance(AudioKitEventDescription* description);
    bool IsInstance(AudioKitEventInstance* instance) noexcept { return instances_.Find(instance) != nullptr; }
    void Start(AudioKitEventInstance* instance);
    void Stop(AudioKitEventInstance* instance, int mode);
    void SetPaused(AudioKitEventInstance* instance, bool paused);
    void SetPitch(AudioKitEventInstance* instance, float pitch);
    void ReleaseInstance(AudioKitEventInstance* instance);
    void SetParameter(AudioKitEventInstance* instance, const char* name, float value);
    float Parameter(AudioKitEventInstance* instance, const char* name);
    AudioKitTestInstanceInfo Info(AudioKitEventInstance* instance);

private:
    enum class Output { None, Device, Loopback, Silent };

    struct System {
        bool initialized = false;
        std::int32_t sampleRate = 0;
        AudioKitStudioAdvancedSettings advanced{};
        std::string encryptionKey;
        Output output = Output::None;
        ALCdevice* device = nullptr;
        ALCcontext* context = nullptr;
        bool devicePause = false;
        bool deviceClock = false;
        bool suspended = false;
        std::int32_t maxChannels = 0;
        // Sources already generated that no instance holds. TakeVoice takes from the back and
        // Silence puts them back, so a source is either in here or in one EventInstance::source.
        std::vector<ALuint> idleSources;
        // Sources generated so far, idle and busy together. It does not fall when a voice comes
        // back, which is how TakeVoice keeps the total within maxChannels.
        std::int32_t sourceCount = 0;
        // Raised by each Start and copied into startOrder, so a smaller startOrder means an older
        // start within the same system.
        std::uint64_t starts = 0;
        // Where a silent system's mixing stood (it mixes into nothing as time passes).
        std::chrono::steady_clock::time_point silentMixedUntil{};
        std::vector<float> scratch;
        // The loaded events by path.
        std::unordered_map<std::string, std::uint32_t> events;
    };
    // The events and buses are slot indices recorded while loading; UnloadBankAt walks them to
    // take down what this bank brought in.
    struct Bank {
        std::uint32_t system = 0;
        std::string fileName;
        std::vector<std::uint32_t> events;
        std::vector<std::uint32_t> buses;
        // One buffer for each distinct sound file, not for each event. The bank owns them and
        // descriptions only borrow the names.
        std::vector<ALuint> buffers;
        // Only what SampleLoadingState reports. The buffers are filled by LoadBank whatever this
        // says.
        bool samplesLoaded = false;
    };
    struct Description {
        std::uint32_t system = 0;
        std::uint32_t bank = 0;
        std::string path;
        ALuint buffer = 0;
        bool loop = false;
        std::uint32_t bus = 0;
        // Names only. The value for the name at position i is at position i of
        // EventInstance::parameters.
        std::vector<std::string> parameters;
    };
    // One record per path and system, shared by the banks that name it, so a volume set on it
    // reaches the events of all of them.
    struct Bus {
        std::uint32_t system = 0;
        std::string path;
        float volume = 1.0f;
        // How many references from loaded banks keep the bus alive; DropBusReference removes it
        // when this reaches zero.
        std::int32_t banks = 0;
    };
    enum class State { Created, Playing, Stopping, Stopped };
    struct EventInstance {
        std::uint32_t system = 0;
        std::uint32_t description = 0;
        State state = State::Created;
        bool paused = false;
        // Set by ReleaseInstance. Setting it neither stops the voice nor frees the slot at that
        // moment.
        bool released = false;
        float pitch = 1.0f;
        // A factor on top of the bus volume: 1.0 leaves the volume as it is.
        float fade = 1.0f;
        // The ClockNanoseconds reading taken when a fading stop began; it has a meaning only in
        // the Stopping state.
        std::int64_t fadeStart = 0;
        std::vector<float> parameters;
        std::int32_t parameterSets = 0;
        // The borrowed source, or 0 while the instance has no voice.
        ALuint source = 0;
        std::uint64_t startOrder = 0;
    };

    // Makes the system's context current on this thread for AL calls, and puts back what was.
    class ContextScope {
    public:
        ContextScope(const KitOpenAl& al, const System& system);
        ~ContextScope();
        // Not copyable, because a second copy would put the previous context back a second time,
        // possibly after another one was made current.
        ContextScope(const ContextScope&) = delete;
        ContextScope& operator=(const ContextScope&) = delete;

    private:
        const KitOpenAl& al_;
        ALCcontext* previous_;
    };

    Kit();
    System& SystemOf(const void* handle, HandleKind kind);
    static std::uint32_t IndexOf(const void* handle, HandleKind kind);
    System& InitializedSystem(AudioKitStudioSystem* system);
    Bank& BankOf(AudioKitBank* bank);
    Description& DescriptionOf(AudioKitEventDescription* description);
    Bus& BusOf(AudioKitBus* bus);
    EventInstance& InstanceOf(AudioKitEventInstance* instance);
    const KitOpenAl& Al() const;
    void OpenOutput(System& system);
    void CloseOutput(System& system) noexcept;
    std::int64_t ClockNanoseconds(const System& system) const;
    void MixSilently(System& system);

    std::uint32_t FindOrAddBus(std::uint32_t system, const std::string& path);
    void DropBusReference(std::uint32_t bus);
    void UnloadBankAt(std::uint32_t bank);
    ALuint TakeVoice(System& system, std::uint32_t systemIndex);
    void Silence(EventInstance& instance);
    void ApplyGain(const EventInstance& instance);
    void FreeInstancesOf(std::uint32_t description);
    float& ParameterSlot(AudioKitEventInstance* instance, const char* name);

    std::mutex lock_;
    // Silence, TakeVoice and ApplyGain use this pointer directly, so it must be set, and the right
    // context current, before they touch a source.
    const KitOpenAl* al_ = nullptr;
    HandleSlots<System> systems_{HandleKind::Studio};
    HandleSlots<Bank> banks_{HandleKind::Bank};
    HandleSlots<Description> descriptions_{HandleKind::Description};
    HandleSlots<Bus> buses_{HandleKind::Bus};
    HandleSlots<EventInstance> instances_{HandleKind::Instance};
};

}  // namespace platform::audiokit
