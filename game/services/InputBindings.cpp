/*
 * Keeps the pad and key binding tables for the twelve actions, their defaults and their storage,
 * and owns the active input device. Pad bindings live in a platform data slot and key bindings in
 * a local file, each with a changed flag that decides whether a save writes anything. Loading
 * overwrites a table in place and falls back to defaults when the data cannot be read. The device
 * may work on its own copy, so edits must be followed by a Mark call, and loading goes through
 * LoadAndApply, for ApplyBindings to run.
 */
#include "game/services/InputBindings.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <utility>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"
#include "game/services/PlatformServices.h"

namespace game {

namespace {

// Indexed by action number, so the order of the entries is the meaning of the table.
constexpr std::array<std::int32_t, InputBindings::ActionCount> DefaultPadCodes{
    PadCode::DirectionUp, PadCode::DirectionDown, PadCode::DirectionLeft, PadCode::DirectionRight,
    PadCode::A,           PadCode::X,             PadCode::Y,             PadCode::RightShoulder,
    PadCode::RightTrigger, PadCode::LeftShoulder, PadCode::LeftTrigger,   PadCode::B};

// Key codes of the default key bindings; actions 5 and 8 default to mouse buttons instead.
constexpr std::array<std::int32_t, InputBindings::ActionCount> DefaultKeyCodes{87, 83, 65, 68, 32, -1,
                                                                                69, 160, -1, 86, 81, 9};
constexpr std::int32_t MouseDefaultAction5 = 0;
constexpr std::int32_t MouseDefaultAction8 = 1;

// Has to be asked before DefaultKeyCodes is used, because the entries for actions 5 and 8 there
// are only the filler -1.
std::optional<std::int32_t> DefaultMouseButton(std::int32_t action) {
    if (action == 5) {
        return MouseDefaultAction5;
    }
    if (action == 8) {
        return MouseDefaultAction8;
    }
    return std::nullopt;
}

void CheckAction(std::int32_t action) {
    if (action < 0 || action >= InputBindings::ActionCount) {
        throw fw::ArgumentOutOfRangeError("action " + std::to_string(action) + " is not 0-11");
    }
}

// A stored table: the version byte, then each entry's own fields.
template <typename Table>
std::vector<std::uint8_t> WriteTable(const Table& table, std::size_t size) {
    std::vector<std::uint8_t> bytes;
    // The size only reserves memory; the entries decide how many bytes are written.
    bytes.reserve(size);
    fw::BinaryWriter writer(bytes);
    writer.WriteByte(InputBindings::RecordVersion);
    for (const auto& entry : table) {
        entry.Write(writer);
    }
    return bytes;
}

// Reads a stored table over the entries (the version byte is not read); false when the bytes end
// early or hold an entry that cannot be.
template <typename Table>
bool ReadTable(Table& table, std::span<const std::uint8_t> bytes) {
    try {
        fw::BinaryReader reader(bytes);
        // The byte must still be consumed, or each following field would be read one byte off.
        reader.ReadByte();
        // Entries are replaced one by one, so a failure midway leaves a mix of new and old.
        // Callers must reset the table when this answers false.
        for (auto& entry : table) {
            entry.Read(reader);
        }
        return true;
    } catch (const fw::Error&) {
        return false;
    }
}

// Created on first use by Instance. ResetForTests replaces the object, which ends the life of any
// reference obtained earlier.
std::unique_ptr<InputBindings>& Storage() {
    static std::unique_ptr<InputBindings> instance;
    return instance;
}

}  // namespace

const char* const InputBindings::KeyBindingsFileName = "keybindings.bin";

InputBindings& InputBindings::Instance() {
    std::unique_ptr<InputBindings>& instance = Storage();
    if (!instance) {
        instance = std::make_unique<InputBindings>();
    }
    return *instance;
}

void InputBindings::ResetForTests(PlatformServices* services) {
    Storage() = std::make_unique<InputBindings>(services);
}

InputBindings::InputBindings(PlatformServices* services) : services_(services) {
    ResetPadBindings();
    ResetKeyBindings();
    // The resets above compare the new, still unset entries with the defaults and raise the flags.
    // Lowering them afterwards keeps fresh defaults from being saved as if they were a player's
    // change.
    PadBindingsChanged = false;
    KeyBindingsChanged = false;
}

InputBindings::~InputBindings() = default;

// Resolved at each use and not in the constructor, so building the bindings does not itself need
// the platform services.
PlatformServices& InputBindings::Services() const {
    return services_ != nullptr ? *services_ : PlatformServices::Instance();
}

std::int32_t InputBindings::DefaultPadCode(std::int32_t action) {
    CheckAction(action);
    return DefaultPadCodes[static_cast<std::size_t>(action)];
}

InputBinding InputBindings::DefaultKeyBinding(std::int32_t action) {
    CheckAction(action);
    if (const std::optional<std::int32_t> button = DefaultMouseButton(action)) {
        return InputBinding::Mouse(*button);
    }
    return InputBinding(DefaultKeyCodes[static_cast<std::size_t>(action)]);
}

// Compares the whole table before overwriting it, since afterwards no difference could be seen.
// The flag is only ever raised here: resetting a table that already holds the defaults causes no
// save, and an earlier unsaved change stays marked.
void InputBindings::ResetPadBindings() {
    for (std::int32_t action = 0; action < ActionCount; ++action) {
        InputStateValue& entry = PadBindings[static_cast<std::size_t>(action)];
        if (!entry.HasCode(DefaultPadCode(action))) {
            PadBindingsChanged = true;
        }
    }
    for (std::int32_t action = 0; action < ActionCount; ++action) {
        PadBindings[static_cast<std::size_t>(action)] = InputStateValue(DefaultPadCode(action));
    }
}

void InputBindings::ResetKeyBindings() {
    for (std::int32_t action = 0; action < ActionCount; ++action) {
        const InputBinding& entry = KeyBindings[static_cast<std::size_t>(action)];
        const std::optional<std::int32_t> button = DefaultMouseButton(action);
        // A mouse default is compared by button and the others by key code, so the filler -1 is
        // never compared.
        const bool same = button ? entry.IsMouseButton(*button)
                                 : entry.IsKey(DefaultKeyCodes[static_cast<std::size_t>(action)]);
        if (!same) {
            KeyBindingsChanged = true;
        }
    }
    for (std::int32_t action = 0; action < ActionCount; ++action) {
        KeyBindings[static_cast<std::size_t>(action)] = DefaultKeyBinding(action);
    }
}

void InputBindings::ResetAllBindings() {
    ResetPadBindings();
    ResetKeyBindings();
}

// To be called after PadBindings has been edited: it marks the table for saving and lets the
// active device pick up the new entries at once.
void InputBindings::MarkPadBindingsCustom() {
    PadBindingsChanged = true;
    if (activeDevice_) {
        activeDevice_->ApplyBindings();
    }
}

void InputBindings::MarkKeyBindingsCustom() {
    KeyBindingsChanged = true;
    if (activeDevice_) {
        activeDevice_->ApplyBindings();
    }
}

void InputBindings::LoadAndApply() {
    LoadPadBindings();
    LoadKeyBindings();
    // Applied once, after both tables are loaded, so the device does not pick up a half-loaded
    // set.
    if (activeDevice_) {
        activeDevice_->ApplyBindings();
    }
}

void InputBindings::SaveAll() {
    SavePadBindings();
    SaveKeyBindings();
}

void InputBindings::LoadPadBindings() {
    const std::optional<PlatformServices::Bytes> bytes = Services().GetSlotData(BindingsSlot);
    // An absent slot is not an error; the bindings stay as they are.
    if (!bytes) {
        return;
    }
    LoadPadBindingsFrom(*bytes);
}

void InputBindings::LoadPadBindingsFrom(std::span<const std::uint8_t> bytes) {
    // Empty data counts as nothing stored and keeps the current table. The key loader differs:
    // there empty data fails to read and brings the defaults back.
    if (!bytes.empty() && !ReadTable(PadBindings, bytes)) {
        ResetPadBindings();
        PadBindingsChanged = false;
    }
}

std::vector<std::uint8_t> InputBindings::WritePadRecord() const { return WriteTable(PadBindings, PadRecordSize); }

void InputBindings::SavePadBindings() {
    if (!PadBindingsChanged) {
        return;
    }
    PadBindingsChanged = false;
    Services().SetSlotData(BindingsSlot, WritePadRecord());
}

void InputBindings::LoadKeyBindings() {
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = PlatformServices::LoadLocal(KeyBindingsFileName);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "stonewake: the key bindings could not be read, defaults apply: %s\n", error.what());
        ResetKeyBindings();
        // With the flag lowered, a later save leaves the unreadable file alone until a binding is
        // really changed.
        KeyBindingsChanged = false;
        return;
    }
    if (bytes) {
        LoadKeyBindingsFrom(*bytes);
    }
}

