/*
 * Plays videos by advancing a clock that the host drives. Play rewinds both decoders and enters
 * the player in a shared list; TickAll walks that list, and each Tick shows the pictures that are
 * due and detects the end. Finish then takes the player off the list and posts the notification.
 * The list, presenter and screen size sit behind one mutex, which is released before presenters
 * and notification handlers run.
 */
#include "platform/mediaplayer/MPMoviePlayerController.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/avfoundation/AvNotificationCenter.h"
#include "platform/avfoundation/AvPlayer.h"
#include "platform/mediaplayer/AvVideoDecoder.h"

namespace platform {
namespace {

// State common to all players; lock guards every other field. The pointers in playing are not
// owned.
struct Shared {
    std::mutex lock;
    std::vector<MPMoviePlayerController*> playing;
    MPMoviePlayerController::Presenter presenter;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
};

Shared& S() {
    // Never deleted, so a player destroyed during program exit can still use the lock and list.
    static Shared* shared = new Shared;
    return *shared;
}

// The source scaled to cover the screen, keeping its shape (what falls outside is cut).
std::pair<std::int32_t, std::int32_t> AspectFill(std::int32_t w, std::int32_t h, std::int32_t sw, std::int32_t sh) {
    if (w <= 0 || h <= 0) {
        return {sw, sh};
    }
    // The larger ratio covers both sides: 1280x720 on a 1024x768 screen takes 768/720, not
    // 1024/1280, and gives 1365x768.
    const double scale = std::max(static_cast<double>(sw) / w, static_cast<double>(sh) / h);
    return {static_cast<std::int32_t>(w * scale + 0.5), static_cast<std::int32_t>(h * scale + 0.5)};
}

}  // namespace

MPMoviePlayerController::MPMoviePlayerController(std::string contentPath) : path_(std::move(contentPath)) {}

MPMoviePlayerController::~MPMoviePlayerController() {
    std::lock_guard guard(S().lock);
    // Leaves no dangling pointer for ForEachPlaying to find; no notification is posted.
    std::erase(S().playing, this);
}

void MPMoviePlayerController::PrepareToPlay() {
    if (prepared_) {
        return;
    }
    // Set before opening, so a file that failed is not tried again. Pictures and sound open
    // independently, and either can play without the other.
    prepared_ = true;
    try {
        video_ = std::make_unique<AvVideoDecoder>(path_);
    } catch (const MediaError&) {
        video_.reset();
    }
    auto item = AvPlayerItem::PlayerItemWithPath(path_);
    if (!item->Failed()) {
        soundtrack_ = AvPlayer::PlayerWithPlayerItem(std::move(item));
    }
}

void MPMoviePlayerController::Play() {
    PrepareToPlay();
    playing_ = true;
    clock_ = 0.0;
    pictureWaiting_ = false;
    if (video_) {
        video_->Rewind();
    }
    if (soundtrack_) {
        soundtrack_->SeekToTime(CMTime::Make(0, 1));
        soundtrack_->Play();
    }
    {
        // The lock must be released before Finish below, because Stop takes the same non-recursive
        // mutex. The search avoids a second entry when a repeating player restarts.
        std::lock_guard guard(S().lock);
        if (std::find(S().playing.begin(), S().playing.end(), this) == S().playing.end()) {
            S().playing.push_back(this);
        }
    }
    if (!video_ && !soundtrack_) {
        Finish();  // nothing to play: it ends at once, so the game goes on
    }
}

void MPMoviePlayerController::Stop() {
    playing_ = false;
    if (soundtrack_) {
        soundtrack_->Pause();
    }
    std::lock_guard guard(S().lock);
    std::erase(S().playing, this);
}

void MPMoviePlayerController::Finish() {
    // Stopping first means handlers find the player no longer playing and off the list.
    Stop();
    AvNotificationCenter::DefaultCenter().Post(MPMoviePlayerPlaybackDidFinishNotification, this);
}

void MPMoviePlayerController::UserExit() {
    if (playing_) {
        Finish();
    }
}

void MPMoviePlayerController::Tick(double seconds) {
    if (!playing_) {
        return;
    }
    clock_ += std::max(0.0, seconds);
    if (soundtrack_) {
        soundtrack_->Pump();
    }
    bool ended = !video_;
    if (video_) {
        Presenter presenter;
        std::int32_t sw = 0;
        std::int32_t sh = 0;
        {
            // Copied out so that the presenter runs without the lock held.
            std::lock_guard guard(S().lock);
            presenter = S().presenter;
            sw = S().screenWidth;
            sh = S().screenHeight;
        }
        // Every picture whose time has come is shown in turn; the next one waits for its time.
        for (;;) {
            // A decoded picture that is still early stays in the decoder for a later tick. With
            // pictures at 0, 0.04 and 0.08 seconds and the clock at 0.05, the first two are shown
            // and the third waits.
            if (!pictureWaiting_) {
                if (!video_->NextFrame()) {
                    // The last picture stays up for the rest of the video's length.
                    ended = clock_ >= video_->DurationSeconds();
                    break;
                }
                pictureWaiting_ = true;
            }
            if (video_->FrameTime() > clock_) {
                break;
            }
            pictureWaiting_ = false;
            // Counted without a presenter too, so headless playback keeps the same pace and count.
            ++picturesShown_;
            if (presenter) {
                const auto [w, h] = AspectFill(video_->Width(), video_->Height(), sw, sh);
                presenter(video_->FrameImage(w, h));
            }
        }
    } else if (soundtrack_) {
        // Without pictures, the soundtrack's position decides the end instead of clock_.
        ended = soundtrack_->CurrentTime().Seconds() >= soundtrack_->CurrentItem()->DurationSeconds();
    }
    if (ended) {
        if (repeatMode_ == RepeatMode::One) {
            // A repeat restarts from zero without posting the finish notification.
            Play();
        } else {
            Finish();
        }
    }
}

void MPMoviePlayerController::SetPresenter(Presenter presenter, std::int32_t screenWidth, std::int32_t screenHeight) {
    std::lock_guard guard(S().lock);
    S().presenter = std::move(presenter);
    S().screenWidth = screenWidth;
    S().screenHeight = screenHeight;
}

void MPMoviePlayerController::TickAll(double seconds) {
    ForEachPlaying([seconds](MPMoviePlayerController& player) { player.Tick(seconds); });
}

bool MPMoviePlayerController::UserExitAll() {
    bool any = false;
    ForEachPlaying([&any](MPMoviePlayerController& player) {
        // Read before UserExit, which clears the playing state.
        any = any || player.IsPlaying();
        player.UserExit();
    });
    return any;
}

void MPMoviePlayerController::ForEachPlaying(const std::function<void(MPMoviePlayerController&)>& action) {
    std::vector<MPMoviePlayerController*> playing;
    {
        std::lock_guard guard(S().lock);
        // Walks a copy because actions can change the list, and without the lock because they take
        // it themselves. A player that starts during the walk waits for the next one.
        playing = S().playing;
    }
    for (MPMoviePlayerController* player : playing) {
        bool live = false;
        {
            std::lock_guard guard(S().lock);
            live = std::find(S().playing.begin(), S().playing.end(), player) != S().playing.end();
        }
        // A finish handler may have stopped or destroyed another player during this walk.
        if (live) {
            action(*player);
        }
    }
}

}  // namespace platform
