/*
 * Resolves GL functions by name into static slots that the framework calls through. An entry the
 * driver lacks gets a stub of its own instead of null, so IsLoaded can recognise it by address and
 * a call raises an error naming the function. Loading runs in two passes: the entry list is walked
 * first, then the extension string is read through the slots just filled and extension functions
 * are fetched as fallbacks. The list header is included repeatedly under different GL_ENTRY_POINT
 * macros, which keeps names, tests, snapshots and loading in step.
 */
#include "framework/gl/GlEntryPoints.h"

#include "framework/gl/GlEntryPointMissingError.h"
#include "framework/gl/GlExtensionNames.h"
#include "framework/gl/PlatformGlContext.h"
#include "platform/eagl/EglProcLookup.h"

namespace fw {

namespace {

using NativeFunction = NativeLibraryLoader::NativeFunction;

// Chosen per entry in the list header; decides how LoadSlot treats the slot. Extension has no
// branch there, so the first pass leaves such a slot as it was and LoadExtensions may fill it.
enum class LoadKind { IfEmpty, Core, Instanced, EsOnly, Extension };

constexpr const char* EntryNames[] = {
#define GL_ENTRY_POINT(load, ret, name, params, alternative) #name,
#include "framework/gl/GlEntryPointList.h"
#undef GL_ENTRY_POINT
};
// Names are looked up by enum value, so the table needs one per id. Only the number is checked
// here; the order must match as well.
static_assert(std::size(EntryNames) == static_cast<std::size_t>(GlEntryId::Count));

// The cast gives the raw address the slot's own signature, so the list must declare each function
// as GL does. A null address is replaced by empty, so a failed look-up does not leave a null slot.
template <typename Slot>
void Assign(Slot& slot, NativeFunction address, Slot empty) {
    slot = address != nullptr ? reinterpret_cast<Slot>(address) : empty;
}

NativeFunction Find(const GlSymbolSource::Lookup& lookup, const char* name, const char* alternative) {
    NativeFunction address = lookup(name);
    if (address == nullptr && alternative != nullptr) {
        address = lookup(alternative);
    }
    return address;
}

template <LoadKind Kind, typename Slot>
void LoadSlot(Slot& slot, Slot empty, const char* name, const char* alternative, const GlSymbolSource& source) {
    if constexpr (Kind == LoadKind::IfEmpty) {
        // Keeps a function found earlier, so loading again does not replace it. The Core branch
        // below overwrites the slot, and empties it when nothing is found.
        if (slot == empty) {
            Assign(slot, Find(source.core, name, alternative), empty);
        }
    } else if constexpr (Kind == LoadKind::Core) {
        Assign(slot, Find(source.core, name, alternative), empty);
    } else if constexpr (Kind == LoadKind::Instanced) {
        // Instancing is optional: a look-up that fails here leaves the slot empty and loading
        // goes on.
        try {
            Assign(slot, Find(source.core, name, alternative), empty);
        } catch (const std::exception&) {
            slot = empty;
        }
    } else if constexpr (Kind == LoadKind::EsOnly) {
        if (GlEntryPoints::BoundApi == GlEntryPoints::ApiOpenGlEs) {
            Assign(slot, Find(source.core, name, alternative), empty);
        }
    }
}

// Fills a slot from an extension the driver named; an absent function leaves it empty.
template <GlEntryId Id, typename Slot>
void LoadFromExtension(Slot& slot, const char* name, const GlSymbolSource& source) {
    using Function = std::remove_pointer_t<Slot>;
    // Overwrites the slot even when the look-up gives null, so an address held before is lost.
    Assign(slot, source.extension(name), &detail::GlMissingEntryPoint<Id, Function>::Call);
}

}  // namespace

namespace detail {

void ThrowGlEntryPointMissing(GlEntryId id) { throw GlEntryPointMissingError(GlEntryPoints::EntryName(id)); }

}  // namespace detail

// The bound check makes Count and other out-of-range ids yield a fixed text instead of reading
// past the table.
const char* GlEntryPoints::EntryName(GlEntryId id) {
    const auto index = static_cast<std::size_t>(id);
    return index < std::size(EntryNames) ? EntryNames[index] : "unknown GL entry point";
}

bool GlEntryPoints::IsLoaded(GlEntryId id) {
    switch (id) {
// In the comparison, name is the static slot itself; it counts as loaded when it does not point at
// the stub of its id.
#define GL_ENTRY_POINT(load, ret, name, params, alternative) \
    case GlEntryId::name:                                    \
        return name != &detail::GlMissingEntryPoint<GlEntryId::name, ret params>::Call;
#include "framework/gl/GlEntryPointList.h"
#undef GL_ENTRY_POINT
    case GlEntryId::Count:
        break;
    }
    return false;
}

std::vector<std::string> GlEntryPoints::EmptySlots() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < std::size(EntryNames); ++i) {
        if (!IsLoaded(static_cast<GlEntryId>(i))) {
            names.emplace_back(EntryNames[i]);
        }
    }
    return names;
}

