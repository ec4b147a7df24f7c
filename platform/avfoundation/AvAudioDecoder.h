#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace platform {

// A media file that cannot be opened or decoded.
class MediaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes the sound of a media file into 16-bit interleaved stereo at 44100 Hz, with seeking to a
// frame of that rate.
class AvAudioDecoder {
public:
    static constexpr std::int32_t SampleRate = 44100;

    explicit AvAudioDecoder(const std::string& path);
    ~AvAudioDecoder();
    AvAudioDecoder(const AvAudioDecoder&) = delete;
    AvAudioDecoder& operator=(const AvAudioDecoder&) = delete;

    double DurationSeconds() const noexcept { return duration_; }
    // Appends up to maxFrames frames; answers false once the stream has no more.
    bool Decode(std::vector<std::int16_t>& out, std::int64_t maxFrames);
    void SeekToFrame(std::int64_t frame);

private:
    void OpenResampler();
    void Release() noexcept;
    bool Pull();  // decodes one more batch into pending_; false at the end
    void Convert(const AVFrame* frame);

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
    double duration_ = 0.0;
    std::vector<std::int16_t> pending_;
    std::size_t pendingRead_ = 0;
    std::int64_t seekTarget_ = -1;  // frame to align to after a seek
    std::int64_t dropFrames_ = 0;
    bool draining_ = false;
    bool ended_ = false;
};

}  // namespace platform
