#pragma once

#include "framework/audio/OpenAlHeaders.h"

namespace fw::openal_detail {

// One line per native function: the slot, its published name and its signature. Several operations
// share a slot (alSourcei serves the int and boolean forms, alSourceQueueBuffers both queue forms).
#define FW_AL_ENTRY_POINTS(X)                                                      \
    X(bufferData, "alBufferData", LPALBUFFERDATA)                                  \
    X(bufferi, "alBufferi", LPALBUFFERI)                                           \
    X(getBufferi, "alGetBufferi", LPALGETBUFFERI)                                  \
    X(genBuffers, "alGenBuffers", LPALGENBUFFERS)                                  \
    X(deleteBuffers, "alDeleteBuffers", LPALDELETEBUFFERS)                         \
    X(isBuffer, "alIsBuffer", LPALISBUFFER)                                        \
    X(genSources, "alGenSources", LPALGENSOURCES)                                  \
    X(deleteSources, "alDeleteSources", LPALDELETESOURCES)                         \
    X(isSource, "alIsSource", LPALISSOURCE)                                        \
    X(sourcePlay, "alSourcePlay", LPALSOURCEPLAY)                                  \
    X(sourcePause, "alSourcePause", LPALSOURCEPAUSE)                               \
    X(sourceStop, "alSourceStop", LPALSOURCESTOP)                                  \
    X(sourcei, "alSourcei", LPALSOURCEI)                                           \
    X(source3i, "alSource3i", LPALSOURCE3I)                                        \
    X(sourcef, "alSourcef", LPALSOURCEF)                                           \
    X(source3f, "alSource3f", LPALSOURCE3F)                                        \
    X(getSourcei, "alGetSourcei", LPALGETSOURCEI)                                  \
    X(getSourcef, "alGetSourcef", LPALGETSOURCEF)                                  \
    X(getSource3f, "alGetSource3f", LPALGETSOURCE3F)                               \
    X(sourceQueueBuffers, "alSourceQueueBuffers", LPALSOURCEQUEUEBUFFERS)          \
    X(sourceUnqueueBuffers, "alSourceUnqueueBuffers", LPALSOURCEUNQUEUEBUFFERS)    \
    X(getListener3f, "alGetListener3f", LPALGETLISTENER3F)                         \
    X(distanceModel, "alDistanceModel", LPALDISTANCEMODEL)                         \
    X(dopplerFactor, "alDopplerFactor", LPALDOPPLERFACTOR)                         \
    X(getFloat, "alGetFloat", LPALGETFLOAT)                                        \
    X(getInteger, "alGetInteger", LPALGETINTEGER)                                  \
    X(getError, "alGetError", LPALGETERROR)                                        \
    X(getEnumValue, "alGetEnumValue", LPALGETENUMVALUE)                            \
    X(isExtensionPresent, "alIsExtensionPresent", LPALISEXTENSIONPRESENT)          \
    X(getProcAddress, "alGetProcAddress", LPALGETPROCADDRESS)                      \
    X(getString, "alGetString", LPALGETSTRING)

#define FW_ALC_ENTRY_POINTS(X)                                                     \
    X(createContext, "alcCreateContext", LPALCCREATECONTEXT)                       \
    X(getError, "alcGetError", LPALCGETERROR)                                      \
    X(getIntegerv, "alcGetIntegerv", LPALCGETINTEGERV)                             \
    X(makeContextCurrent, "alcMakeContextCurrent", LPALCMAKECONTEXTCURRENT)        \
    X(destroyContext, "alcDestroyContext", LPALCDESTROYCONTEXT)                    \
    X(closeDevice, "alcCloseDevice", LPALCCLOSEDEVICE)                             \
    X(openDevice, "alcOpenDevice", LPALCOPENDEVICE)                                \
    X(captureOpenDevice, "alcCaptureOpenDevice", LPALCCAPTUREOPENDEVICE)           \
    X(captureStart, "alcCaptureStart", LPALCCAPTURESTART)                          \
    X(captureSamples, "alcCaptureSamples", LPALCCAPTURESAMPLES)                    \
    X(captureStop, "alcCaptureStop", LPALCCAPTURESTOP)                             \
    X(captureCloseDevice, "alcCaptureCloseDevice", LPALCCAPTURECLOSEDEVICE)        \
    X(isExtensionPresent, "alcIsExtensionPresent", LPALCISEXTENSIONPRESENT)        \
    X(getString, "alcGetString", LPALCGETSTRING)                                   \
    X(suspendContext, "alcSuspendContext", LPALCSUSPENDCONTEXT)                    \
    X(processContext, "alcProcessContext", LPALCPROCESSCONTEXT)                    \
    X(getProcAddress, "alcGetProcAddress", LPALCGETPROCADDRESS)

#define FW_DECLARE_SLOT(slot, name, type) type slot = nullptr;

struct AlEntries {
    FW_AL_ENTRY_POINTS(FW_DECLARE_SLOT)
};

struct AlcEntries {
    FW_ALC_ENTRY_POINTS(FW_DECLARE_SLOT)
};

#undef FW_DECLARE_SLOT

// The entries as loaded; written at first use (or by a reload) and read afterwards.
AlEntries& Al();
AlcEntries& Alc();

[[noreturn]] void ThrowMissing(const char* name);

// The entry itself, or NotSupportedError naming the function when its slot stayed empty.
template <typename Fn>
Fn Require(Fn fn, const char* name) {
    if (fn == nullptr) {
        ThrowMissing(name);
    }
    return fn;
}

}  // namespace fw::openal_detail
