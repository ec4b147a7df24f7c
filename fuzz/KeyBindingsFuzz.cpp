// The key-bindings file from arbitrary bytes. A load either takes the twelve bindings (the file
// writes back as version 0 and the same fields, every binding named as the key enumeration or the
// mouse button names it) or resets the table to its defaults. Nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "game/services/InputBindings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    game::InputBindings bindings;
    const std::vector<std::uint8_t> defaults = bindings.WriteKeyFile();
    bindings.KeyBindingsChanged = true;
    bindings.LoadKeyBindingsFrom(bytes);
    const std::vector<std::uint8_t> written = bindings.WriteKeyFile();
    if (bindings.KeyBindingsChanged) {
        // Taken: the fields as stored.
        if (size < game::InputBindings::KeyFileSize) {
            std::abort();
        }
        std::vector<std::uint8_t> taken(bytes.begin(), bytes.begin() + game::InputBindings::KeyFileSize);
        taken[0] = game::InputBindings::RecordVersion;
        if (written != taken) {
            std::abort();
        }
        for (const game::InputBinding& binding : bindings.KeyBindings) {
            if (binding.Kind != game::InputBinding::KindMouse && binding.KeyCode != 0 && binding.DisplayName.empty()) {
                std::abort();
            }
        }
    } else if (written != defaults) {
        std::abort();
    }
    return 0;
}
