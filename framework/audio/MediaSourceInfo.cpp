/*
 * Reports a single source and falls back to a fixed name when the host name is unavailable or
 * empty.
 */
#include "framework/audio/MediaSourceInfo.h"

#include <unistd.h>

#include <array>

namespace fw {

std::vector<MediaSourceInfo> MediaSourceInfo::GetAvailable() {
    std::array<char, 256> host{};
    std::string name = "Local device";
    // Withholding the last byte keeps a terminating zero there.
    if (::gethostname(host.data(), host.size() - 1) == 0 && host[0] != '\0') {
        name = host.data();
    }
    return {MediaSourceInfo(name, MediaSourceKind::LocalDevice)};
}

}  // namespace fw
