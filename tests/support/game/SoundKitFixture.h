#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/ContentNames.h"
#include "game/services/SoundManager.h"
#include "platform/audiokit/AudioKit.h"

namespace testsupport {

// The audio kit's test exports, bound from the library the game opened.
struct AudioKitTestHooks {
    static AudioKitTestInstanceInfo Info(game::FmodEventInstanceHandle instance);
    static float Parameter(game::FmodEventInstanceHandle instance, const char* name);
    static float BusVolume(AudioKitBus* bus);
    static bool IsMixerSuspended(game::FmodStudioSystemHandle studio);
    static std::int32_t InstanceCount(game::FmodStudioSystemHandle studio);
    // Interleaved stereo floats from a loopback system.
    static std::vector<float> Render(game::FmodStudioSystemHandle studio, std::int32_t frames);
    static void FailNextCall(const char* function, AudioKitResult result);
    static void UseLoopback(bool enabled);
    static void* Symbol(const char* name);
};

// The audio kit the build made, mixing into a loopback device, over a temporary bundle whose two
// banks hold every event path of the game split as the sample bundle splits them, with all ten
// parameters and both buses. Music plays a looping constant level of MusicLevel, the other sounds
// a one-shot of SoundSeconds at SoundLevel. Each test gets its own sound manager.
class SoundKitFixture : public ::testing::Test {
protected:
    static constexpr std::int32_t SampleRate = 48000;
    static constexpr double MusicLevel = 0.5;
    static constexpr double SoundLevel = 0.25;
    static constexpr double SoundSeconds = 0.05;
    static constexpr std::int32_t SplitNumber = 378;

    void SetUp() override;
    void TearDown() override;

    game::SoundManager& Manager() { return *manager_; }
    const std::string& BundlePath() const noexcept { return bundle_; }
    // Initialises the manager, loads both banks and updates until they are ready.
    void StartManager();
    // The same for another manager (the game's own, for code that plays through it).
    static void StartSoundManager(game::SoundManager& sound);
    // Renders SettleFrames, then answers the mean absolute sample over both channels of the next
    // frames: the library moves a source to a new gain over the first mixing block of a render,
    // up to SettleFrames long.
    static constexpr std::int32_t SettleFrames = 2048;
    double RenderLevel(std::int32_t frames);
    std::vector<float> Render(std::int32_t frames);
    static std::int32_t Frames(double seconds) { return static_cast<std::int32_t>(seconds * SampleRate); }

private:
    std::unique_ptr<game::SoundManager> manager_;
    std::string bundle_;
    std::int32_t musicVolume_ = 0;
    std::int32_t soundVolume_ = 0;
    std::int32_t musicLayerMode_ = 0;
};

}  // namespace testsupport
