/*
 * Reads a bank's events in two kit calls, first the count and then the pointers into an array of
 * that size, and wraps each pointer in a description handle. The caller's optional is cleared at
 * the start and filled last, so an early return with an error cannot leave an old list behind.
 */
#include "game/services/FmodBankHandle.h"

#include <algorithm>

namespace game {

FmodResult FmodBankHandle::GetEventList(std::optional<std::vector<FmodEventDescriptionHandle>>& events) const {
    events.reset();
    const FmodKitApi::Entries& api = FmodKitApi::Get();
    int count = 0;
    FmodResult result = FmodKitApi::Call(api.FMOD_Studio_Bank_GetEventCount, handle, &count);
    if (result != AUDIOKIT_OK) {
        return result;
    }
    if (count <= 0) {
        events.emplace();
        return AUDIOKIT_OK;
    }
    std::vector<AudioKitEventDescription*> pointers(static_cast<std::size_t>(count), nullptr);
    int retrieved = 0;
    result = FmodKitApi::Call(api.FMOD_Studio_Bank_GetEventList, handle, pointers.data(), count, &retrieved);
    if (result != AUDIOKIT_OK) {
        return result;
    }
    // Bounded before it sizes the list: with a count of 3, an answer of 5 becomes 3 and -1 becomes
    // 0, so the loop stays inside pointers.
    retrieved = std::clamp(retrieved, 0, count);
    std::vector<FmodEventDescriptionHandle> list(static_cast<std::size_t>(retrieved));
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].handle = pointers[i];
    }
    events = std::move(list);
    return AUDIOKIT_OK;
}

}  // namespace game
