/*
 * Passes each input update to the active device, or tries to create one when there is none yet.
 * The bindings are loaded once, as soon as a device exists and no sync is pending.
 */
#include "game/menus/MenuScreen.h"

#include "game/services/InputBindings.h"
#include "game/services/PlatformServices.h"
#include "game/services/PlayerProfile.h"

namespace game {

void MenuScreen::UpdateInput(bool platformActive) {
    InputBindings& bindings = InputBindings::Instance();
    PlatformServices& services = PlatformServices::Instance();
    if (InputDeviceInterface* device = bindings.GetActiveDevice()) {
        // This catches up when the device was created while a sync was still running.
        if (!bindingsLoaded_ && !services.IsSyncPending()) {
            bindingsLoaded_ = true;
            bindings.LoadAndApply();
        }
        device->HandleMenuInput(platformActive);
        return;
    }
    // Past the title already (the start flag is set) nothing more is created.
    if (bindings.CreateActiveDevice() < 0 || bindings.GetActiveDevice() == nullptr) {
        return;
    }
    // The defaults go in before the bindings are loaded and applied.
    PlayerProfile::Instance().ResetToDefaults();
    services.SetStartFlag();
    if (!services.IsSyncPending()) {
        bindingsLoaded_ = true;
        bindings.LoadAndApply();
    }
}

}  // namespace game
