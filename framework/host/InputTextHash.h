#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fw {

// The hash of an identifying text of an input device: 0 for an absent text.
std::int32_t InputTextHash(const std::optional<std::string>& text) noexcept;

}  // namespace fw
