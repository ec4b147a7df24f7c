#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/PrivateStore.h"

namespace platform {

// The answers the platform stand-ins give where a device would ask its user or report its own
// state: the game service's sign-in, the tracking authorisation, the system version. They come from
// one text file of the private store, FileName, read afresh on each question so that a test or a
// player can change them between runs:
//
//   # comment
//   gamekit.sign-in = signed-in        (signed-in, refused or screen)
//   gamekit.sign-in-screen = signed-in (what the sign-in screen answers when it closes)
//   tracking.status = denied           (not-determined, restricted, denied, authorized or 0-3)
//   tracking.answer = denied           (what a request answers while the status is not determined)
//   system.version = 17.0
//
// A line that is not "key = value" is reported on standard error with its number and skipped; the
// other lines still count. A missing file means every default. It does not write the file.
class StandInSettings {
public:
    static constexpr const char* FileName = "platform-settings.txt";

    // The settings file of the store, read now; an unreadable file is reported and gives defaults.
    static StandInSettings Read(const PrivateStore& store);
    // The settings file of the default store; defaults when there is no store folder.
    static StandInSettings ReadDefault();
    // Parses the file's text; each bad line adds one message to Problems.
    static StandInSettings Parse(std::string_view text);

    // The value of a key, trimmed; none when the key is absent. A later line wins over an earlier.
    std::optional<std::string> Get(std::string_view key) const;
    const std::vector<std::string>& Problems() const noexcept { return problems_; }
    // Reports one value of a key that its reader did not understand (on standard error).
    static void ReportBadValue(std::string_view key, std::string_view value, std::string_view expected);

private:
    std::map<std::string, std::string, std::less<>> values_;
    std::vector<std::string> problems_;
};

}  // namespace platform
