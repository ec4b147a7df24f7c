// The exported C functions: each takes the kit's one lock, answers a failure a test asked for, and
// turns the kit's errors into result codes. Nothing raised crosses the C boundary.

#include <new>

#include "platform/audiokit/AudioKit.h"
#include "platform/audiokit/Kit.h"
#include "platform/audiokit/KitError.h"

using platform::audiokit::Kit;
using platform::audiokit::KitError;

namespace {

// Runs each guarded call as a lambda on the single Kit, with the lock held for the whole body.
// Functions that use RequireOut refuse a null out pointer before the kit does any work, and store
// the answer last, so a failed call leaves it untouched. Validity questions go through Valid
// instead, which answers 1 or 0 and has no result code. The two void test switches take the lock
// themselves and set state that Guard and Kit::Initialize read later.
template <typename Body>
AudioKitResult Guard(const char* function, Body&& body) noexcept {
    Kit& kit = Kit::Instance();
    std::lock_guard lock(kit.Lock());
    // The failure is erased before it is returned, so it hits one call and the next call of that
    // name does its real work. The body is skipped, which leaves the kit's objects and the
    // caller's out pointers as they were.
    if (const auto failure = kit.pendingFailures.find(function); failure != kit.pendingFailures.end()) {
        const AudioKitResult result = failure->second;
        kit.pendingFailures.erase(failure);
        return result;
    }
    // The function is noexcept, so an exception that got past these handlers would end the
    // process. A KitError carries its own code, running out of memory has a separate one, and
    // anything else becomes AUDIOKIT_ERR_INTERNAL.
    try {
        body(kit);
        return AUDIOKIT_OK;
    } catch (const KitError& error) {
        return error.Result();
    } catch (const std::bad_alloc&) {
        return AUDIOKIT_ERR_MEMORY;
    } catch (...) {
        return AUDIOKIT_ERR_INTERNAL;
    }
}

// Answers a yes-or-no question under the same lock as Guard. The check must not throw, because
// noexcept would turn the exception into the end of the process. pendingFailures is not consulted,
// so a failure armed under the name of a validity function stays armed until it is cleared.
template <typename Check>
AudioKitBool Valid(Check&& check) noexcept {
    Kit& kit = Kit::Instance();
    std::lock_guard lock(kit.Lock());
    return check(kit) ? 1 : 0;
}

// Throws instead of returning a code, so it belongs inside a Guard body. It has to come before the
// kit's work: with a null pointer, CreateSystem or CreateInstance would otherwise make an object
// whose handle nobody receives.
template <typename T>
void RequireOut(T* out) {
    if (out == nullptr) {
        throw KitError(AUDIOKIT_ERR_INVALID_PARAM, "no place for the answer");
    }
}

}  // namespace