void InputBindings::LoadKeyBindingsFrom(std::span<const std::uint8_t> bytes) {
    if (!ReadTable(KeyBindings, bytes)) {
        ResetKeyBindings();
        KeyBindingsChanged = false;
    }
}

std::vector<std::uint8_t> InputBindings::WriteKeyFile() const { return WriteTable(KeyBindings, KeyFileSize); }

void InputBindings::SaveKeyBindings() {
    if (!KeyBindingsChanged) {
        return;
    }
    try {
        PlatformServices::SaveLocal(WriteKeyFile(), KeyBindingsFileName);
        // Lowered only once SaveLocal has returned, so a failed write is still pending.
        KeyBindingsChanged = false;
    } catch (const std::exception& error) {
        // The old file stays whole; the flag stays raised so that the next save tries again.
        std::fprintf(stderr, "stonewake: the key bindings were not saved, the old file stays: %s\n", error.what());
    }
}

// Takes ownership and destroys the previous device. ApplyBindings is not called here, so a new
// GamepadDevice works with unset bindings until something calls it.
void InputBindings::SetActiveDevice(std::unique_ptr<InputDeviceInterface> device) {
    activeDevice_ = std::move(device);
}

// Having no device counts as pointer mode, so callers need no separate null check.
bool InputBindings::GetActiveDeviceFlag() const { return !activeDevice_ || activeDevice_->IsPointerMode(); }

// Lowers the pending mark once the active device reports that its pad is not connected. Without a
// device, or with the pad still connected, the mark stays; the device is only queried.
void InputBindings::NotifyDeviceIfPending() {
    if (activeDevice_ && devicePending_ && !activeDevice_->IsPadConnected()) {
        devicePending_ = false;
    }
}

}  // namespace game
