#pragma once

#include <memory>

#include "framework/host/DeviceSettingsManager.h"
#include "framework/host/GameHost.h"

namespace app {

// Until the game exists: a bare host that clears the screen to one colour every frame, so that a
// window opens and shows the loop running.
class StandInGame : public fw::GameHost {
public:
    static constexpr float ClearRed = 0.10f;
    static constexpr float ClearGreen = 0.30f;
    static constexpr float ClearBlue = 0.60f;

    StandInGame();
    ~StandInGame() override;

protected:
    void Draw(const fw::FrameTime& time) override;

private:
    std::unique_ptr<fw::DeviceSettingsManager> deviceManager_;
};

}  // namespace app
