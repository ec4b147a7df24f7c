/*
 * Hashes the text's bytes as unsigned values with FNV-1a, so the result depends on its encoding,
 * not on locale.
 */
#include "framework/host/InputTextHash.h"

#include <span>

#include "framework/base/Fnv1aHash.h"

namespace fw {

std::int32_t InputTextHash(const std::optional<std::string>& text) noexcept {
    if (!text) {
        return 0;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text->data());
    return Fnv1aHash::HashBytes(std::span<const std::uint8_t>(bytes, text->size()));
}

}  // namespace fw
