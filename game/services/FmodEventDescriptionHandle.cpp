#include "game/services/FmodEventDescriptionHandle.h"

#include <vector>

#include "game/services/FmodStringMarshal.h"

namespace game {

namespace {

constexpr int FirstPathBufferSize = 256;

}  // namespace

FmodResult FmodEventDescriptionHandle::GetPath(std::optional<std::string>& path) const {
    path.reset();
    FmodStringMarshal::Lease encoder;
    std::vector<char> buffer(FirstPathBufferSize, '\0');
    int retrieved = 0;
    const auto getPath = FmodKitApi::Get().FMOD_Studio_EventDescription_GetPath;
    FmodResult result = FmodKitApi::Call(getPath, handle, buffer.data(), FirstPathBufferSize, &retrieved);
    // One retry at the size the kit asked for; a size that makes no sense is the kit's answer.
    if (result == AUDIOKIT_ERR_TRUNCATED && retrieved > 0) {
        buffer.assign(static_cast<std::size_t>(retrieved), '\0');
        result = FmodKitApi::Call(getPath, handle, buffer.data(), retrieved, &retrieved);
    }
    if (result == AUDIOKIT_OK) {
        // The kit promised a 0 within the buffer; the last byte makes sure of it.
        buffer.back() = '\0';
        path = encoder->StringFromNative(buffer.data());
    }
    return result;
}

}  // namespace game
