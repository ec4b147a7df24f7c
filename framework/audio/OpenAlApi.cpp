/*
 * Forwards typed calls to an OpenAL library opened at run time. The first call of a wrapper makes
 * Loaded open the library and fill two tables of function pointers, one for AL and one for ALC.
 * Each AL wrapper then fetches its entry through FW_CALL_AL, which checks it before the call.
 * Buffer and source names are signed integers in this interface and unsigned in AL, hence the
 * casts, which keep the bits. The wrappers report bad arguments and missing entries by exceptions,
 * while AL's own errors wait for GetError.
 */
#include "framework/audio/OpenAlApi.h"

#include <cstring>
#include <mutex>

#include "framework/audio/OpenAlEntryPoints.h"
#include "framework/base/Errors.h"
#include "framework/base/NativeLibraryLoader.h"

namespace fw {
namespace openal_detail {
namespace {

constexpr const char* LibraryPath = "libopenal.so.1";

struct Library {
    void* handle = nullptr;
    AlEntries al;
    AlcEntries alc;

    // Fills both tables, asking the given lookup or, if that is empty, the opened library. With
    // neither a lookup nor a handle all entries become null, so a missing library shows up at the
    // first AL call and not here.
    void Resolve(const OpenAlApi::Lookup& lookup) {
        auto find = [&](const char* name) -> void* {
            if (lookup) {
                return lookup(name);
            }
            if (handle == nullptr) {
                return nullptr;
            }
            const NativeLibraryLoader::NativeFunction function = NativeLibraryLoader::FindSymbol(handle, name);
            // The bytes are copied because C++ does not guarantee a cast between function and
            // object pointers; the assertion makes sure that both have the same size.
            void* address = nullptr;
            static_assert(sizeof(address) == sizeof(function));
            std::memcpy(&address, &function, sizeof(address));
            return address;
        };
        al = AlEntries{};
        alc = AlcEntries{};
// The entry point lists expand this once per row, so a row added there is also looked up here and
// known to HasEntry.
#define FW_RESOLVE_AL(slot, name, type) al.slot = reinterpret_cast<type>(find(name));
#define FW_RESOLVE_ALC(slot, name, type) alc.slot = reinterpret_cast<type>(find(name));
        FW_AL_ENTRY_POINTS(FW_RESOLVE_AL)
        FW_ALC_ENTRY_POINTS(FW_RESOLVE_ALC)
#undef FW_RESOLVE_AL
#undef FW_RESOLVE_ALC
    }
};

Library& Loaded() {
    // Opened once for the process and never closed: clips and threads of the library may outlive
    // any owner we could give it.
    static Library library = [] {
        // Runs once, even if several threads make the first call together. A failed open is
        // remembered as a null handle and not tried again.
        Library lib;
        lib.handle = NativeLibraryLoader::OpenLibrary(LibraryPath);
        lib.Resolve(nullptr);
        return lib;
    }();
    return library;
}

}  // namespace

AlEntries& Al() { return Loaded().al; }
AlcEntries& Alc() { return Loaded().alc; }

void ThrowMissing(const char* name) {
    throw NotSupportedError(std::string("the sound library offers no ") + name);
}

}  // namespace openal_detail

using namespace openal_detail;

// Passes the entry along with its name for the error message: FW_CALL_AL(alGenBuffers)(count, ids)
// becomes Require(Al().alGenBuffers, "alGenBuffers")(count, ids).
#define FW_CALL_AL(slot) Require(Al().slot, #slot)

void* OpenAlApi::LibraryHandle() { return Loaded().handle; }

bool OpenAlApi::HasEntry(const char* name) {
    // Stays false for a name in neither list. The string_view comparison looks at the characters,
    // not the pointers, and needs a name that is not null.
    bool found = false;
    const AlEntries& al = Al();
    const AlcEntries& alc = Alc();
#define FW_MATCH_AL(slot, entryName, type) \
    if (std::string_view(entryName) == name) found = al.slot != nullptr;
#define FW_MATCH_ALC(slot, entryName, type) \
    if (std::string_view(entryName) == name) found = alc.slot != nullptr;
    FW_AL_ENTRY_POINTS(FW_MATCH_AL)
    FW_ALC_ENTRY_POINTS(FW_MATCH_ALC)
#undef FW_MATCH_AL
#undef FW_MATCH_ALC
    return found;
}

// Overwrites the tables that the whole process uses, without a lock, so no other thread may be
// making AL calls meanwhile. An empty lookup brings the library's own entries back.
void OpenAlApi::ReloadEntries(Lookup lookup) { Loaded().Resolve(lookup); }

void OpenAlApi::BufferData(std::int32_t buffer, std::int32_t format, const void* data, std::int32_t size,
                           std::int32_t frequency) {
    FW_CALL_AL(alBufferData)(static_cast<ALuint>(buffer), format, data, size, frequency);
}

void OpenAlApi::SetBufferInt(std::int32_t buffer, std::int32_t parameter, std::int32_t value) {
    FW_CALL_AL(alBufferi)(static_cast<ALuint>(buffer), parameter, value);
}

std::int32_t OpenAlApi::GetBufferInt(std::int32_t buffer, std::int32_t parameter) {
    // AL writes no result when a query fails, so the caller then gets this zero; GetError tells it
    // from a real zero.
    ALint value = 0;
    FW_CALL_AL(alGetBufferi)(static_cast<ALuint>(buffer), parameter, &value);
    return value;
}

std::vector<std::int32_t> OpenAlApi::GenBuffers(std::int32_t count) {
    // Checked before the cast below, which would turn a negative count into an enormous vector
    // size.
    if (count < 1) {
        throw ArgumentOutOfRangeError("count: at least one buffer must be generated");
    }
    std::vector<std::int32_t> ids(static_cast<std::size_t>(count), 0);
    FW_CALL_AL(alGenBuffers)(count, reinterpret_cast<ALuint*>(ids.data()));
    return ids;
}

std::int32_t OpenAlApi::GenBuffer() { return GenBuffers(1).front(); }

// Passes count and pointer on unchecked; the vector form refuses an empty list first. AL does not
// delete a buffer that is still attached to a source, so detach or unqueue it before.
void OpenAlApi::DeleteBuffers(std::int32_t count, const std::int32_t* ids) {
    FW_CALL_AL(alDeleteBuffers)(count, reinterpret_cast<const ALuint*>(ids));
}

void OpenAlApi::DeleteBuffers(const std::vector<std::int32_t>& ids) {
    if (ids.empty()) {
        throw ArgumentError("ids: at least one buffer name is needed");
    }
    DeleteBuffers(static_cast<std::int32_t>(ids.size()), ids.data());
}

bool OpenAlApi::IsBuffer(std::int32_t buffer) {
    return FW_CALL_AL(alIsBuffer)(static_cast<ALuint>(buffer)) != AL_FALSE;
}

// The size of the vector says how many sources to make, and their names replace its contents. An
// empty vector is accepted here, unlike in the buffer calls.
void OpenAlApi::GenSources(std::vector<std::int32_t>& ids) {
    if (ids.empty()) {
        return;
    }
    FW_CALL_AL(alGenSources)(static_cast<ALsizei>(ids.size()), reinterpret_cast<ALuint*>(ids.data()));
}

void OpenAlApi::DeleteSource(std::int32_t source) {
    const ALuint id = static_cast<ALuint>(source);
    FW_CALL_AL(alDeleteSources)(1, &id);
}

bool OpenAlApi::IsSource(std::int32_t source) {
    return FW_CALL_AL(alIsSource)(static_cast<ALuint>(source)) != AL_FALSE;
}

void OpenAlApi::SourcePlay(std::int32_t source) { FW_CALL_AL(alSourcePlay)(static_cast<ALuint>(source)); }
void OpenAlApi::SourcePause(std::int32_t source) { FW_CALL_AL(alSourcePause)(static_cast<ALuint>(source)); }
void OpenAlApi::SourceStop(std::int32_t source) { FW_CALL_AL(alSourceStop)(static_cast<ALuint>(source)); }

void OpenAlApi::SourceInt(std::int32_t source, std::int32_t parameter, std::int32_t value) {
    FW_CALL_AL(alSourcei)(static_cast<ALuint>(source), parameter, value);
}

void OpenAlApi::SourceBool(std::int32_t source, std::int32_t parameter, bool value) {
    // AL has no boolean setter for sources; flags such as looping go through the integer one.
    SourceInt(source, parameter, value ? 1 : 0);
}

void OpenAlApi::SourceInt3(std::int32_t source, std::int32_t parameter, std::int32_t a, std::int32_t b,
                           std::int32_t c) {
    FW_CALL_AL(alSource3i)(static_cast<ALuint>(source), parameter, a, b, c);
}

void OpenAlApi::SourceFloat(std::int32_t source, std::int32_t parameter, float value) {
    FW_CALL_AL(alSourcef)(static_cast<ALuint>(source), parameter, value);
}

void OpenAlApi::SourceVector(std::int32_t source, std::int32_t parameter, float x, float y, float z) {
    FW_CALL_AL(alSource3f)(static_cast<ALuint>(source), parameter, x, y, z);
}

std::int32_t OpenAlApi::GetSourceInt(std::int32_t source, std::int32_t parameter) {
    ALint value = 0;
    FW_CALL_AL(alGetSourcei)(static_cast<ALuint>(source), parameter, &value);
    return value;
}

// The caller's variables are handed straight to AL and keep their old values if the query fails,
// so initialize them first.
void OpenAlApi::GetSourceVector(std::int32_t source, std::int32_t parameter, float& x, float& y, float& z) {
    FW_CALL_AL(alGetSource3f)(static_cast<ALuint>(source), parameter, &x, &y, &z);
}

float OpenAlApi::GetSourceFloat(std::int32_t source, std::int32_t parameter) {
    ALfloat value = 0.0f;
    FW_CALL_AL(alGetSourcef)(static_cast<ALuint>(source), parameter, &value);
    return value;
}

std::int32_t OpenAlApi::GetSourceState(std::int32_t source) { return GetSourceInt(source, AL_SOURCE_STATE); }

// The buffers play in the order of the vector, after those already queued on the source.
void OpenAlApi::QueueBuffers(std::int32_t source, const std::vector<std::int32_t>& ids) {
    if (ids.empty()) {
        throw ArgumentError("ids: at least one buffer name is needed");
    }
    FW_CALL_AL(alSourceQueueBuffers)(static_cast<ALuint>(source), static_cast<ALsizei>(ids.size()),
                                   reinterpret_cast<const ALuint*>(ids.data()));
}

void OpenAlApi::QueueBuffer(std::int32_t source, std::int32_t buffer) {
    const ALuint id = static_cast<ALuint>(buffer);
    FW_CALL_AL(alSourceQueueBuffers)(static_cast<ALuint>(source), 1, &id);
}

// AL releases just the buffers it has finished playing. Asking for more than that is an AL error
// and the returned names stay 0, so query the processed count first.
std::vector<std::int32_t> OpenAlApi::UnqueueBuffers(std::int32_t source, std::int32_t count) {
    if (count < 1) {
        throw ArgumentOutOfRangeError("count: at least one buffer must be unqueued");
    }
    std::vector<std::int32_t> ids(static_cast<std::size_t>(count), 0);
    UnqueueBuffers(source, ids);
    return ids;
}

void OpenAlApi::UnqueueBuffers(std::int32_t source, std::vector<std::int32_t>& ids) {
    if (ids.empty()) {
        throw ArgumentOutOfRangeError("count: at least one buffer must be unqueued");
    }
    FW_CALL_AL(alSourceUnqueueBuffers)(static_cast<ALuint>(source), static_cast<ALsizei>(ids.size()),
                                     reinterpret_cast<ALuint*>(ids.data()));
}

void OpenAlApi::GetListenerVector(std::int32_t parameter, float& x, float& y, float& z) {
    FW_CALL_AL(alGetListener3f)(parameter, &x, &y, &z);
}

void OpenAlApi::SetDistanceModel(std::int32_t model) { FW_CALL_AL(alDistanceModel)(model); }
void OpenAlApi::SetDopplerFactor(float factor) { FW_CALL_AL(alDopplerFactor)(factor); }
float OpenAlApi::GetDopplerFactor() { return FW_CALL_AL(alGetFloat)(AL_DOPPLER_FACTOR); }
std::int32_t OpenAlApi::GetDistanceModel() { return FW_CALL_AL(alGetInteger)(AL_DISTANCE_MODEL); }
// Reading the error also clears it, so a second call does not report the same one again.
std::int32_t OpenAlApi::GetError() { return FW_CALL_AL(alGetError)(); }

std::string OpenAlApi::GetErrorText(std::int32_t code) {
    switch (code) {
        case AL_NO_ERROR: return "AL_NO_ERROR";
        case AL_INVALID_NAME: return "AL_INVALID_NAME";
        case AL_INVALID_ENUM: return "AL_INVALID_ENUM";
        case AL_INVALID_VALUE: return "AL_INVALID_VALUE";
        case AL_INVALID_OPERATION: return "AL_INVALID_OPERATION";
        case AL_OUT_OF_MEMORY: return "AL_OUT_OF_MEMORY";
        default: return "unknown AL error " + std::to_string(code);
    }
}

std::int32_t OpenAlApi::GetEnumValue(const std::string& name) { return FW_CALL_AL(alGetEnumValue)(name.c_str()); }

bool OpenAlApi::IsExtensionPresent(const std::string& name) {
    return FW_CALL_AL(alIsExtensionPresent)(name.c_str()) != AL_FALSE;
}

void* OpenAlApi::GetProcAddress(const std::string& name) { return FW_CALL_AL(alGetProcAddress)(name.c_str()); }

std::optional<std::string> OpenAlApi::QueryString(std::int32_t parameter) {
    const ALchar* text = FW_CALL_AL(alGetString)(parameter);
    // Building a std::string from a null pointer is undefined, so a failed query becomes an empty
    // optional. Otherwise the caller gets its own copy of the library's text.
    if (text == nullptr) {
        return std::nullopt;
    }
    return std::string(text);
}

}  // namespace fw
