/*
 * Runs a movie player against a fake game host, using real video files written into the test
 * bundle. Playing a clip sets the host's flag and hands it the clip's view; from then on a host
 * tick advances the platform players instead of counting a game update. The end of the video, a
 * user exit or a stop clears the flag, and the tests read the outcome from the host's counters and
 * the player's state. The last test needs no host: it ticks the platform controller itself and
 * collects pictures through a presenter callback.
 */
#include "framework/audio/MoviePlayer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "framework/audio/VideoClip.h"
#include "framework/audio/VideoHost.h"
#include "framework/base/Errors.h"
#include "framework/base/Ticks.h"
#include "platform/mediaplayer/MPMoviePlayerController.h"
#include "platform/mediaplayer/MPMoviePlayerViewController.h"
#include "tests/framework/audio/SongFixture.h"

namespace {

// The host's part as the frame tick sees it: while a video plays the tick runs the movie and does
// no game update and no present.
class LoopHost : public fw::VideoHost {
public:
    bool IsPlayingVideo() const override { return playingVideo; }
    void SetIsPlayingVideo(bool value) override { playingVideo = value; }
    void PresentMovieView(platform::MPMoviePlayerViewController& view) override { presented = &view; }
    void DismissMovieView() override { presented = nullptr; }

    // One frame at 60 ticks a second. The flag is read once, before the players advance, so a tick
    // during which the video ends still counts as held and updates resume only with the next tick.
    void Tick() {
        if (playingVideo) {
            platform::MPMoviePlayerController::TickAll(1.0 / 60.0);
            platform::AvPlayer::PumpAll();
            ++heldTicks;
            return;
        }
        ++updates;
        ++presents;
    }

    bool playingVideo = false;
    // Borrowed from the clip, so the clip must stay alive while its view is shown; null means no
    // view is up.
    platform::MPMoviePlayerViewController* presented = nullptr;
    int updates = 0;
    int presents = 0;
    int heldTicks = 0;
};

}  // namespace

class MoviePlayer : public SongFixture {
protected:
    // Writes the file first, because the clip names it relative to the bundle. The clip takes its
    // length in milliseconds: 0.5 s becomes 500, which Duration() reports as 5'000'000 ticks, or
    // 10'000 ticks a millisecond.
    std::shared_ptr<fw::VideoClip> Video(const std::string& name, double seconds = 0.5, bool sound = true) {
        testsupport::MediaFileWriter::Video video;
        video.seconds = seconds;
        video.withSound = sound;
        testsupport::MediaFileWriter::WriteVideo((bundle / "music" / name).string(), video);
        return std::make_shared<fw::VideoClip>("music/" + name, static_cast<float>(seconds * 1000.0));
    }

    // Players are given this address. They are locals of the test bodies, so they are gone before
    // the fixture destroys the host.
    LoopHost host;
};

TEST_F(MoviePlayer, AVideoHoldsTheGameLoopUntilItEnds) {
    const auto video = Video("intro.mkv");
    EXPECT_EQ(video->Duration(), 5'000'000);
    EXPECT_EQ(video->MovieView()->MoviePlayer().ScalingMode(), 2);
    EXPECT_EQ(video->MovieView()->MoviePlayer().ControlStyle(), 0);
    fw::MoviePlayer player(&host);
    // This tick before Play is the single update expected below, so a count of 1 after the loop
    // shows that none ran during the video.
    host.Tick();
    player.Play(video);
    EXPECT_TRUE(host.playingVideo);
    EXPECT_EQ(host.presented, video->MovieView());
    EXPECT_EQ(player.State(), fw::MediaPlaybackState::Playing);
    float peak = 0.0f;
    // The limit of 120 ticks is 2 s, four times the video's length, so a video that never ends
    // fails the test instead of hanging it.
    for (int i = 0; i < 120 && host.playingVideo; ++i) {
        host.Tick();
        // At 44100 Hz, 735 frames last 1/60 s, so sound is drawn at the pace of the ticks.
        peak = std::max(peak, Peak(Render(735)));
    }
    EXPECT_FALSE(host.playingVideo);
    EXPECT_EQ(host.presented, nullptr);
    EXPECT_EQ(player.State(), fw::MediaPlaybackState::Stopped);
    EXPECT_EQ(host.updates, 1);
    EXPECT_GE(host.heldTicks, 29);  // about half a second at 60 ticks a second
    EXPECT_LE(host.heldTicks, 40);
    // Five pictures in 0.5 s means each stays up for about six ticks and is counted once, not once
    // a tick.
    EXPECT_EQ(video->MovieView()->MoviePlayer().PicturesShown(), 5);
    EXPECT_GT(peak, 0.05f);  // the soundtrack was heard
    host.Tick();
    EXPECT_EQ(host.updates, 2);  // the loop runs again
}

