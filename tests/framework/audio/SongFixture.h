#pragma once

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/audio/MediaPathResolver.h"
#include "framework/audio/MusicPlayerFacade.h"
#include "framework/audio/MusicTrack.h"
#include "framework/host/HostFactsBinding.h"
#include "platform/avfoundation/AvPlayer.h"
#include "platform/uikit/UIBundle.h"
#include "tests/framework/audio/LoopbackAudio.h"
#include "tools/writers/MediaFileWriter.h"

// Songs written by FFmpeg's encoders into a temporary bundle, heard through the loopback device.
class SongFixture : public LoopbackAudio {
protected:
    void SetUp() override {
        LoopbackAudio::SetUp();
        fw::MusicPlayerFacade::ResetForTests();
        bundle = std::filesystem::temp_directory_path() /
                 ("songs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(bundle / "music");
        platform::UIBundle::SetResourcePath(bundle.string());
        fw::InstallHostFacts();
    }

    void TearDown() override {
        fw::MusicPlayerFacade::ResetForTests();
        platform::UIBundle::SetResourcePath("");
        std::filesystem::remove_all(bundle);
        LoopbackAudio::TearDown();
    }

    // A song of the given length under music/ in the bundle; answers its bundle path.
    std::string WriteSong(const std::string& name, double seconds, std::int32_t rate = 44100) {
        testsupport::MediaFileWriter::Song song;
        song.seconds = seconds;
        song.sampleRate = rate;
        song.channels = rate == 44100 ? 2 : 1;
        testsupport::MediaFileWriter::WriteSong((bundle / "music" / name).string(), song);
        return "music/" + name;
    }

    std::shared_ptr<fw::MusicTrack> Song(const std::string& name, double seconds) {
        return std::make_shared<fw::MusicTrack>(WriteSong(name, seconds), static_cast<std::int32_t>(seconds * 1000));
    }

    // Mixes and lets the players decode until the condition holds (or a bound of mixing is spent).
    template <typename Condition>
    static bool MixUntil(Condition done, int blocks = 200) {
        for (int i = 0; i < blocks && !done(); ++i) {
            Render(2048);
            platform::AvPlayer::PumpAll();
        }
        return done();
    }

    static float Peak(const std::vector<float>& frames) {
        float peak = 0.0f;
        for (const float f : frames) peak = std::max(peak, std::abs(f));
        return peak;
    }

    std::filesystem::path bundle;
};