// Copies the addresses, stubs included, so RestoreSlots brings back empty slots as empty. BoundApi
// and Extensions are not part of the snapshot.
GlEntryPoints::SlotTable GlEntryPoints::CaptureSlots() {
    SlotTable slots{};
#define GL_ENTRY_POINT(load, ret, name, params, alternative) slots.name = name;
#include "framework/gl/GlEntryPointList.h"
#undef GL_ENTRY_POINT
    return slots;
}

void GlEntryPoints::RestoreSlots(const SlotTable& slots) {
#define GL_ENTRY_POINT(load, ret, name, params, alternative) name = slots.name;
#include "framework/gl/GlEntryPointList.h"
#undef GL_ENTRY_POINT
}

void GlEntryPoints::ClearSlots() {
#define GL_ENTRY_POINT(load, ret, name, params, alternative) \
    name = &detail::GlMissingEntryPoint<GlEntryId::name, ret params>::Call;
#include "framework/gl/GlEntryPointList.h"
#undef GL_ENTRY_POINT
}

// The library is opened once, on the first call, and the result is kept even when it is null: a
// failed open is not tried again.
void* GlEntryPoints::LibraryHandle() {
    static void* const handle = NativeLibraryLoader::OpenLibrary(LibraryName);
    return handle;
}

GlSymbolSource GlEntryPoints::SystemSymbols() {
    GlSymbolSource source;
    source.core = [](const char* name) -> NativeFunction {
        void* const library = LibraryHandle();
        if (library == nullptr) {
            throw NotSupportedError(std::string("cannot open the GL ES library ") + LibraryName);
        }
        return NativeLibraryLoader::FindSymbol(library, name);
    };
    // The core look-up is copied into the lambda so that it does not refer back to the local
    // source. Exported symbols win; EGL is asked only when the library has none of that name.
    source.extension = [core = source.core](const char* name) -> NativeFunction {
        const NativeFunction exported = core(name);
        return exported != nullptr ? exported : platform::EglExtensionProc(name);
    };
    return source;
}

void GlEntryPoints::LoadAllFunctions() {
    if (LibraryHandle() == nullptr) {
        throw NotSupportedError(std::string("cannot open the GL ES library ") + LibraryName + ": " +
                                NativeLibraryLoader::LastError());
    }
    LoadAllFunctions(SystemSymbols());
}

void GlEntryPoints::LoadAllFunctions(const GlSymbolSource& source) {
    // Set before the walk because EsOnly entries are loaded only for this API.
    BoundApi = ApiOpenGlEs;
#define GL_ENTRY_POINT(load, ret, name, params, alternative)                                              \
    LoadSlot<LoadKind::load>(name, &detail::GlMissingEntryPoint<GlEntryId::name, ret params>::Call, #name, \
                             alternative, source);
#include "framework/gl/GlEntryPointList.h"
#undef GL_ENTRY_POINT
    // Comes last: it calls through slots filled above and tests which are still empty.
    LoadExtensions(source);
}

void GlEntryPoints::LoadExtensions() { LoadExtensions(SystemSymbols()); }

