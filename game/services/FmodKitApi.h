#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/audiokit/AudioKit.h"

namespace game {

// The audio kit's result code: 0 is success; the names are the kit's (AudioKitResultName).
using FmodResult = std::int32_t;

// The one line per kit function the game calls: its exported name, which is also its slot.
#define GAME_FMOD_ENTRY_POINTS(X)                    \
    X(FMOD5_System_SetSoftwareFormat)                \
    X(FMOD5_System_MixerSuspend)                     \
    X(FMOD5_System_MixerResume)                      \
    X(FMOD_Studio_System_Create)                     \
    X(FMOD_Studio_System_IsValid)                    \
    X(FMOD_Studio_System_SetAdvancedSettings)        \
    X(FMOD_Studio_System_GetAdvancedSettings)        \
    X(FMOD_Studio_System_Initialize)                 \
    X(FMOD_Studio_System_Release)                    \
    X(FMOD_Studio_System_Update)                     \
    X(FMOD_Studio_System_GetCoreSystem)              \
    X(FMOD_Studio_System_GetEvent)                   \
    X(FMOD_Studio_System_GetBus)                     \
    X(FMOD_Studio_System_LoadBankFile)               \
    X(FMOD_Studio_System_UnloadAll)                  \
    X(FMOD_Studio_System_FlushCommands)              \
    X(FMOD_Studio_EventDescription_IsValid)          \
    X(FMOD_Studio_EventDescription_GetPath)          \
    X(FMOD_Studio_EventDescription_CreateInstance)   \
    X(FMOD_Studio_EventInstance_IsValid)             \
    X(FMOD_Studio_EventInstance_SetPitch)            \
    X(FMOD_Studio_EventInstance_SetPaused)           \
    X(FMOD_Studio_EventInstance_Start)               \
    X(FMOD_Studio_EventInstance_Stop)                \
    X(FMOD_Studio_EventInstance_Release)             \
    X(FMOD_Studio_EventInstance_SetParameterByName)  \
    X(FMOD_Studio_Bus_IsValid)                       \
    X(FMOD_Studio_Bus_SetVolume)                     \
    X(FMOD_Studio_Bank_IsValid)                      \
    X(FMOD_Studio_Bank_Unload)                       \
    X(FMOD_Studio_Bank_LoadSampleData)               \
    X(FMOD_Studio_Bank_GetLoadingState)              \
    X(FMOD_Studio_Bank_GetSampleLoadingState)        \
    X(FMOD_Studio_Bank_GetEventCount)                \
    X(FMOD_Studio_Bank_GetEventList)

// The audio kit, opened by path at its first use and bound by name. The kit lives beside the
// executable. A missing library or function leaves its slot empty: the handle types answer
// AUDIOKIT_ERR_KIT_MISSING for it (and IsValid false) rather than failing on their own.
class FmodKitApi {
public:
    static constexpr const char* LibraryFileName = "libstonewake-audiokit.so";

    struct Entries {
#define GAME_FMOD_SLOT(name) decltype(&::name) name = nullptr;
        GAME_FMOD_ENTRY_POINTS(GAME_FMOD_SLOT)
#undef GAME_FMOD_SLOT
    };

    // Resolves a published name to its address, or null.
    using Lookup = std::function<void*(const char* name)>;

    // The bound functions; opens the library on the first call.
    static const Entries& Get();
    // The folder of the running executable joined with LibraryFileName.
    static std::string DefaultLibraryPath();
    // Opens the library at this path from now on (tests point at the build's copy) and binds again.
    static void SetLibraryPath(const std::string& path);
    // The opened library's handle, or null.
    static void* LibraryHandle();
    // Any symbol of the opened library (the kit's test exports), or null.
    static void* FindSymbol(const char* name);
    // Binds every slot again through the lookup, or through the library when it is empty; lets a
    // test stand in for single kit functions.
    static void ReloadEntries(Lookup lookup);

    // Forwards to a bound function, or answers AUDIOKIT_ERR_KIT_MISSING for an empty slot.
    template <typename Function, typename... Args>
    static FmodResult Call(Function function, Args... args) {
        return function != nullptr ? function(args...) : AUDIOKIT_ERR_KIT_MISSING;
    }
    // Asks a bound validity function; an empty slot answers false.
    template <typename Function, typename... Args>
    static bool Valid(Function function, Args... args) {
        return function != nullptr && function(args...) != 0;
    }
};

}  // namespace game
