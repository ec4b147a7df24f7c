#pragma once

namespace platform {
class MPMoviePlayerViewController;
}

namespace fw {

// What the movie player needs of the host platform: the playing-video flag that holds the game's
// update and present while a video shows, and the view controller that presents the movie view.
// The host's platform object implements it.
class VideoHost {
public:
    virtual ~VideoHost() = default;
    virtual bool IsPlayingVideo() const = 0;
    virtual void SetIsPlayingVideo(bool value) = 0;
    virtual void PresentMovieView(platform::MPMoviePlayerViewController& view) = 0;
    virtual void DismissMovieView() = 0;
};

}  // namespace fw
