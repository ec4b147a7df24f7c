#pragma once

#include <cstdint>

namespace fw {

// The effects extension (effects, auxiliary slots, filters), probed on one device. Its entries are
// found through the library's own address lookup, so they exist only when the device names the
// extension; an uninitialised binding must not be called (its operations raise NotSupportedError).
class OpenAlEfxBinding {
public:
    // The device on which the extension is probed; the audio controller stores its device here.
    static void* Device;

    OpenAlEfxBinding();

    // A shared instance, created on first use.
    static OpenAlEfxBinding& Instance();

    bool IsInitialized() const noexcept { return initialized_; }

    std::int32_t GenEffect();
    void DeleteEffect(std::int32_t effect);
    void SetEffectFloat(std::int32_t effect, std::int32_t parameter, float value);
    void SetEffectInt(std::int32_t effect, std::int32_t parameter, std::int32_t value);
    std::int32_t GenEffectSlot();
    void DeleteEffectSlot(std::int32_t slot);
    void AttachEffectToSlot(std::int32_t slot, std::int32_t effect);
    void SetSlotFloat(std::int32_t slot, std::int32_t parameter, float value);
    void RouteSourceToSlot(std::int32_t source, std::int32_t slot, std::int32_t send, std::int32_t filter);
    std::int32_t GenFilter();
    void SetFilterInt(std::int32_t filter, std::int32_t parameter, std::int32_t value);
    void SetFilterFloat(std::int32_t filter, std::int32_t parameter, float value);
    void BindFilterToSource(std::int32_t source, std::int32_t filter);
    void DeleteFilter(std::int32_t filter);

private:
    void RequireInitialized() const;

    using GenFn = void (*)(int, unsigned*);
    using DeleteFn = void (*)(int, const unsigned*);
    using SetIntFn = void (*)(unsigned, int, int);
    using SetFloatFn = void (*)(unsigned, int, float);

    GenFn genEffects_ = nullptr;
    DeleteFn deleteEffects_ = nullptr;
    SetFloatFn effectf_ = nullptr;
    SetIntFn effecti_ = nullptr;
    GenFn genSlots_ = nullptr;
    DeleteFn deleteSlots_ = nullptr;
    SetIntFn sloti_ = nullptr;
    SetFloatFn slotf_ = nullptr;
    GenFn genFilters_ = nullptr;
    SetIntFn filteri_ = nullptr;
    SetFloatFn filterf_ = nullptr;
    DeleteFn deleteFilters_ = nullptr;
    bool initialized_ = false;
};

}  // namespace fw
