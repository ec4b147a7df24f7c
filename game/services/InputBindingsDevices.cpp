/*
 * Turns the first input on a pad, key, mouse button or touch into the active input manager.
 * CreateActiveDevice asks ScanDevices whether input has newly appeared, then uses the pad index it
 * reports to choose the new manager's starting pad and kind. ScanDevices keeps what it saw in
 * inputSeenLastScan_, so one call affects the answer of the next.
 */
#include <memory>

#include "framework/host/KeyboardInput.h"
#include "framework/host/PadInput.h"
#include "framework/host/PointerInput.h"
#include "framework/host/TouchInputFacade.h"
#include "game/services/InputBindings.h"
#include "game/services/InputManager.h"
#include "game/services/PlatformServices.h"

// The operations of InputBindings on its device slot: the first input on the waiting screen and the
// creation of the input manager.

namespace game {

namespace {

bool PadShowsInput(const fw::PadState& state) {
    return state.Buttons.Bits != fw::PadButton::None || state.DirectionPad != fw::PadDirectionPad{} ||
           state.Triggers != fw::PadTriggers{};
}

constexpr std::uint8_t AllPointerButtons = fw::PointerSnapshot::Bit1 | fw::PointerSnapshot::Bit2 |
                                           fw::PointerSnapshot::Bit3 | fw::PointerSnapshot::Bit4 |
                                           fw::PointerSnapshot::Bit5;

}  // namespace

bool InputBindings::ScanDevices(std::int32_t& padIndex) {
    padIndex = -1;
    bool found = false;
    // The lowest index wins when several pads show input at once.
    for (std::int32_t index = 0; index < InputManager::PadCount && !found; ++index) {
        if (PadShowsInput(fw::PadInput::GetState(index))) {
            padIndex = index;
            found = true;
        }
    }
    if (!found) {
        found = fw::KeyboardInput::GetState().PressedKeyCount() > 0 ||
                (fw::PointerInput::GetState().Buttons & AllPointerButtons) != 0;
    }
    // A touch means touch play, even when a pad showed input in the same update.
    for (const fw::TouchPoint& touch : fw::TouchInputFacade::GetState()) {
        if (touch.State != fw::TouchPointState::None) {
            padIndex = -1;
            found = true;
        }
    }
    // Only the change from no input to input counts: a button held over three scans answers true,
    // false, false, and a scan without input must come before the next true.
    const bool appeared = found && !inputSeenLastScan_;
    inputSeenLastScan_ = found;
    return appeared;
}

std::int32_t InputBindings::CreateActiveDevice() {
    if (Services().GetStartFlag()) {
        return 0;
    }
    std::int32_t padIndex = -1;
    if (!ScanDevices(padIndex)) {
        return -1;
    }
    devicePending_ = true;
    if (padIndex >= 0) {
        SetActiveDevice(std::make_unique<InputManager>(padIndex, InputDeviceInterface::KindPad));
        return padIndex;
    }
    // Key, mouse and touch play still needs a pad index, so the first connected pad is taken: with
    // only pad 2 plugged in, the manager starts on pad 2 in the keyboard kind and 2 is returned.
    for (std::int32_t index = 0; index < InputManager::PadCount; ++index) {
        if (fw::PadInput::GetState(index).Connected) {
            SetActiveDevice(std::make_unique<InputManager>(index, InputDeviceInterface::KindKeyboard));
            return index;
        }
    }
    SetActiveDevice(std::make_unique<InputManager>(0, InputDeviceInterface::KindKeyboard));
    return 0;
}

}  // namespace game