void GlEntryPoints::LoadExtensions(const GlSymbolSource& source) {
    const std::optional<std::string> text = QueryString(GL_EXTENSIONS);
    // glGetError also clears the error it returns, so a failed string query does not show up in a
    // later check.
    const GLenum error = glGetError();
    if (text.has_value() && !text->empty() && error == GL_NO_ERROR) {
        std::string_view rest(*text);
        for (;;) {
            // For the text "A B", the first pass stores A and leaves B; the second finds no space,
            // stores the rest and stops. A trailing space would add an empty name.
            const std::size_t space = rest.find(' ');
            Extensions.emplace_back(rest.substr(0, space));
            if (space == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(space + 1);
        }
    }

    // glGenRenderbuffers stands for the whole framebuffer group: when it is empty, the group is
    // replaced by the EXT functions together.
    if (!IsLoaded(GlEntryId::glGenRenderbuffers) && HasExtension(GlExtensionNames::FramebufferObjectExt)) {
        LoadFramebufferExtEntryPoints(source);
    }

    // Runs after the framebuffer group, which may already have filled this slot. The first
    // extension named in this order wins, and no later one is tried even if its functions turn out
    // to be missing.
    if (!IsLoaded(GlEntryId::glRenderbufferStorageMultisample)) {
        if (HasExtension(GlExtensionNames::MultisampleExt)) {
            LoadFromExtension<GlEntryId::glRenderbufferStorageMultisample>(glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleEXT", source);
            LoadFromExtension<GlEntryId::glBlitFramebuffer>(glBlitFramebuffer, "glBlitFramebufferEXT", source);
        } else if (HasExtension(GlExtensionNames::MultisampleApple)) {
            LoadFromExtension<GlEntryId::glRenderbufferStorageMultisample>(glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleAPPLE", source);
            LoadFromExtension<GlEntryId::glResolveMultisampleFramebuffer>(glResolveMultisampleFramebuffer, "glResolveMultisampleFramebufferAPPLE", source);
        } else if (HasExtension(GlExtensionNames::MultisampleRenderToTexture)) {
            // Rendering to a multisampled texture resolves implicitly: there is no resolve function.
            LoadFromExtension<GlEntryId::glRenderbufferStorageMultisample>(glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleEXT", source);
        } else if (HasExtension(GlExtensionNames::MultisampleAngle)) {
            LoadFromExtension<GlEntryId::glRenderbufferStorageMultisample>(glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleANGLE", source);
            LoadFromExtension<GlEntryId::glBlitFramebuffer>(glBlitFramebuffer, "glBlitFramebufferANGLE", source);
        }
    }

    if (!IsLoaded(GlEntryId::glBlendFuncSeparatei) && HasExtension(GlExtensionNames::DrawBuffersIndexed)) {
        LoadFromExtension<GlEntryId::glBlendFuncSeparatei>(glBlendFuncSeparatei, "glBlendFuncSeparateiEXT", source);
    }
    if (!IsLoaded(GlEntryId::glBlendEquationSeparatei) && HasExtension(GlExtensionNames::DrawBuffersIndexed)) {
        LoadFromExtension<GlEntryId::glBlendEquationSeparatei>(glBlendEquationSeparatei, "glBlendEquationSeparateiEXT", source);
    }

    // Base-instance draws are an extension on every GL ES version; the debug functions are core
    // only from GL ES 3.2 on.
    if (!IsLoaded(GlEntryId::glDrawElementsInstancedBaseInstance) && HasExtension(GlExtensionNames::BaseInstance)) {
        LoadFromExtension<GlEntryId::glDrawElementsInstancedBaseInstance>(glDrawElementsInstancedBaseInstance, "glDrawElementsInstancedBaseInstanceEXT", source);
    }
    if (HasExtension(GlExtensionNames::Debug)) {
        if (!IsLoaded(GlEntryId::glDebugMessageCallback)) {
            LoadFromExtension<GlEntryId::glDebugMessageCallback>(glDebugMessageCallback, "glDebugMessageCallbackKHR", source);
        }
        if (!IsLoaded(GlEntryId::glDebugMessageControl)) {
            LoadFromExtension<GlEntryId::glDebugMessageControl>(glDebugMessageControl, "glDebugMessageControlKHR", source);
        }
    }
}

// The EXT functions go into the slots of the core names, so callers need not know which variant
// was loaded. A function the driver lacks leaves its slot empty.
void GlEntryPoints::LoadFramebufferExtEntryPoints(const GlSymbolSource& source) {
    LoadFromExtension<GlEntryId::glGenRenderbuffers>(glGenRenderbuffers, "glGenRenderbuffersEXT", source);
    LoadFromExtension<GlEntryId::glBindRenderbuffer>(glBindRenderbuffer, "glBindRenderbufferEXT", source);
    LoadFromExtension<GlEntryId::glDeleteRenderbuffers>(glDeleteRenderbuffers, "glDeleteRenderbuffersEXT", source);
    LoadFromExtension<GlEntryId::glGenFramebuffers>(glGenFramebuffers, "glGenFramebuffersEXT", source);
    LoadFromExtension<GlEntryId::glBindFramebuffer>(glBindFramebuffer, "glBindFramebufferEXT", source);
    LoadFromExtension<GlEntryId::glDeleteFramebuffers>(glDeleteFramebuffers, "glDeleteFramebuffersEXT", source);
    LoadFromExtension<GlEntryId::glFramebufferTexture2D>(glFramebufferTexture2D, "glFramebufferTexture2DEXT", source);
    LoadFromExtension<GlEntryId::glFramebufferRenderbuffer>(glFramebufferRenderbuffer, "glFramebufferRenderbufferEXT", source);
    LoadFromExtension<GlEntryId::glRenderbufferStorage>(glRenderbufferStorage, "glRenderbufferStorageEXT", source);
    LoadFromExtension<GlEntryId::glRenderbufferStorageMultisample>(glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleEXT", source);
    LoadFromExtension<GlEntryId::glGenerateMipmap>(glGenerateMipmap, "glGenerateMipmapEXT", source);
    LoadFromExtension<GlEntryId::glBlitFramebuffer>(glBlitFramebuffer, "glBlitFramebufferEXT", source);
    LoadFromExtension<GlEntryId::glCheckFramebufferStatus>(glCheckFramebufferStatus, "glCheckFramebufferStatusEXT", source);
}

// Compares whole names, so a mere prefix of a listed name does not match. LoadExtensions fills the
// list.
bool GlEntryPoints::HasExtension(std::string_view name) {
    for (const std::string& extension : Extensions) {
        if (extension == name) {
            return true;
        }
    }
    return false;
}

// A factory set in NewPlatformContext takes precedence; the plain PlatformGlContext is the
// default.
std::unique_ptr<PlatformGlContext> GlEntryPoints::MakePlatformContext() {
    if (NewPlatformContext) {
        return NewPlatformContext();
    }
    return std::make_unique<PlatformGlContext>();
}

}  // namespace fw
