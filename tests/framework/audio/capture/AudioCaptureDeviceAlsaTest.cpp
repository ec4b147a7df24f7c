// Capture through a real capture device: the sound library's ALSA backend over ALSA's null PCM,
// which runs the whole capture path without a microphone. This executable sets up its own ALSA
// configuration and backend list before the sound library is first opened, which is why it is a
// test program of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "framework/audio/AudioCaptureDevice.h"
#include "framework/audio/AudioController.h"
#include "framework/audio/AudioErrors.h"
#include "framework/audio/SoundClip.h"
#include "framework/base/Ticks.h"

namespace {

// Set up before main, so before the sound library reads its settings; removed at exit.
struct AlsaNullConfig {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("stonewake-alsa-" + std::to_string(getpid()));

    AlsaNullConfig() {
        std::filesystem::create_directories(dir);
        const auto config = dir / "asoundrc";
        std::ofstream(config) << "pcm.!default {\n    type null\n}\n";
        setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
        // Playback stays on the null backend; capture, which it lacks, falls through to ALSA.
        setenv("ALSOFT_DRIVERS", "null,alsa", 1);
    }
    ~AlsaNullConfig() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

const AlsaNullConfig alsaConfig;
const bool alsaNullCapture = true;

class AudioCaptureDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(alsaNullCapture);
        fw::SoundClip::ShutdownAudio();
        fw::SoundClip::ResetAudioSystemForTests();
        fw::AudioController::SetOutput(fw::AudioController::Output::Loopback);
    }
    void TearDown() override {
        fw::SoundClip::ShutdownAudio();
        fw::SoundClip::ResetAudioSystemForTests();
    }
};

}  // namespace

TEST_F(AudioCaptureDevice, CapturesThroughAlsasNullDevice) {
    const auto& all = fw::AudioCaptureDevice::All();
    ASSERT_FALSE(all.empty());
    const auto device = fw::AudioCaptureDevice::Default();
    ASSERT_NE(device, nullptr);

    device->SetBufferDuration(100 * fw::TicksPerMillisecond);
    device->Start();
    EXPECT_EQ(device->State(), fw::CaptureState::Started);
    device->Start();  // already started: nothing happens

    std::vector<std::uint8_t> buffer(10, 0xAB);
    EXPECT_EQ(device->GetData(buffer), 0);  // nobody listens: nothing is queued for reading

    int ready = 0;
    std::int32_t read = -1;
    fw::Subscription subscription = device->BufferReady().Subscribe([&](fw::AudioCaptureDevice& sender) {
        ++ready;
        read = sender.GetData(buffer, 0, 5);  // an odd count reads whole samples only
    });
    // The null PCM has samples waiting at once: the first frame's upkeep raises the event.
    fw::AudioCaptureDevice::UpdateAll();
    ASSERT_GT(ready, 0);
    EXPECT_EQ(read, 4);
    // The null PCM hands over its samples without filling them in; what matters is that nothing
    // was written past the two whole samples asked for.
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin() + 4, buffer.end()), std::vector<std::uint8_t>(6, 0xAB));
    EXPECT_THROW(device->GetData(buffer, 8, 4), fw::ArgumentOutOfRangeError);

    device->Stop();
    EXPECT_EQ(device->State(), fw::CaptureState::Stopped);
    device->Start();
    fw::SoundClip::ShutdownAudio();  // disposing the controller stops every device
    EXPECT_EQ(device->State(), fw::CaptureState::Stopped);
}
