#pragma once

namespace fw {
class iOSGameViewController;
}

namespace game {

// Placeholder until the platform services land: no game service and no saved-game synchronisation
// exist on Linux yet, so nothing is ever pending and the access point is only remembered.
class PlatformServices {
public:
    static PlatformServices& Instance() {
        static PlatformServices instance;
        return instance;
    }

    // Starts the services over the game's view controller; here it only marks them started.
    void Initialize(fw::iOSGameViewController&) { initialized_ = true; }
    bool IsInitialized() const noexcept { return initialized_; }
    void RequestTrackingAuthorization() {}
    // Called every fixed step with whether the game-service access point should show.
    void Update(bool showAccessPoint) { accessPointShown_ = showAccessPoint; }
    bool IsAccessPointShown() const noexcept { return accessPointShown_; }
    // True while the saved-game synchronisation runs; never, here.
    bool IsSyncPending() const noexcept { return false; }

private:
    bool initialized_ = false;
    bool accessPointShown_ = false;
};

}  // namespace game
