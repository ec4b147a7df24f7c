#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "tests/e2e/driver/ScriptedPlayer.h"

namespace platform {
class ScriptedControllerSource;
struct ExtendedGamepad;
}  // namespace platform

namespace e2e {

// A game controller with the full profile, as the product sees one: a scripted source installed in the
// platform's controller list, whose controller the framework's pads read and give a player index. Bound
// actions press the element that the game's pad bindings hold at the time of the press; Confirm and Back
// are the pad's menu buttons (A and B, exchanged when the settings swap them) and Pause is Start. The
// controller can be plugged in and out during a run (a device switch).
class PadPlayer final : public ScriptedPlayer {
public:
    // Installs the scripted controller list (before the next refresh); connected: a controller is in it.
    explicit PadPlayer(Script& script, bool connected = true);

    InputPath Path() const override { return InputPath::Pad; }
    void Hold(Action action) override;
    void Release(Action action) override;
    bool IsHeld(Action action) const override;
    // A pad has no pointer.
    bool Click(fw::IntPoint2 point) override;

    // Plugs the controller in (nothing held) or pulls it out, from the next refresh on.
    void Connect();
    void Disconnect();
    bool IsConnected() const noexcept { return connected_; }

    // The pad code (the game's binding codes: 0 A ... 15 Back) an action presses now.
    static std::int32_t CodeFor(Action action);
    // Sets the element of a pad code in a profile; false for a code the profile has no element for.
    static bool PressCode(platform::ExtendedGamepad& profile, std::int32_t code);

private:
    // Hands the held elements to the controller before the next refresh.
    void Publish();

    std::shared_ptr<platform::ScriptedControllerSource> source_;
    std::array<bool, ActionCount> held_{};
    std::array<std::int32_t, ActionCount> heldCode_{};
    bool connected_ = false;
};

}  // namespace e2e
