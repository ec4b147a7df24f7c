#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/base/BinaryWriter.h"

namespace testsupport {

// The two stored forms of the input bindings, field by field as the game reads them: the pad record
// of the bindings slot (version byte, twelve int32 codes: 49 bytes) and the key-bindings file of
// the private store (version byte, twelve times kind, key code, mouse button: 145 bytes). The tests
// and the fuzz seeds write their fixtures with it; the sample bundle holds no bindings.
struct KeyBindingFields {
    std::int32_t Kind = 0;
    std::int32_t KeyCode = 0;
    std::int32_t MouseButton = 4;
};

inline constexpr std::array<std::int32_t, 12> DefaultPadCodes{10, 11, 12, 13, 0, 2, 3, 4, 6, 5, 7, 1};
inline constexpr std::array<KeyBindingFields, 12> DefaultKeyFields{{{0, 87, 4},
                                                                    {0, 83, 4},
                                                                    {0, 65, 4},
                                                                    {0, 68, 4},
                                                                    {0, 32, 4},
                                                                    {1, 65, 0},
                                                                    {0, 69, 4},
                                                                    {0, 160, 4},
                                                                    {1, 65, 1},
                                                                    {0, 86, 4},
                                                                    {0, 81, 4},
                                                                    {0, 9, 4}}};

inline std::vector<std::uint8_t> WritePadBindingsRecord(const std::array<std::int32_t, 12>& codes,
                                                        std::uint8_t version = 0) {
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    writer.WriteByte(version);
    for (const std::int32_t code : codes) {
        writer.WriteInt32(code);
    }
    return bytes;
}

inline std::vector<std::uint8_t> WriteKeyBindingsFile(const std::array<KeyBindingFields, 12>& bindings,
                                                      std::uint8_t version = 0) {
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    writer.WriteByte(version);
    for (const KeyBindingFields& binding : bindings) {
        writer.WriteInt32(binding.Kind);
        writer.WriteInt32(binding.KeyCode);
        writer.WriteInt32(binding.MouseButton);
    }
    return bytes;
}

}  // namespace testsupport
