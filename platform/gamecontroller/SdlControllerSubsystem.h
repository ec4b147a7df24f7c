#pragma once

#include <string>

union SDL_Event;

namespace platform {

// SDL's game-controller subsystem for as long as the object lives, so that the controller list sees
// the desktop's pads; each display driver owns one. SDL counts starts and stops, so a driver and a
// test may both hold it. Pads plugged in or pulled out while running are found on every read of the
// list; a driver that receives SDL's device events passes them to HandleDeviceEvent, which brings
// the list up to date at once (a pulled pad is closed then, not at the next read).
//
// Without a window nobody drains SDL's event queue, so a driver that asks for it (the headless one)
// has SDL keep no pad events at all; pad state and hot-plugging do not depend on them.
class SdlControllerSubsystem {
public:
    enum class PadEvents { Queued, Dropped };

    explicit SdlControllerSubsystem(PadEvents events);
    ~SdlControllerSubsystem();
    SdlControllerSubsystem(const SdlControllerSubsystem&) = delete;
    SdlControllerSubsystem& operator=(const SdlControllerSubsystem&) = delete;

    // False with the reason when SDL could not start it (the run goes on without pads).
    bool Started() const noexcept { return started_; }
    const std::string& Reason() const noexcept { return reason_; }

    // True when the event was a pad being added, removed or remapped; the list is then refreshed.
    static bool HandleDeviceEvent(const SDL_Event& event);

private:
    bool started_ = false;
    bool eventsChanged_ = false;
    int joystickEvents_ = 0;
    int controllerEvents_ = 0;
    std::string reason_;
};

}  // namespace platform
