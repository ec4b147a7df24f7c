#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class MPMoviePlayerViewController;
}

namespace fw {

// A video of the title as the video reader describes it: its file inside the bundle, its length,
// picture size, frame rate and soundtrack kind, and the movie view that will show it.
class VideoClip {
public:
    // The video reader's form: a bundle-relative file name (refused when it leaves the bundle).
    VideoClip(const std::string& bundlePath, float lengthMs);
    ~VideoClip();
    VideoClip(const VideoClip&) = delete;
    VideoClip& operator=(const VideoClip&) = delete;

    const std::string& FileName() const noexcept { return fileName_; }
    std::int64_t Duration() const noexcept { return duration_; }
    void SetDuration(std::int64_t ticks) noexcept { duration_ = ticks; }
    float FramesPerSecond() const noexcept { return framesPerSecond_; }
    void SetFramesPerSecond(float value) noexcept { framesPerSecond_ = value; }
    std::int32_t Height() const noexcept { return height_; }
    void SetHeight(std::int32_t value) noexcept { height_ = value; }
    std::int32_t Width() const noexcept { return width_; }
    void SetWidth(std::int32_t value) noexcept { width_ = value; }
    std::int32_t SoundtrackKind() const noexcept { return soundtrackKind_; }
    void SetSoundtrackKind(std::int32_t value) noexcept { soundtrackKind_ = value; }
    // None after disposal.
    platform::MPMoviePlayerViewController* MovieView() const noexcept { return movieView_.get(); }
    bool IsDisposed() const noexcept { return disposed_; }
    void Dispose();

private:
    std::string fileName_;
    std::unique_ptr<platform::MPMoviePlayerViewController> movieView_;
    bool disposed_ = false;
    std::int64_t duration_ = 0;
    float framesPerSecond_ = 0.0f;
    std::int32_t height_ = 0;
    std::int32_t soundtrackKind_ = 0;
    std::int32_t width_ = 0;
};

}  // namespace fw
