#pragma once

#include <cstdint>
#include <string>

#include "platform/mediaplayer/PlatformImage.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace platform {

// Decodes the picture stream of a video file frame by frame, each with its time, and converts a
// frame to RGBA at a requested size.
class AvVideoDecoder {
public:
    explicit AvVideoDecoder(const std::string& path);  // MediaError when it holds no picture stream
    ~AvVideoDecoder();
    AvVideoDecoder(const AvVideoDecoder&) = delete;
    AvVideoDecoder& operator=(const AvVideoDecoder&) = delete;

    std::int32_t Width() const noexcept { return width_; }
    std::int32_t Height() const noexcept { return height_; }
    double DurationSeconds() const noexcept { return duration_; }
    // Decodes the next frame; false at the end of the stream.
    bool NextFrame();
    // Time of the last decoded frame in seconds.
    double FrameTime() const noexcept { return frameTime_; }
    std::int64_t FramesDecoded() const noexcept { return framesDecoded_; }
    PlatformImage FrameImage(std::int32_t width, std::int32_t height);
    void Rewind();

private:
    void Release() noexcept;

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwsContext* scale_ = nullptr;
    int stream_ = -1;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    double duration_ = 0.0;
    double frameTime_ = 0.0;
    std::int64_t framesDecoded_ = 0;
    bool draining_ = false;
};

}  // namespace platform
