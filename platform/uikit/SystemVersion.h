#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Stand-in for the device's system version. Linux has none to report, so it comes from the key
// "system.version" ("major" or "major.minor") of the stand-ins' settings file, and defaults to the
// newest version the code distinguishes, Newest; so both sides of each version test can be run.
struct SystemVersion {
    std::int32_t Major = 0;
    std::int32_t Minor = 0;

    static constexpr std::int32_t NewestMajor = 17;
    static constexpr std::int32_t NewestMinor = 0;

    // The version the settings file of the default private store gives, read now.
    static SystemVersion Current();
    // "17", "14.5"; none for anything else.
    static std::optional<SystemVersion> Parse(std::string_view text);

    bool IsAtLeast(std::int32_t major, std::int32_t minor) const noexcept {
        return Major > major || (Major == major && Minor >= minor);
    }
};

}  // namespace platform
