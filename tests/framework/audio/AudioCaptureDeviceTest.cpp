/*
 * Checks capture-device listing, buffer settings and range checks on a machine with no microphone.
 * The device list is static state shared by the tests: it is filled from a specifier string, and
 * the listing test empties it again before it ends. Devices built directly by name stay stopped
 * throughout, so reads on them copy nothing.
 */
#include "framework/audio/AudioCaptureDevice.h"

#include <gtest/gtest.h>

#include "framework/audio/AudioErrors.h"
#include "framework/base/Ticks.h"
#include "tests/framework/audio/LoopbackAudio.h"


TEST_F(AudioCaptureDevice, ListIsEmptyWithoutACaptureBackend) {
    // Tests run with only the null backend, which captures nothing.
    EXPECT_TRUE(fw::AudioCaptureDevice::All().empty());
    EXPECT_EQ(fw::AudioCaptureDevice::Default(), nullptr);
    fw::AudioCaptureDevice named("no such microphone");
    EXPECT_THROW(named.Start(), fw::NoCaptureDeviceError);
    EXPECT_EQ(named.State(), fw::CaptureState::Stopped);
    fw::AudioCaptureDevice unnamed;
    EXPECT_THROW(unnamed.Start(), fw::NoCaptureDeviceError);
    fw::AudioCaptureDevice::UpdateAll();
    fw::AudioCaptureDevice::StopAll();
}

TEST_F(AudioCaptureDevice, ListIsBuiltFromSpecifiers) {
    // The literal's own terminator follows the last \0, so the array ends in two NUL bytes, which
    // closes the list after three names.
    const char specifiers[] = "Mic A\0Mikrofon \xc3\xa4\xc3\xb6\0Mic C\0";
    fw::AudioCaptureDevice::PopulateFrom(specifiers, "Mic C");
    const auto& all = fw::AudioCaptureDevice::All();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(*all[1]->Name(), "Mikrofon \xc3\xa4\xc3\xb6");
    EXPECT_EQ(*all[2]->Name(), "Mic C");
    EXPECT_EQ(fw::AudioCaptureDevice::Default(), all[2]);
    // A null specifier string clears the shared list rather than leaving the three devices in it.
    fw::AudioCaptureDevice::PopulateFrom(nullptr, "");
    EXPECT_TRUE(fw::AudioCaptureDevice::All().empty());
}

TEST_F(AudioCaptureDevice, BufferDurationRangeAndSizes) {
    fw::AudioCaptureDevice device("mic");
    for (const int ms : {100, 1000, 550}) {
        EXPECT_NO_THROW(device.SetBufferDuration(ms * fw::TicksPerMillisecond)) << ms;
    }
    // 99 and 1010 fall just outside 100 to 1000, while 105 lies inside and is still refused, so
    // being in range is not enough.
    for (const int ms : {99, 1010, 105, 0}) {
        EXPECT_THROW(device.SetBufferDuration(ms * fw::TicksPerMillisecond), fw::ArgumentOutOfRangeError) << ms;
    }
    // 550 was the last accepted value; the four refused ones left it unchanged.
    EXPECT_EQ(device.BufferDuration(), 550 * fw::TicksPerMillisecond);
    // One second is 44100 samples of 2 bytes, hence 88200.
    EXPECT_EQ(device.GetSampleSizeInBytes(fw::TicksPerSecond), 88200);
    EXPECT_EQ(device.GetSampleDuration(88200), fw::TicksPerSecond);
    EXPECT_TRUE(device.IsHeadset());
    EXPECT_EQ(device.SampleRate(), 44100);
}

TEST_F(AudioCaptureDevice, GetDataChecksItsRangeBeforeCopying) {
    fw::AudioCaptureDevice device("mic");
    std::vector<std::uint8_t> buffer(10, 0xAB);
    EXPECT_THROW(device.GetData(buffer, -1, 2), fw::ArgumentOutOfRangeError);
    // Offset 11 is past the end of a 10-byte buffer, so it throws even for a count of 0. The next
    // call fails on the sum, 4 + 8 = 12.
    EXPECT_THROW(device.GetData(buffer, 11, 0), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(device.GetData(buffer, 4, 8), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(device.GetData(buffer, 0, -2), fw::ArgumentOutOfRangeError);
    EXPECT_EQ(device.GetData(buffer, 0, 10), 0);  // stopped: nothing queued
    EXPECT_EQ(device.GetData(buffer), 0);
    // The 0xAB fill would show a write made by any of the calls above.
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(10, 0xAB));
    device.Stop();  // never started: only the state
    EXPECT_EQ(device.State(), fw::CaptureState::Stopped);
}
