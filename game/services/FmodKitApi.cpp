/*
 * Opens the audio kit's shared library and keeps its functions in a table, both in one
 * process-wide record behind a mutex. Get, LibraryHandle, SetLibraryPath and ReloadEntries each
 * pass through EnsureOpen, so whichever runs first opens the library and fills the table by name.
 * SetLibraryPath and ReloadEntries overwrite that table in place, so a reference obtained earlier
 * from Get shows the new functions.
 */
#include "game/services/FmodKitApi.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "framework/base/NativeLibraryLoader.h"

namespace game {

namespace {

struct Library {
    std::mutex lock;
    bool opened = false;
    std::string path;
    void* handle = nullptr;
    FmodKitApi::Entries entries;
};

Library& State() {
    static Library library;
    return library;
}

void* LibrarySymbol(void* handle, const char* name) {
    // A library that did not open ends here: each name gives null and its slot stays empty.
    if (handle == nullptr) {
        return nullptr;
    }
    const fw::NativeLibraryLoader::NativeFunction function = fw::NativeLibraryLoader::FindSymbol(handle, name);
    void* address = nullptr;
    static_assert(sizeof(address) == sizeof(function));
    // The bits are copied because C++ has no static_cast between function and object pointers; the
    // assertion holds the sizes equal.
    std::memcpy(&address, &function, sizeof(address));
    return address;
}

template <typename Function>
void Assign(Function& slot, void* address) {
    static_assert(sizeof(slot) == sizeof(address));
    std::memcpy(&slot, &address, sizeof(slot));
}

FmodKitApi::Entries Resolve(void* handle, const FmodKitApi::Lookup& lookup) {
    FmodKitApi::Entries entries;
// Each listed name is both the slot and, through #name, the text looked up. A given lookup
// replaces the library for the whole table, so it has to pass on the names it does not stand in
// for, for example to FindSymbol.
#define GAME_FMOD_BIND(name) Assign(entries.name, lookup ? lookup(#name) : LibrarySymbol(handle, #name));
    GAME_FMOD_ENTRY_POINTS(GAME_FMOD_BIND)
#undef GAME_FMOD_BIND
    return entries;
}

// Opens the library once per path; a library stays open for the life of the process.
void EnsureOpen(Library& library) {
    if (library.opened) {
        return;
    }
    // Set before the attempt, so a failed open is reported once and not tried again on each
    // access.
    library.opened = true;
    if (library.path.empty()) {
        library.path = FmodKitApi::DefaultLibraryPath();
    }
    library.handle = fw::NativeLibraryLoader::OpenLibrary(library.path);
    if (library.handle == nullptr) {
        std::fprintf(stderr, "the audio kit %s cannot be opened: %s\n", library.path.c_str(),
                     fw::NativeLibraryLoader::LastError().c_str());
    }
    library.entries = Resolve(library.handle, nullptr);
}

}  // namespace

std::string FmodKitApi::DefaultLibraryPath() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // Never a bare name: the loader would search its own paths for it.
    return ((error ? std::filesystem::current_path(error) : executable.parent_path()) / LibraryFileName).string();
}

const FmodKitApi::Entries& FmodKitApi::Get() {
    Library& library = State();
    std::lock_guard guard(library.lock);
    EnsureOpen(library);
    return library.entries;
}

void FmodKitApi::SetLibraryPath(const std::string& path) {
    Library& library = State();
    std::lock_guard guard(library.lock);
    library.path = path;
    // Makes EnsureOpen open and bind again even for an unchanged path; an empty path selects the
    // default one.
    library.opened = false;
    EnsureOpen(library);
}

void* FmodKitApi::LibraryHandle() {
    Library& library = State();
    std::lock_guard guard(library.lock);
    EnsureOpen(library);
    return library.handle;
}

void* FmodKitApi::FindSymbol(const char* name) { return LibrarySymbol(LibraryHandle(), name); }

void FmodKitApi::ReloadEntries(Lookup lookup) {
    Library& library = State();
    void* handle = nullptr;
    {
        // The mutex is not recursive and FindSymbol takes it too, so a lookup run inside this
        // block would deadlock.
        std::lock_guard guard(library.lock);
        EnsureOpen(library);
        handle = library.handle;
    }
    // The lookup may ask this class for symbols: it runs without the lock.
    const Entries entries = Resolve(handle, lookup);
    std::lock_guard guard(library.lock);
    library.entries = entries;
}

}  // namespace game
