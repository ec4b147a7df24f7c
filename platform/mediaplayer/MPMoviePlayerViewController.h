#pragma once

#include <memory>
#include <string>

#include "platform/mediaplayer/MPMoviePlayerController.h"

namespace platform {

// The full-screen view that shows a movie player's pictures over the game.
class MPMoviePlayerViewController {
public:
    explicit MPMoviePlayerViewController(std::string contentPath)
        : moviePlayer_(std::make_unique<MPMoviePlayerController>(std::move(contentPath))) {}

    MPMoviePlayerController& MoviePlayer() noexcept { return *moviePlayer_; }

private:
    std::unique_ptr<MPMoviePlayerController> moviePlayer_;
};

}  // namespace platform
