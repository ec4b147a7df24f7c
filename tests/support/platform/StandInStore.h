#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/PrivateStore.h"

namespace testsupport {

// A private store of the test's own: while it lives XDG_DATA_HOME names a fresh temporary folder,
// so the product finds its store there as it would in the user's home, and the stand-ins (game
// service, tracking, rating prompt, consent SDK, access point, main queue) start as on a fresh
// device. Destruction waits for their background work, resets them and removes the folder.
class StandInStore {
public:
    StandInStore();
    ~StandInStore();
    StandInStore(const StandInStore&) = delete;
    StandInStore& operator=(const StandInStore&) = delete;

    platform::PrivateStore Store() const { return platform::PrivateStore::Default(); }
    const std::filesystem::path& DataHome() const noexcept { return dataHome_; }
    // Replaces the stand-ins' settings file with the text.
    void WriteSettings(const std::string& text) const;

private:
    static void ResetStandIns();

    std::filesystem::path dataHome_;
    std::optional<std::string> previous_;
};

std::vector<std::uint8_t> BytesOf(const std::string& text);

}  // namespace testsupport
