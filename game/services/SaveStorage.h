#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace game {

// Where the user-settings file lives: slot 1 of the platform services, settings.txt in the private
// store (written through a temporary file and a rename), mirrored to the saved game.
class SaveStorage {
public:
    // The settings file's bytes; none when there is none yet or it is empty.
    static std::optional<std::vector<std::uint8_t>> ReadSettingsFile();
    // Replaces the settings file and answers true; a failed write is logged, keeps the old file and
    // answers false.
    static bool WriteSettingsFile(std::span<const std::uint8_t> bytes);
};

}  // namespace game
