/*
 * Tells an empty slot from a controller and gives each kind a printable name.
 */
#pragma once

#include <cstdint>
#include <string>

namespace fw {

enum class PadKind : std::int32_t {
    NoDevice = 0,
    Controller = 1,
};

inline std::string PadKindName(PadKind kind) {
    switch (kind) {
        case PadKind::NoDevice:
            return "NoDevice";
        case PadKind::Controller:
            return "Controller";
    }
    // Values outside the enumerators print as numbers, so 7 gives "7".
    return std::to_string(static_cast<std::int32_t>(kind));
}

}  // namespace fw
