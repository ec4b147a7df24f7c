#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace fw {

// The effect binaries packed into the program at build time (tools/PackEffects.cpp), by resource
// name; empty for a name the program does not carry.
std::span<const std::uint8_t> FindBuiltinEffectResource(std::string_view name) noexcept;

}  // namespace fw
