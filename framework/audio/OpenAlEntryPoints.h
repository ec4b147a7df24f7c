/*
 * Declares the tables of OpenAL function pointers that the audio wrappers call through, since
 * nothing is linked at build time. Two macro lists name the functions, and expanding them with
 * FW_DECLARE_SLOT turns each entry into a struct member that starts as null. Al() and Alc() give
 * access to the filled tables. A caller takes a slot from one of them, passes it through Require
 * and calls the result, so a function absent from the library causes an error only when it is
 * used.
 */
#pragma once

#include "framework/audio/OpenAlHeaders.h"

namespace fw::openal_detail {

// One line per native function: the slot, its published name and its signature. Several operations
// share a slot (alSourcei serves the int and boolean forms, alSourceQueueBuffers both queue forms).
#define FW_AL_ENTRY_POINTS(X)                                                      \
    X(alBufferData, "alBufferData", LPALBUFFERDATA)                                  \
    X(alBufferi, "alBufferi", LPALBUFFERI)                                           \
    X(alGetBufferi, "alGetBufferi", LPALGETBUFFERI)                                  \
    X(alGenBuffers, "alGenBuffers", LPALGENBUFFERS)                                  \
    X(alDeleteBuffers, "alDeleteBuffers", LPALDELETEBUFFERS)                         \
    X(alIsBuffer, "alIsBuffer", LPALISBUFFER)                                        \
    X(alGenSources, "alGenSources", LPALGENSOURCES)                                  \
    X(alDeleteSources, "alDeleteSources", LPALDELETESOURCES)                         \
    X(alIsSource, "alIsSource", LPALISSOURCE)                                        \
    X(alSourcePlay, "alSourcePlay", LPALSOURCEPLAY)                                  \
    X(alSourcePause, "alSourcePause", LPALSOURCEPAUSE)                               \
    X(alSourceStop, "alSourceStop", LPALSOURCESTOP)                                  \
    X(alSourcei, "alSourcei", LPALSOURCEI)                                           \
    X(alSource3i, "alSource3i", LPALSOURCE3I)                                        \
    X(alSourcef, "alSourcef", LPALSOURCEF)                                           \
    X(alSource3f, "alSource3f", LPALSOURCE3F)                                        \
    X(alGetSourcei, "alGetSourcei", LPALGETSOURCEI)                                  \
    X(alGetSourcef, "alGetSourcef", LPALGETSOURCEF)                                  \
    X(alGetSource3f, "alGetSource3f", LPALGETSOURCE3F)                               \
    X(alSourceQueueBuffers, "alSourceQueueBuffers", LPALSOURCEQUEUEBUFFERS)          \
    X(alSourceUnqueueBuffers, "alSourceUnqueueBuffers", LPALSOURCEUNQUEUEBUFFERS)    \
    X(alGetListener3f, "alGetListener3f", LPALGETLISTENER3F)                         \
    X(alDistanceModel, "alDistanceModel", LPALDISTANCEMODEL)                         \
    X(alDopplerFactor, "alDopplerFactor", LPALDOPPLERFACTOR)                         \
    X(alGetFloat, "alGetFloat", LPALGETFLOAT)                                        \
    X(alGetInteger, "alGetInteger", LPALGETINTEGER)                                  \
    X(alGetError, "alGetError", LPALGETERROR)                                        \
    X(alGetEnumValue, "alGetEnumValue", LPALGETENUMVALUE)                            \
    X(alIsExtensionPresent, "alIsExtensionPresent", LPALISEXTENSIONPRESENT)          \
    X(alGetProcAddress, "alGetProcAddress", LPALGETPROCADDRESS)                      \
    X(alGetString, "alGetString", LPALGETSTRING)

// The device and context functions, in the same three columns. To add one, add a line here and the
// struct gains its slot. Each line but the last must end in a backslash, and a // comment inside
// the list would swallow the lines after it, because lines are joined before comments are removed.
#define FW_ALC_ENTRY_POINTS(X)                                                     \
    X(alcCreateContext, "alcCreateContext", LPALCCREATECONTEXT)                       \
    X(alcGetError, "alcGetError", LPALCGETERROR)                                      \
    X(alcGetIntegerv, "alcGetIntegerv", LPALCGETINTEGERV)                             \
    X(alcMakeContextCurrent, "alcMakeContextCurrent", LPALCMAKECONTEXTCURRENT)        \
    X(alcDestroyContext, "alcDestroyContext", LPALCDESTROYCONTEXT)                    \
    X(alcCloseDevice, "alcCloseDevice", LPALCCLOSEDEVICE)                             \
    X(alcOpenDevice, "alcOpenDevice", LPALCOPENDEVICE)                                \
    X(alcCaptureOpenDevice, "alcCaptureOpenDevice", LPALCCAPTUREOPENDEVICE)           \
    X(alcCaptureStart, "alcCaptureStart", LPALCCAPTURESTART)                          \
    X(alcCaptureSamples, "alcCaptureSamples", LPALCCAPTURESAMPLES)                    \
    X(alcCaptureStop, "alcCaptureStop", LPALCCAPTURESTOP)                             \
    X(alcCaptureCloseDevice, "alcCaptureCloseDevice", LPALCCAPTURECLOSEDEVICE)        \
    X(alcIsExtensionPresent, "alcIsExtensionPresent", LPALCISEXTENSIONPRESENT)        \
    X(alcGetString, "alcGetString", LPALCGETSTRING)                                   \
    X(alcSuspendContext, "alcSuspendContext", LPALCSUSPENDCONTEXT)                    \
    X(alcProcessContext, "alcProcessContext", LPALCPROCESSCONTEXT)                    \
    X(alcGetProcAddress, "alcGetProcAddress", LPALCGETPROCADDRESS)

// Turns one list line into one member: X(alcGetError, "alcGetError", LPALCGETERROR) becomes
// LPALCGETERROR alcGetError = nullptr. The name column is not needed for this. The macro is
// undefined again after both structs, while the lists stay defined for other expansions.
#define FW_DECLARE_SLOT(slot, name, type) type slot = nullptr;

// Null marks a function that is not loaded, which is the state Require tests for. The slots have
// the same names as the native functions, which is possible without a clash because the OpenAL
// headers are included without prototypes.
struct AlEntries {
    FW_AL_ENTRY_POINTS(FW_DECLARE_SLOT)
};

// Kept apart from AlEntries because the two sets work on different things: alGetError reports on
// the current context, alcGetError on the device it is given.
struct AlcEntries {
    FW_ALC_ENTRY_POINTS(FW_DECLARE_SLOT)
};

#undef FW_DECLARE_SLOT

// The entries as loaded; written at first use (or by a reload) and read afterwards.
AlEntries& Al();
// Returns a reference to the shared table, so a caller sees the slots as they are at that moment.
// A pointer copied out of it would not follow a reload.
AlcEntries& Alc();

// Never returns, so the compiler knows that Require's null branch cannot reach its return. Being
// an ordinary function, it also spares this header the error types.
[[noreturn]] void ThrowMissing(const char* name);

// The entry itself, or NotSupportedError naming the function when its slot stayed empty.
template <typename Fn>
Fn Require(Fn fn, const char* name) {
    // The test runs at each call rather than once at load, so a library without the capture
    // functions, for example, can still serve playback.
    if (fn == nullptr) {
        ThrowMissing(name);
    }
    return fn;
}

}  // namespace fw::openal_detail
