#include "tests/support/platform/StandInStore.h"

#include <stdlib.h>

#include <stdexcept>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/gamekit/AccessPoint.h"
#include "platform/gamekit/LocalPlayer.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/storage/StandInSettings.h"
#include "platform/storekit/StoreReview.h"
#include "platform/tracking/TrackingManager.h"

namespace testsupport {

StandInStore::StandInStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stonewake-store-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder for the private store");
    }
    dataHome_ = pattern;
    if (const char* previous = std::getenv("XDG_DATA_HOME"); previous != nullptr) {
        previous_ = previous;
    }
    setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    ResetStandIns();
}

StandInStore::~StandInStore() {
    ResetStandIns();
    // An empty optional means the variable was unset before, which is not the same as set to an
    // empty text.
    if (previous_) {
        setenv("XDG_DATA_HOME", previous_->c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dataHome_, ignored);
}

void StandInStore::ResetStandIns() {
    platform::LocalPlayer::Local().Reset();
    platform::TrackingManager::Shared().Reset();
    platform::MainQueue::Shared().Reset();
    platform::AccessPoint::Shared().Reset();
    platform::ConsentSdk::Reset();
    platform::StoreReview::Reset();
}

void StandInStore::WriteSettings(const std::string& text) const {
    Store().Write(platform::StandInSettings::FileName, BytesOf(text));
}

std::vector<std::uint8_t> BytesOf(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

}  // namespace testsupport
