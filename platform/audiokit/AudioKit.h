#ifndef STONEWAKE_AUDIOKIT_H
#define STONEWAKE_AUDIOKIT_H

/* The C interface of the audio-kit stand-in (libstonewake-audiokit.so), which callers open by path
   and bind by name. Events come from banks: a bank is a UTF-8 manifest with 16-bit PCM WAV files
   beside it (BankManifest.h describes it). Each playing instance is an OpenAL Soft source; a bus
   scales the volume of the events routed to it; the mixer suspends and resumes the whole device.

   What it does not do: streaming, 3D positioning, DSP effects, snapshots, nested buses, VCAs,
   asynchronous loading (a bank is fully loaded when LoadBankFile returns, with either load flag 0
   or none), encrypted banks (an encryption key is kept and otherwise ignored), parameters that
   change the sound (they are stored per instance and read back, nothing more), and more playing
   instances than the channel count given to Initialize: a start beyond it takes the voice of the
   oldest playing one-shot, or, when every voice loops, the new instance is not heard and counts as
   stopped.

   Time passes with the device: fades and the ends of sounds are noticed by Update. One lock guards
   the whole kit, so any thread may call any function; Update is meant for the game's thread.

   Handles are opaque numbers, never addresses: a handle of a released object stays harmless, its
   validity function answers false and every other function AUDIOKIT_ERR_INVALID_HANDLE. */

#include <stdint.h>

#include "platform/audiokit/AudioKitResult.h"

