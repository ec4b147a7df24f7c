#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace game {

// Where the user-settings file lives: slot 1 of the platform services (a local file of the private
// store, mirrored to the saved game).
class SaveStorage {
public:
    // The settings file's bytes; none when there is none yet or it is empty.
    static std::optional<std::vector<std::uint8_t>> ReadSettingsFile();
    // Replaces the settings file; a failed write is logged and keeps the old file.
    static void WriteSettingsFile(std::span<const std::uint8_t> bytes);
};

}  // namespace game
