#pragma once

#include <memory>
#include <vector>

#include "framework/audio/Cue.h"
#include "framework/audio/CueAudioEngine.h"
#include "framework/audio/CueSoundBank.h"
#include "framework/audio/CueVolumeMath.h"
#include "framework/audio/CueWaveBank.h"
#include "framework/audio/SoundInstancePool.h"
#include "tests/framework/audio/LoopbackAudio.h"
#include "tools/writers/CueSettingsWriter.h"
#include "tools/writers/SoundBankWriter.h"
#include "tools/writers/WaveBankWriter.h"

// A loopback audio system with an engine, a wave bank of short and long waves, and the writers that
// state each test's cue tree in a few lines.
class CueFixture : public LoopbackAudio {
protected:
    static constexpr int Rate = 44100;

    void SetUp() override {
        LoopbackAudio::SetUp();
        fw::CueVolumeMath::SharedRandom().Reseed(1234);
    }

    void TearDown() override {
        soundBank.reset();
        waveBank.reset();
        engine.reset();
        fw::SoundInstancePool::Clear();
        LoopbackAudio::TearDown();
    }

    // Settings with one category "Default" and the 3-D variables as per-cue public variables.
    static testsupport::CueSettingsWriter DefaultSettings() {
        testsupport::CueSettingsWriter settings;
        settings.categories = {{"Default", 255, 0, 0, 180}};
        settings.variables = {{"Distance", 0x05, 0.0f, 0.0f, 1000.0f},
                              {"OrientationAngle", 0x05, 0.0f, 0.0f, 180.0f},
                              {"Intensity", 0x01, 0.0f, 0.0f, 100.0f}};
        return settings;
    }

    // Track 0: 64 frames (ends at once), track 1: one second, track 2: 2048 frames.
    static testsupport::WaveBankWriter DefaultWaves() {
        testsupport::WaveBankWriter waves;
        waves.entries = {testsupport::WaveBankWriter::Pcm(std::vector<std::int16_t>(64, 8192), Rate),
                         testsupport::WaveBankWriter::Pcm(std::vector<std::int16_t>(Rate, 8192), Rate),
                         testsupport::WaveBankWriter::Pcm(std::vector<std::int16_t>(2048, 8192), Rate)};
        return waves;
    }

    void Load(testsupport::CueSettingsWriter settings, const testsupport::SoundBankWriter& sounds,
              const testsupport::WaveBankWriter& waves = DefaultWaves()) {
        settingsBytes = settings.Write();
        engine = std::make_shared<fw::CueAudioEngine>(std::span<const std::uint8_t>(settingsBytes));
        const std::vector<std::uint8_t> waveBytes = waves.Write();
        waveBank = std::make_unique<fw::CueWaveBank>(engine, waveBytes, "waves.wavebank");
        const std::vector<std::uint8_t> soundBytes = sounds.Write();
        soundBank = std::make_unique<fw::CueSoundBank>(engine, soundBytes);
    }

    // Mixes long enough for every short wave to end.
    static void Drain() { Render(8192); }

    std::vector<std::uint8_t> settingsBytes;
    std::shared_ptr<fw::CueAudioEngine> engine;
    std::unique_ptr<fw::CueWaveBank> waveBank;
    std::unique_ptr<fw::CueSoundBank> soundBank;
};
