#pragma once

// Types and constants only: the sound library is opened by path at run time.
#ifndef AL_NO_PROTOTYPES
#define AL_NO_PROTOTYPES
#endif
#ifndef ALC_NO_PROTOTYPES
#define ALC_NO_PROTOTYPES
#endif
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace platform::audiokit {

// The OpenAL Soft entry points the kit uses, one line each: slot, published name, signature. Core
// names come from the library's exports, extension names (with the extension that brings them)
// from alcGetProcAddress.
#define AUDIOKIT_AL_CORE(X)                                               \
    X(alGenBuffers, "alGenBuffers", LPALGENBUFFERS)                         \
    X(alDeleteBuffers, "alDeleteBuffers", LPALDELETEBUFFERS)                \
    X(alBufferData, "alBufferData", LPALBUFFERDATA)                         \
    X(alGenSources, "alGenSources", LPALGENSOURCES)                         \
    X(alDeleteSources, "alDeleteSources", LPALDELETESOURCES)                \
    X(alSourcePlay, "alSourcePlay", LPALSOURCEPLAY)                         \
    X(alSourcePause, "alSourcePause", LPALSOURCEPAUSE)                      \
    X(alSourceStop, "alSourceStop", LPALSOURCESTOP)                         \
    X(alSourceRewind, "alSourceRewind", LPALSOURCEREWIND)                   \
    X(alSourcei, "alSourcei", LPALSOURCEI)                                  \
    X(alSourcef, "alSourcef", LPALSOURCEF)                                  \
    X(alSource3f, "alSource3f", LPALSOURCE3F)                               \
    X(alGetSourcei, "alGetSourcei", LPALGETSOURCEI)                         \
    X(alGetError, "alGetError", LPALGETERROR)                               \
    X(alcOpenDevice, "alcOpenDevice", LPALCOPENDEVICE)                      \
    X(alcCloseDevice, "alcCloseDevice", LPALCCLOSEDEVICE)                   \
    X(alcCreateContext, "alcCreateContext", LPALCCREATECONTEXT)             \
    X(alcDestroyContext, "alcDestroyContext", LPALCDESTROYCONTEXT)          \
    X(alcIsExtensionPresent, "alcIsExtensionPresent", LPALCISEXTENSIONPRESENT) \
    X(alcGetProcAddress, "alcGetProcAddress", LPALCGETPROCADDRESS)

#define AUDIOKIT_ALC_EXTENSIONS(X)                                                                        \
    X(alcSetThreadContext, "alcSetThreadContext", PFNALCSETTHREADCONTEXTPROC, "ALC_EXT_thread_local_context") \
    X(alcGetThreadContext, "alcGetThreadContext", PFNALCGETTHREADCONTEXTPROC, "ALC_EXT_thread_local_context") \
    X(alcLoopbackOpenDeviceSOFT, "alcLoopbackOpenDeviceSOFT", LPALCLOOPBACKOPENDEVICESOFT, "ALC_SOFT_loopback") \
    X(alcRenderSamplesSOFT, "alcRenderSamplesSOFT", LPALCRENDERSAMPLESSOFT, "ALC_SOFT_loopback")             \
    X(alcDevicePauseSOFT, "alcDevicePauseSOFT", LPALCDEVICEPAUSESOFT, "ALC_SOFT_pause_device")               \
    X(alcDeviceResumeSOFT, "alcDeviceResumeSOFT", LPALCDEVICERESUMESOFT, "ALC_SOFT_pause_device")            \
    X(alcGetInteger64vSOFT, "alcGetInteger64vSOFT", LPALCGETINTEGER64VSOFT, "ALC_SOFT_device_clock")

struct KitOpenAl {
#define AUDIOKIT_AL_SLOT(slot, name, type) type slot = nullptr;
#define AUDIOKIT_ALC_SLOT(slot, name, type, extension) type slot = nullptr;
    AUDIOKIT_AL_CORE(AUDIOKIT_AL_SLOT)
    AUDIOKIT_ALC_EXTENSIONS(AUDIOKIT_ALC_SLOT)
#undef AUDIOKIT_AL_SLOT
#undef AUDIOKIT_ALC_SLOT

    // The library opened once for the process (never closed: its threads may outlive any owner),
    // or null when it cannot be opened or lacks a core entry or the thread-local context.
    static const KitOpenAl* Load();
};

}  // namespace platform::audiokit