TEST_F(MoviePlayer, LeavingTheVideoEndsIt) {
    // At 2 s the video cannot end within the single tick below, so the stop has to come from the
    // user's exit.
    const auto video = Video("skip.mkv", 2.0, false);
    fw::MoviePlayer player(&host);
    player.Play(video);
    host.Tick();
    video->MovieView()->MoviePlayer().UserExit();  // Escape or a tap
    EXPECT_FALSE(host.playingVideo);
    EXPECT_EQ(player.State(), fw::MediaPlaybackState::Stopped);
    // The exit leaves the video with the player, so Resume can take it from Stopped back to
    // Playing.
    player.Resume();
    EXPECT_EQ(player.State(), fw::MediaPlaybackState::Playing);
    player.Play(video);  // the same video while it plays: nothing
    EXPECT_EQ(player.State(), fw::MediaPlaybackState::Playing);
    player.Stop();
    EXPECT_FALSE(host.playingVideo);
}

TEST_F(MoviePlayer, AnUnplayableVideoEndsAtOnce) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // clip is built on the file.
    std::ofstream(bundle / "music" / "broken.mkv") << "not a video";
    const auto video = std::make_shared<fw::VideoClip>("music/broken.mkv", 100.0f);
    fw::MoviePlayer player(&host);
    player.Play(video);
    // No tick has run, so the host must be free again by the time Play returns, and the failure
    // shows as a stopped state, not as an exception.
    EXPECT_FALSE(host.playingVideo);
    EXPECT_EQ(player.State(), fw::MediaPlaybackState::Stopped);
}

TEST_F(MoviePlayer, AnswersOfThisPlatform) {
    EXPECT_THROW(fw::MoviePlayer(nullptr), fw::InvalidOperationError);
    EXPECT_THROW(fw::VideoClip("../elsewhere.mkv", 1.0f), fw::ArgumentError);
    fw::MoviePlayer player(&host);
    player.Stop();  // no video: nothing
    player.Pause();
    EXPECT_EQ(player.PlayPosition(), 0);
    EXPECT_THROW(player.GetTexture(), fw::InvalidOperationError);
    EXPECT_THROW(player.SetVolume(1.5f), fw::ArgumentOutOfRangeError);
    // The rejected 1.5 left the old volume in place.
    EXPECT_EQ(player.Volume(), 1.0f);
    player.SetVolume(0.5f);
    EXPECT_THROW(player.Play(nullptr), fw::ArgumentNullError);

    // The flag is stored before the throw: it reads true on the next line, and Play later turns it
    // into repeat mode One.
    EXPECT_THROW(player.SetIsLooped(true), fw::NotImplementedError);
    EXPECT_TRUE(player.IsLooped());
    player.SetIsLooped(true);  // the same value: nothing
    const auto video = Video("looped.mkv", 0.3, false);
    player.Play(video);
    EXPECT_EQ(video->MovieView()->MoviePlayer().Repeat(), platform::MPMoviePlayerController::RepeatMode::One);
    // With a video loaded, calls that were answered or ignored above now throw
    // NotImplementedError. GetTexture changes its error type from InvalidOperationError.
    EXPECT_THROW(player.Pause(), fw::NotImplementedError);
    EXPECT_THROW(player.PlayPosition(), fw::NotImplementedError);
    EXPECT_THROW(player.GetTexture(), fw::NotImplementedError);
    EXPECT_THROW(player.SetVolume(0.25f), fw::NotImplementedError);
    // Unlike the out-of-range value earlier, this one was stored although the setter threw.
    EXPECT_EQ(player.Volume(), 0.25f);
    EXPECT_THROW(player.SetIsMuted(true), fw::NotImplementedError);
    // 60 ticks are 1 s, more than three runs of the 0.3 s video.
    for (int i = 0; i < 60; ++i) host.Tick();
    EXPECT_TRUE(host.playingVideo);  // repeating: it goes on
    player.Stop();
    EXPECT_FALSE(host.playingVideo);
}

TEST(MPMoviePlayerController, PresentsPicturesAspectFilled) {
    // The process id keeps test processes running side by side out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("movie-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    testsupport::MediaFileWriter::Video video;
    video.withSound = false;
    video.seconds = 0.3;
    testsupport::MediaFileWriter::WriteVideo((dir / "v.mkv").string(), video);
    int pictures = 0;
    platform::PlatformImage last;
    platform::MPMoviePlayerController::SetPresenter(
        [&](const platform::PlatformImage& image) {
            ++pictures;
            last = image;
        },
        160, 90);
    {
        // The inner block destroys the player while the presenter and the locals it captures still
        // exist.
        platform::MPMoviePlayerController player((dir / "v.mkv").string());
        player.Play();
        for (int i = 0; i < 30 && player.IsPlaying(); ++i) player.Tick(1.0 / 60.0);
        EXPECT_FALSE(player.IsPlaying());
    }
    // The presenter is set for the whole class and refers to locals of this test, so it must be
    // removed before they go out of scope.
    platform::MPMoviePlayerController::SetPresenter(nullptr, 0, 0);
    EXPECT_EQ(pictures, 3);
    // Filling takes the larger of the two scales, 160/64 = 2.5 and 90/48 = 1.875. The height
    // becomes 48 * 2.5 = 120, and the image arrives uncropped although the view is only 90 high.
    EXPECT_EQ(last.width, 160);  // 64x48 covering 160x90: 160x120
    EXPECT_EQ(last.height, 120);
    std::filesystem::remove_all(dir);
}
