#pragma once

#include <cstdint>

namespace platform {

// Stand-in for the game service's access point: where it would sit, whether it shows highlights
// and whether it is active (visible). Nothing is drawn: the flags are only kept, with a count of
// the changes of the active flag. Main thread only.
class AccessPoint {
public:
    enum class Location : std::int32_t { TopLeading = 0, TopTrailing = 1, BottomLeading = 2, BottomTrailing = 3 };

    static AccessPoint& Shared();

    Location location = Location::TopLeading;
    bool showHighlights = false;

    bool IsActive() const noexcept { return active_; }
    void SetActive(bool active) noexcept {
        active_ = active;
        ++activeWrites_;
    }
    // How often SetActive was called.
    std::int32_t ActiveWrites() const noexcept { return activeWrites_; }
    // Inactive, top leading, no highlights, no writes (tests).
    void Reset() noexcept { *this = AccessPoint(); }

private:
    bool active_ = false;
    std::int32_t activeWrites_ = 0;
};

}  // namespace platform
