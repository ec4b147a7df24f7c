#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "game/services/InputBinding.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/InputStateValue.h"

namespace game {

class PlatformServices;

// The twelve game actions' bindings (0-3 up, down, left, right; 4-11 play actions), each with one
// keyboard-or-mouse binding and one pad binding, their defaults and their storage, and the slot of
// the active input device.
//
// Storage: the pad bindings are a 49-byte record in the platform services' bindings slot (slot 3);
// the key bindings a 145-byte file in the private store. The title menu loads both once the first
// device exists (LoadAndApply); the options screen saves both when it closes (SaveAll).
class InputBindings {
public:
    static constexpr std::int32_t ActionCount = 12;
    static constexpr std::int32_t BindingsSlot = 3;
    // Version byte, then per action an int32 code.
    static constexpr std::size_t PadRecordSize = 1 + 4 * ActionCount;
    // Version byte, then per action kind, key code and mouse button as int32.
    static constexpr std::size_t KeyFileSize = 1 + 12 * ActionCount;
    static constexpr std::uint8_t RecordVersion = 0;
    static const char* const KeyBindingsFileName;

    static InputBindings& Instance();
    // Test-only: the singleton as freshly made (defaults, no device), reading and writing the given
    // platform services (none: PlatformServices::Instance()).
    static void ResetForTests(PlatformServices* services = nullptr);

    explicit InputBindings(PlatformServices* services = nullptr);
    ~InputBindings();
    InputBindings(const InputBindings&) = delete;
    InputBindings& operator=(const InputBindings&) = delete;

    static std::int32_t DefaultPadCode(std::int32_t action);
    static InputBinding DefaultKeyBinding(std::int32_t action);

    // Restore a table to its defaults; the table's changed flag is raised only when an entry
    // differed. ResetAllBindings does the pad table first.
    void ResetPadBindings();
    void ResetKeyBindings();
    void ResetAllBindings();
    // After the options screen wrote an entry: raise the changed flag and hand the table to the
    // device.
    void MarkPadBindingsCustom();
    void MarkKeyBindingsCustom();

    // Loads both tables and hands them to the device.
    void LoadAndApply();
    void SaveAll();
    // Reads slot 3: an empty slot keeps the table; a short or corrupt record resets it.
    void LoadPadBindings();
    // Writes slot 3 when the pad table changed since the last save.
    void SavePadBindings();
    // Reads the key file: no file keeps the table; a short or corrupt file resets it.
    void LoadKeyBindings();
    // Writes the key file when the key table changed since the last save.
    void SaveKeyBindings();
    // The parsers behind the two loads (the slot's or the file's bytes).
    void LoadPadBindingsFrom(std::span<const std::uint8_t> bytes);
    void LoadKeyBindingsFrom(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> WritePadRecord() const;
    std::vector<std::uint8_t> WriteKeyFile() const;

    // The device slot.
    InputDeviceInterface* GetActiveDevice() const noexcept { return activeDevice_.get(); }
    void SetActiveDevice(std::unique_ptr<InputDeviceInterface> device);
    // On the waiting screen: creates the input manager at the first input. Answers 0 and creates
    // nothing once the platform services' start flag is set; -1 while there is no new input;
    // otherwise the new manager's active pad.
    std::int32_t CreateActiveDevice();
    // True in the first update in which input (a pad, a key, a mouse button, a touch) is present;
    // padIndex is the pad that gave it, or -1 (keyboard, mouse or touch).
    bool ScanDevices(std::int32_t& padIndex);
    // True when no device is set or the device is in pointer mode (touch or keyboard play).
    bool GetActiveDeviceFlag() const;
    // Every fixed step: drops the pending mark while the device's pad is not connected.
    void NotifyDeviceIfPending();
    bool IsDevicePending() const noexcept { return devicePending_; }

    std::array<InputBinding, ActionCount> KeyBindings;
    std::array<InputStateValue, ActionCount> PadBindings;
    bool PadBindingsChanged = false;
    bool KeyBindingsChanged = false;

private:
    PlatformServices& Services() const;

    PlatformServices* services_ = nullptr;
    std::unique_ptr<InputDeviceInterface> activeDevice_;
    bool devicePending_ = false;
    bool inputSeenLastScan_ = false;
};

}  // namespace game
