#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace benchsupport {

// Asset-like data for the decompression benchmarks: runs of structured records, text and some
// incompressible bytes; with call instructions, also code whose calls the LZX E8 translation
// rewrites. The same seed every time, so every run measures the same bytes.
inline std::vector<std::uint8_t> MakeAssetLikePayload(std::size_t size, bool withCallInstructions) {
    std::mt19937 random(99);
    std::vector<std::uint8_t> data;
    data.reserve(size);
    const std::string words[] = {"sprite ", "room ", "door ", "floor ", "enemy ", "pickup ", "atlas ", "frame "};
    const unsigned kinds = withCallInstructions ? 5 : 4;
    while (data.size() < size) {
        switch (random() % kinds) {
        case 0:
            for (int i = 0; i < 64; ++i) {
                data.push_back(static_cast<std::uint8_t>(random()));
            }
            break;
        case 1:
            for (int i = 0; i < 32; ++i) {
                const std::string& word = words[random() % 8];
                data.insert(data.end(), word.begin(), word.end());
            }
            break;
        case 2:
            if (withCallInstructions) {
                for (int i = 0; i < 16; ++i) {
                    const std::uint32_t target = random() % 4096;
                    data.insert(data.end(), {0x55, 0xE8, static_cast<std::uint8_t>(target),
                                             static_cast<std::uint8_t>(target >> 8), 0, 0});
                }
                break;
            }
            [[fallthrough]];
        default:
            for (int i = 0; i < 48; ++i) {
                const std::uint32_t value = random() % 256;
                data.insert(data.end(), {static_cast<std::uint8_t>(value), 0, 0, 0, 0xFF, 0xFF, 0, 0});
            }
            break;
        }
    }
    data.resize(size);
    return data;
}

}  // namespace benchsupport
