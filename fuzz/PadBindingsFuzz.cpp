// The pad-bindings record from arbitrary bytes, as the bindings slot hands them over. A load either
// takes the twelve codes (the record writes back as version 0 and the same codes) or resets the
// table to its defaults; an empty slot keeps the table. Nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "game/services/InputBindings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    game::InputBindings bindings;
    const std::vector<std::uint8_t> defaults = bindings.WritePadRecord();
    bindings.PadBindingsChanged = true;
    bindings.LoadPadBindingsFrom(bytes);
    const std::vector<std::uint8_t> written = bindings.WritePadRecord();
    if (size == 0) {
        if (written != defaults || !bindings.PadBindingsChanged) {
            std::abort();
        }
        return 0;
    }
    if (size >= game::InputBindings::PadRecordSize) {
        std::vector<std::uint8_t> taken(bytes.begin(), bytes.begin() + game::InputBindings::PadRecordSize);
        taken[0] = game::InputBindings::RecordVersion;
        if (written != taken) {
            std::abort();
        }
    } else if (written != defaults || bindings.PadBindingsChanged) {
        std::abort();
    }
    return 0;
}