extern "C" {

// __func__ has to be passed from here, outside the lambda. Inside the lambda it would name the
// call operator, and a failure armed for this function would not be found.
AudioKitResult FMOD5_System_SetSoftwareFormat(AudioKitCoreSystem* core, int sampleRate, int speakerMode,
                                              int rawSpeakerCount) {
    return Guard(__func__, [&](Kit& kit) { kit.SetSoftwareFormat(core, sampleRate, speakerMode, rawSpeakerCount); });
}

// Suspend and resume share one Kit method. On an initialised system, asking for the state the
// mixer is already in succeeds and changes nothing.
AudioKitResult FMOD5_System_MixerSuspend(AudioKitCoreSystem* core) {
    return Guard(__func__, [&](Kit& kit) { kit.SetMixerSuspended(core, true); });
}

AudioKitResult FMOD5_System_MixerResume(AudioKitCoreSystem* core) {
    return Guard(__func__, [&](Kit& kit) { kit.SetMixerSuspended(core, false); });
}

// The version is compared before anything is made, so a caller built with another header gets
// AUDIOKIT_ERR_HEADER_MISMATCH and has no system to release.
AudioKitResult FMOD_Studio_System_Create(AudioKitStudioSystem** system, unsigned int headerVersion) {
    return Guard(__func__, [&](Kit& kit) {
        RequireOut(system);
        if (headerVersion != AUDIOKIT_HEADER_VERSION) {
            throw KitError(AUDIOKIT_ERR_HEADER_MISMATCH, "another interface version");
        }
        *system = kit.CreateSystem();
    });
}

AudioKitBool FMOD_Studio_System_IsValid(AudioKitStudioSystem* system) {
    return Valid([&](Kit& kit) { return kit.IsSystem(system); });
}

// The caller must fill in settings->size first, for reading the settings as well as for setting
// them: the kit compares it with the size of its own structure and refuses a mismatch.
AudioKitResult FMOD_Studio_System_SetAdvancedSettings(AudioKitStudioSystem* system,
                                                      AudioKitStudioAdvancedSettings* settings) {
    return Guard(__func__, [&](Kit& kit) { kit.SetAdvancedSettings(system, settings); });
}

AudioKitResult FMOD_Studio_System_GetAdvancedSettings(AudioKitStudioSystem* system,
                                                      AudioKitStudioAdvancedSettings* settings) {
    return Guard(__func__, [&](Kit& kit) { kit.GetAdvancedSettings(system, settings); });
}

// Only the channel count reaches the kit; the two unnamed numbers and the pointer are accepted and
// have no effect.
AudioKitResult FMOD_Studio_System_Initialize(AudioKitStudioSystem* system, int maxChannels, unsigned int,
                                             unsigned int, void*) {
    return Guard(__func__, [&](Kit& kit) { kit.Initialize(system, maxChannels); });
}

// After a release this handle and the core handle derived from it are both stale, so releasing
// twice answers AUDIOKIT_ERR_INVALID_HANDLE.
AudioKitResult FMOD_Studio_System_Release(AudioKitStudioSystem* system) {
    return Guard(__func__, [&](Kit& kit) { kit.Release(system); });
}

AudioKitResult FMOD_Studio_System_Update(AudioKitStudioSystem* system) {
    return Guard(__func__, [&](Kit& kit) { kit.Update(system); });
}

// The core handle is computed from the studio handle, not created. Asking twice gives the same
// value, and there is nothing separate to release.
AudioKitResult FMOD_Studio_System_GetCoreSystem(AudioKitStudioSystem* system, AudioKitCoreSystem** core) {
    return Guard(__func__, [&](Kit& kit) {
        RequireOut(core);
        *core = kit.CoreOf(system);
    });
}

AudioKitResult FMOD_Studio_System_GetEvent(AudioKitStudioSystem* system, const char* path,
                                           AudioKitEventDescription** description) {
    return Guard(__func__, [&](Kit& kit) {
        RequireOut(description);
        *description = kit.FindEvent(system, path);
    });
}

AudioKitResult FMOD_Studio_System_GetBus(AudioKitStudioSystem* system, const char* path, AudioKitBus** bus) {
    return Guard(__func__, [&](Kit& kit) {
        RequireOut(bus);
        *bus = kit.FindBus(system, path);
    });
}

AudioKitResult FMOD_Studio_System_LoadBankFile(AudioKitStudioSystem* system, const char* fileName, unsigned int flags,
                                               AudioKitBank** bank) {
    return Guard(__func__, [&](Kit& kit) {
        RequireOut(bank);
        *bank = kit.LoadBank(system, fileName, flags);
    });
}

AudioKitResult FMOD_Studio_System_UnloadAll(AudioKitStudioSystem* system) {
    return Guard(__func__, [&](Kit& kit) { kit.UnloadAll(system); });
}

AudioKitResult FMOD_Studio_System_FlushCommands(AudioKitStudioSystem* system) {
    // Every command is carried out when it is made: nothing waits to be flushed.
    return Guard(__func__, [&](Kit& kit) {
        if (!kit.IsSystem(system)) {
            throw KitError(AUDIOKIT_ERR_INVALID_HANDLE, "no such system");
        }
    });
}

AudioKitBool FMOD_Studio_EventDescription_IsValid(AudioKitEventDescription* description) {
    return Valid([&](Kit& kit) { return kit.IsDescription(description); });
}

// Reports the size the kit says the path needs, so a caller can retry with a larger buffer. If
// CopyPath answers 20 for a size of 16, retrieved receives 20 and the result is
// AUDIOKIT_ERR_TRUNCATED. retrieved may be null.
AudioKitResult FMOD_Studio_EventDescription_GetPath(AudioKitEventDescription* description, char* path, int size,
                                                    int* retrieved) {
    bool truncated = false;
    const AudioKitResult result = Guard(__func__, [&](Kit& kit) {
        const int needed = kit.CopyPath(description, path, size);
        if (retrieved != nullptr) {
            *retrieved = needed;
        }
        truncated = needed > size;
    });
    // Truncation is added after Guard because the body has succeeded by then and retrieved is
    // already filled. A failure from Guard is passed on as it is.
    return result == AUDIOKIT_OK && truncated ? AUDIOKIT_ERR_TRUNCATED : result;
}

AudioKitResult FMOD_Studio_EventDescription_CreateInstance(AudioKitEventDescription* description,
                                                           AudioKitEventInstance** instance) {
    return Guard(__func__, [&](Kit& kit) {
        RequireOut(instance);
        *instance = kit.CreateInstance(description);
    });
}

AudioKitBool FMOD_Studio_EventInstance_IsValid(AudioKitEventInstance* instance) {
    return Valid([&](Kit& kit) { return kit.IsInstance(instance); });
}

AudioKitResult FMOD_Studio_EventInstance_SetPitch(AudioKitEventInstance* instance, float pitch) {
    return Guard(__func__, [&](Kit& kit) { kit.SetPitch(instance, pitch); });
}

// Any nonzero value pauses, not just 1.
AudioKitResult FMOD_Studio_EventInstance_SetPaused(AudioKitEventInstance* instance, AudioKitBool paused) {
    return Guard(__func__, [&](Kit& kit) { kit.SetPaused(instance, paused != 0); });
}

AudioKitResult FMOD_Studio_EventInstance_Start(AudioKitEventInstance* instance) {
    return Guard(__func__, [&](Kit& kit) { kit.Start(instance); });
}

AudioKitResult FMOD_Studio_EventInstance_Stop(AudioKitEventInstance* instance, int mode) {
    return Guard(__func__, [&](Kit& kit) { kit.Stop(instance, mode); });
}

AudioKitResult FMOD_Studio_EventInstance_Release(AudioKitEventInstance* instance) {
    return Guard(__func__, [&](Kit& kit) { kit.ReleaseInstance(instance); });
}

// The unnamed last argument has no effect on how the value is applied.
AudioKitResult FMOD_Studio_EventInstance_SetParameterByName(AudioKitEventInstance* instance, const char* name,
                                                            float value, AudioKitBool) {
    return Guard(__func__, [&](Kit& kit) { kit.SetParameter(instance, name, value); });
}

AudioKitBool FMOD_Studio_Bus_IsValid(AudioKitBus* bus) {
    return Valid([&](Kit& kit) { return kit.IsBus(bus); });
}

AudioKitResult FMOD_Studio_Bus_SetVolume(AudioKitBus* bus, float volume) {
    return Guard(__func__, [&](Kit& kit) { kit.SetBusVolume(bus, volume); });
}

AudioKitBool FMOD_Studio_Bank_IsValid(AudioKitBank* bank) {
    return Valid([&](Kit& kit) { return kit.IsBank(bank); });
}

AudioKitResult FMOD_Studio_Bank_Unload(AudioKitBank* bank) {
    return Guard(__func__, [&](Kit& kit) { kit.UnloadBank(bank); });
}

AudioKitResult FMOD_Studio_Bank_LoadSampleData(AudioKitBank* bank) {
    return Guard(__func__, [&](Kit& kit) { kit.LoadSampleData(bank); });
}

AudioKitResult FMOD_Studio_Bank_GetLoadingState(AudioKitBank* bank, int* state) {
    return Guard(__func__, [&](Kit& kit) {
        RequireOut(state);
        *state = kit.LoadingState(bank);
    });
}

AudioKitResult FMOD_Studio_Bank_GetSampleLoadingState(AudioKitBank* bank, int* state) {
    return Guard(__func__, [&](Kit& kit) {
        RequireOut(state);
        *state = kit.SampleLoadingState(bank);
    });
}

AudioKitResult FMOD_Studio_Bank_GetEventCount(AudioKitBank* bank, int* count) {
    return Guard(__func__, [&](Kit& kit) {
        RequireOut(count);
        *count = kit.EventCount(bank);
    });
}

// count is optional here, unlike the pointers that RequireOut checks. It is left alone when
// EventList throws.
AudioKitResult FMOD_Studio_Bank_GetEventList(AudioKitBank* bank, AudioKitEventDescription** array, int capacity,
                                             int* count) {
    return Guard(__func__, [&](Kit& kit) {
        const int written = kit.EventList(bank, array, capacity);
        if (count != nullptr) {
            *count = written;
        }
    });
}

// The switch belongs to the kit, not to one system. Kit::Initialize reads it, so it affects
// systems initialised afterwards, while those already initialised keep their output.
void AudioKit_Test_UseLoopback(AudioKitBool enabled) {
    Kit& kit = Kit::Instance();
    std::lock_guard lock(kit.Lock());
    kit.useLoopback = enabled != 0;
}

// Works for a system that was initialised with the loopback switch on. frames needs room for two
// floats a frame: 480 frames fill 960 floats.
AudioKitResult AudioKit_Test_Render(AudioKitStudioSystem* system, float* frames, int frameCount) {
    return Guard(__func__, [&](Kit& kit) { kit.Render(system, frames, frameCount); });
}

// Holds one failure per function name; arming a name again replaces its result, and a null name
// drops them all. The name must match the exported function's exactly, since Guard looks it up by
// __func__. The result is not checked: arming AUDIOKIT_OK makes the next call report success
// without doing its work.
void AudioKit_Test_FailNextCall(const char* functionName, AudioKitResult result) {
    Kit& kit = Kit::Instance();
    std::lock_guard lock(kit.Lock());
    if (functionName == nullptr) {
        kit.pendingFailures.clear();
    } else {
        kit.pendingFailures[functionName] = result;
    }
}

AudioKitResult AudioKit_Test_GetInstanceInfo(AudioKitEventInstance* instance, AudioKitTestInstanceInfo* info) {
    return Guard(__func__, [&](Kit& kit) {
        RequireOut(info);
        *info = kit.Info(instance);
    });
}

AudioKitResult AudioKit_Test_GetParameterByName(AudioKitEventInstance* instance, const char* name, float* value) {
    return Guard(__func__, [&](Kit& kit) {
        RequireOut(value);
        *value = kit.Parameter(instance, name);
    });
}

AudioKitResult AudioKit_Test_GetBusVolume(AudioKitBus* bus, float* volume) {
    return Guard(__func__, [&](Kit& kit) {
        RequireOut(volume);
        *volume = kit.BusVolume(bus);
    });
}

AudioKitResult AudioKit_Test_IsMixerSuspended(AudioKitCoreSystem* core, AudioKitBool* suspended) {
    return Guard(__func__, [&](Kit& kit) {
        RequireOut(suspended);
        *suspended = kit.IsMixerSuspended(core) ? 1 : 0;
    });
}

AudioKitResult AudioKit_Test_GetInstanceCount(AudioKitStudioSystem* system, int* count) {
    return Guard(__func__, [&](Kit& kit) {
        RequireOut(count);
        *count = kit.InstanceCount(system);
    });
}

}  // extern "C"
