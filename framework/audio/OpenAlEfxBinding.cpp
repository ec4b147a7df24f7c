/*
 * Loads the functions of the OpenAL effects extension and forwards effect, slot and filter
 * operations to them. The constructor asks the device in the static Device whether it has the
 * extension and, if so, fills the function pointers before marking the binding initialised.
 * Operations that use those pointers check that mark first, while the two that connect a source go
 * through OpenAlApi's ordinary source properties. Device must therefore be set before Instance()
 * is first called.
 */
#include "framework/audio/OpenAlEfxBinding.h"

#include "framework/audio/OpenAlApi.h"
#include "framework/audio/OpenAlContextApi.h"
#include "framework/audio/OpenAlHeaders.h"
#include "framework/base/Errors.h"

namespace fw {

// Read only by the constructor, so changing it later does not affect a binding that already
// exists.
void* OpenAlEfxBinding::Device = nullptr;

namespace {

template <typename Fn>
void Load(Fn& slot, const char* name) {
    // The address is checked before the slot is written, so a missing function raises an error
    // that names it.
    void* address = OpenAlApi::GetProcAddress(name);
    if (address == nullptr) {
        throw NotSupportedError(std::string("the effects extension lacks ") + name);
    }
    slot = reinterpret_cast<Fn>(address);
}

}  // namespace

OpenAlEfxBinding::OpenAlEfxBinding() {
    if (!OpenAlContextApi::IsExtensionPresent(Device, "ALC_EXT_EFX")) {
        // A device without the extension is no error: the object exists, but IsInitialized() stays
        // false.
        return;
    }
    Load(genEffects_, "alGenEffects");
    Load(deleteEffects_, "alDeleteEffects");
    Load(effectf_, "alEffectf");
    Load(effecti_, "alEffecti");
    Load(genSlots_, "alGenAuxiliaryEffectSlots");
    Load(deleteSlots_, "alDeleteAuxiliaryEffectSlots");
    Load(sloti_, "alAuxiliaryEffectSloti");
    Load(slotf_, "alAuxiliaryEffectSlotf");
    Load(genFilters_, "alGenFilters");
    Load(filteri_, "alFilteri");
    Load(filterf_, "alFilterf");
    Load(deleteFilters_, "alDeleteFilters");
    // Set last, after every load has succeeded. A failed load throws out of the constructor, so no
    // half-filled binding can be used.
    initialized_ = true;
}

OpenAlEfxBinding& OpenAlEfxBinding::Instance() {
    // Built once, even with several threads calling. If the constructor throws, the next call
    // tries again.
    static OpenAlEfxBinding instance;
    return instance;
}

void OpenAlEfxBinding::RequireInitialized() const {
    // Without this check the operations would call through null pointers.
    if (!initialized_) {
        throw NotSupportedError("the effects extension is not available");
    }
}

std::int32_t OpenAlEfxBinding::GenEffect() {
    RequireInitialized();
    // Starts at 0, the id of no effect, so a native call that writes nothing yields 0. The casts
    // between signed and unsigned keep the id intact in both directions.
    unsigned id = 0;
    genEffects_(1, &id);
    return static_cast<std::int32_t>(id);
}

void OpenAlEfxBinding::DeleteEffect(std::int32_t effect) {
    RequireInitialized();
    const unsigned id = static_cast<unsigned>(effect);
    deleteEffects_(1, &id);
}

void OpenAlEfxBinding::SetEffectFloat(std::int32_t effect, std::int32_t parameter, float value) {
    RequireInitialized();
    effectf_(static_cast<unsigned>(effect), parameter, value);
}

void OpenAlEfxBinding::SetEffectInt(std::int32_t effect, std::int32_t parameter, std::int32_t value) {
    RequireInitialized();
    effecti_(static_cast<unsigned>(effect), parameter, value);
}

std::int32_t OpenAlEfxBinding::GenEffectSlot() {
    RequireInitialized();
    unsigned id = 0;
    genSlots_(1, &id);
    return static_cast<std::int32_t>(id);
}

void OpenAlEfxBinding::DeleteEffectSlot(std::int32_t slot) {
    RequireInitialized();
    const unsigned id = static_cast<unsigned>(slot);
    deleteSlots_(1, &id);
}

void OpenAlEfxBinding::AttachEffectToSlot(std::int32_t slot, std::int32_t effect) {
    RequireInitialized();
    // The slot takes the effect's settings as they are now; after changing the effect, attach it
    // again. Effect 0 empties the slot.
    sloti_(static_cast<unsigned>(slot), AL_EFFECTSLOT_EFFECT, effect);
}

void OpenAlEfxBinding::SetSlotFloat(std::int32_t slot, std::int32_t parameter, float value) {
    RequireInitialized();
    slotf_(static_cast<unsigned>(slot), parameter, value);
}

void OpenAlEfxBinding::RouteSourceToSlot(std::int32_t source, std::int32_t slot, std::int32_t send,
                                         std::int32_t filter) {
    // The native property expects its three integers in this order: slot, send number, filter.
    // Filter 0 leaves the send unfiltered.
    OpenAlApi::SourceInt3(source, AL_AUXILIARY_SEND_FILTER, slot, send, filter);
}

std::int32_t OpenAlEfxBinding::GenFilter() {
    RequireInitialized();
    unsigned id = 0;
    genFilters_(1, &id);
    return static_cast<std::int32_t>(id);
}

void OpenAlEfxBinding::SetFilterInt(std::int32_t filter, std::int32_t parameter, std::int32_t value) {
    RequireInitialized();
    filteri_(static_cast<unsigned>(filter), parameter, value);
}

void OpenAlEfxBinding::SetFilterFloat(std::int32_t filter, std::int32_t parameter, float value) {
    RequireInitialized();
    filterf_(static_cast<unsigned>(filter), parameter, value);
}

void OpenAlEfxBinding::BindFilterToSource(std::int32_t source, std::int32_t filter) {
    // Acts on the source's direct path, not on its sends. Filter 0 removes the filter, and later
    // filter changes need a new bind.
    OpenAlApi::SourceInt(source, AL_DIRECT_FILTER, filter);
}

void OpenAlEfxBinding::DeleteFilter(std::int32_t filter) {
    RequireInitialized();
    const unsigned id = static_cast<unsigned>(filter);
    deleteFilters_(1, &id);
}

}  // namespace fw