#ifdef __cplusplus
extern "C" {
#endif

#define AUDIOKIT_HEADER_VERSION 0x00020015u
#define AUDIOKIT_SPEAKERMODE_DEFAULT 0
#define AUDIOKIT_SPEAKERMODE_STEREO 3
#define AUDIOKIT_STOP_ALLOWFADEOUT 0
#define AUDIOKIT_STOP_IMMEDIATE 1
/* Seconds a stop with fade-out takes from full volume to silence. */
#define AUDIOKIT_FADE_SECONDS 0.2

/* Loading states of banks and of their sample data. */
#define AUDIOKIT_LOADING_STATE_UNLOADING 0
#define AUDIOKIT_LOADING_STATE_UNLOADED 1
#define AUDIOKIT_LOADING_STATE_LOADING 2
#define AUDIOKIT_LOADING_STATE_LOADED 3
#define AUDIOKIT_LOADING_STATE_ERROR 4

typedef int AudioKitBool;
typedef struct AudioKitCoreSystem AudioKitCoreSystem;
typedef struct AudioKitStudioSystem AudioKitStudioSystem;
typedef struct AudioKitEventDescription AudioKitEventDescription;
typedef struct AudioKitEventInstance AudioKitEventInstance;
typedef struct AudioKitBus AudioKitBus;
typedef struct AudioKitBank AudioKitBank;

/* 32 bytes: the size first (callers set it to sizeof), the encryption key last. The five values
   between are tuning the stand-in keeps and reports back without using. */
typedef struct AudioKitStudioAdvancedSettings {
    int32_t size;
    uint32_t values[5];
    const char* encryptionKey;
} AudioKitStudioAdvancedSettings;

#if defined(__GNUC__)
#define AUDIOKIT_EXPORT __attribute__((visibility("default")))
#else
#define AUDIOKIT_EXPORT
#endif

/* Core system: the output format before Initialize (rate 0 keeps 48000 Hz; stereo only, no raw
   speakers), and the mixer. A suspended mixer is silent and time stands still for it. */
AUDIOKIT_EXPORT AudioKitResult FMOD5_System_SetSoftwareFormat(AudioKitCoreSystem* core, int sampleRate,
                                                              int speakerMode, int rawSpeakerCount);
AUDIOKIT_EXPORT AudioKitResult FMOD5_System_MixerSuspend(AudioKitCoreSystem* core);
AUDIOKIT_EXPORT AudioKitResult FMOD5_System_MixerResume(AudioKitCoreSystem* core);

/* Studio system. */
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_System_Create(AudioKitStudioSystem** system, unsigned int headerVersion);
AUDIOKIT_EXPORT AudioKitBool FMOD_Studio_System_IsValid(AudioKitStudioSystem* system);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_System_SetAdvancedSettings(AudioKitStudioSystem* system,
                                                                      AudioKitStudioAdvancedSettings* settings);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_System_GetAdvancedSettings(AudioKitStudioSystem* system,
                                                                      AudioKitStudioAdvancedSettings* settings);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_System_Initialize(AudioKitStudioSystem* system, int maxChannels,
                                                             unsigned int studioFlags, unsigned int flags,
                                                             void* extraDriverData);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_System_Release(AudioKitStudioSystem* system);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_System_Update(AudioKitStudioSystem* system);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_System_GetCoreSystem(AudioKitStudioSystem* system, AudioKitCoreSystem** core);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_System_GetEvent(AudioKitStudioSystem* system, const char* path,
                                                           AudioKitEventDescription** description);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_System_GetBus(AudioKitStudioSystem* system, const char* path,
                                                         AudioKitBus** bus);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_System_LoadBankFile(AudioKitStudioSystem* system, const char* fileName,
                                                               unsigned int flags, AudioKitBank** bank);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_System_UnloadAll(AudioKitStudioSystem* system);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_System_FlushCommands(AudioKitStudioSystem* system);

/* Event descriptions. GetPath writes at most size bytes with the terminating 0; retrieved receives
   the size the whole path needs, and a short buffer answers AUDIOKIT_ERR_TRUNCATED. */
AUDIOKIT_EXPORT AudioKitBool FMOD_Studio_EventDescription_IsValid(AudioKitEventDescription* description);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_EventDescription_GetPath(AudioKitEventDescription* description, char* path,
                                                                    int size, int* retrieved);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_EventDescription_CreateInstance(AudioKitEventDescription* description,
                                                                           AudioKitEventInstance** instance);

/* Event instances. A released instance lives on until it has stopped (its end, or Stop), and
   Update frees it then. */
AUDIOKIT_EXPORT AudioKitBool FMOD_Studio_EventInstance_IsValid(AudioKitEventInstance* instance);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_EventInstance_SetPitch(AudioKitEventInstance* instance, float pitch);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_EventInstance_SetPaused(AudioKitEventInstance* instance,
                                                                   AudioKitBool paused);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_EventInstance_Start(AudioKitEventInstance* instance);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_EventInstance_Stop(AudioKitEventInstance* instance, int mode);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_EventInstance_Release(AudioKitEventInstance* instance);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_EventInstance_SetParameterByName(AudioKitEventInstance* instance,
                                                                            const char* name, float value,
                                                                            AudioKitBool ignoreSeekSpeed);

/* Buses: volume 0 or more (1 leaves the events as they are). */
AUDIOKIT_EXPORT AudioKitBool FMOD_Studio_Bus_IsValid(AudioKitBus* bus);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_Bus_SetVolume(AudioKitBus* bus, float volume);

/* Banks. GetEventList writes at most capacity handles, in manifest order. */
AUDIOKIT_EXPORT AudioKitBool FMOD_Studio_Bank_IsValid(AudioKitBank* bank);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_Bank_Unload(AudioKitBank* bank);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_Bank_LoadSampleData(AudioKitBank* bank);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_Bank_GetLoadingState(AudioKitBank* bank, int* state);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_Bank_GetSampleLoadingState(AudioKitBank* bank, int* state);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_Bank_GetEventCount(AudioKitBank* bank, int* count);
AUDIOKIT_EXPORT AudioKitResult FMOD_Studio_Bank_GetEventList(AudioKitBank* bank, AudioKitEventDescription** array,
                                                             int capacity, int* count);

/* Test exports: not for the game. */

/* Systems initialised while this is set open a loopback device that only AudioKit_Test_Render
   advances, instead of the default output device. */
AUDIOKIT_EXPORT void AudioKit_Test_UseLoopback(AudioKitBool enabled);
/* Mixes frameCount frames of interleaved stereo floats from a loopback system; silence, without
   time passing, while its mixer is suspended. */
AUDIOKIT_EXPORT AudioKitResult AudioKit_Test_Render(AudioKitStudioSystem* system, float* frames, int frameCount);
/* The next call of the named exported function answers result without doing anything. A null name
   forgets every failure still waiting. */
AUDIOKIT_EXPORT void AudioKit_Test_FailNextCall(const char* functionName, AudioKitResult result);

#define AUDIOKIT_TEST_INSTANCE_CREATED 0
#define AUDIOKIT_TEST_INSTANCE_PLAYING 1
#define AUDIOKIT_TEST_INSTANCE_STOPPING 2
#define AUDIOKIT_TEST_INSTANCE_STOPPED 3
typedef struct AudioKitTestInstanceInfo {
    int state;
    AudioKitBool paused;
    AudioKitBool released;
    AudioKitBool audible; /* holds a voice */
    float pitch;
    float gain; /* bus volume times the fade, as the voice has it */
    int parameterSets; /* parameter values set so far */
} AudioKitTestInstanceInfo;
AUDIOKIT_EXPORT AudioKitResult AudioKit_Test_GetInstanceInfo(AudioKitEventInstance* instance,
                                                             AudioKitTestInstanceInfo* info);
AUDIOKIT_EXPORT AudioKitResult AudioKit_Test_GetParameterByName(AudioKitEventInstance* instance, const char* name,
                                                                float* value);
AUDIOKIT_EXPORT AudioKitResult AudioKit_Test_GetBusVolume(AudioKitBus* bus, float* volume);
AUDIOKIT_EXPORT AudioKitResult AudioKit_Test_IsMixerSuspended(AudioKitCoreSystem* core, AudioKitBool* suspended);
/* Instances of the system not freed yet. */
AUDIOKIT_EXPORT AudioKitResult AudioKit_Test_GetInstanceCount(AudioKitStudioSystem* system, int* count);

#ifdef __cplusplus
}
#endif

#endif
