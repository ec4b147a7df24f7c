#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/audio/AudioController.h"
#include "framework/audio/SoundClip.h"

// Runs each test on a fresh audio system whose controller mixes into memory on request, so tests
// hear exactly what plays without a sound card.
class LoopbackAudio : public ::testing::Test {
protected:
    void SetUp() override {
        fw::SoundClip::ShutdownAudio();
        fw::SoundClip::ResetAudioSystemForTests();
        fw::AudioController::SetOutput(fw::AudioController::Output::Loopback);
        fw::SoundClip::Initialize();
    }

    void TearDown() override {
        fw::SoundClip::ShutdownAudio();
        fw::SoundClip::ResetAudioSystemForTests();
        fw::AudioController::SetOutput(fw::AudioController::Output::DefaultDevice);
    }

    static fw::AudioController& Controller() { return fw::AudioController::Instance(); }

    // Interleaved stereo floats.
    static std::vector<float> Render(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
        Controller().RenderLoopback(out);
        return out;
    }

    struct Level {
        double left = 0.0;
        double right = 0.0;
    };

    // Mean of each channel over the frames from `from` on (past the library's start-up fade).
    static Level MeanLevel(const std::vector<float>& frames, std::size_t from) {
        Level level;
        std::size_t count = 0;
        for (std::size_t i = from * 2; i + 1 < frames.size(); i += 2, ++count) {
            level.left += frames[i];
            level.right += frames[i + 1];
        }
        if (count > 0) {
            level.left /= static_cast<double>(count);
            level.right /= static_cast<double>(count);
        }
        return level;
    }

    // Mono 16-bit PCM of one constant value.
    static std::vector<std::uint8_t> ConstantPcm(int frames, std::int16_t value, int channels = 1) {
        std::vector<std::uint8_t> out;
        for (int i = 0; i < frames * channels; ++i) {
            out.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) & 0xFF));
            out.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) >> 8));
        }
        return out;
    }
};

// One fixture per type under test, so tests read Type.Behaviour.
class SoundClip : public LoopbackAudio {};
class SampleBuffer : public LoopbackAudio {};
class AudioController : public LoopbackAudio {};
class AudioCaptureDevice : public LoopbackAudio {};
class OpenAlApi : public LoopbackAudio {};
class OpenAlEfxBinding : public LoopbackAudio {};
class OpenAlXRamBinding : public LoopbackAudio {};
class StreamingSoundInstance : public LoopbackAudio {};
class StreamingSoundRegistry : public LoopbackAudio {};
