/*
 * Passes the settings file's bytes straight to and from slot 1 of the platform services, adding no
 * checks of its own.
 */
#include "game/services/SaveStorage.h"

#include "game/services/PlatformServices.h"

namespace game {

std::optional<std::vector<std::uint8_t>> SaveStorage::ReadSettingsFile() {
    return PlatformServices::Instance().GetSlot1Data();
}

bool SaveStorage::WriteSettingsFile(std::span<const std::uint8_t> bytes) {
    return PlatformServices::Instance().SetSlot1Data(bytes);
}

}  // namespace game
