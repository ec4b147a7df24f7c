/*
 * Opens a media file with FFmpeg, picks its best picture stream and steps through it one decoded
 * frame at a time. The constructor sets up the whole chain or throws. NextFrame then moves packets
 * through the decoder into frame_, and FrameImage scales what frame_ holds, so it belongs after a
 * NextFrame that returned true.
 */
#include "platform/mediaplayer/AvVideoDecoder.h"

#include "platform/avfoundation/AvAudioDecoder.h"
#include "platform/avfoundation/MediaInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace platform {

AvVideoDecoder::AvVideoDecoder(const std::string& path) {
    try {
        if (OpenMediaInput(&format_, path) < 0 ||
            avformat_find_stream_info(format_, nullptr) < 0) {
            throw MediaError("cannot open video file " + path);
        }
        const AVCodec* decoder = nullptr;
        stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream_ < 0 || decoder == nullptr) {
            throw MediaError("no pictures to decode in " + path);
        }
        codec_ = avcodec_alloc_context3(decoder);
        if (codec_ == nullptr || avcodec_parameters_to_context(codec_, format_->streams[stream_]->codecpar) < 0 ||
            avcodec_open2(codec_, decoder, nullptr) < 0) {
            throw MediaError("cannot start the picture decoder for " + path);
        }
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        if (packet_ == nullptr || frame_ == nullptr) {
            throw MediaError("out of memory");
        }
        width_ = codec_->width;
        height_ = codec_->height;
        if (format_->duration > 0) {
            duration_ = static_cast<double>(format_->duration) / AV_TIME_BASE;
        }
    } catch (...) {
        // A destructor does not run for a constructor that throws, so what was opened so far is
        // released here.
        Release();
        throw;
    }
}

AvVideoDecoder::~AvVideoDecoder() { Release(); }

void AvVideoDecoder::Release() noexcept {
    sws_freeContext(scale_);
    // The other free calls null their pointers themselves; this one takes a plain pointer. All
    // accept null, so a half-built decoder can be released too.
    scale_ = nullptr;
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
}

bool AvVideoDecoder::NextFrame() {
    for (;;) {
        // Asks for a frame before feeding more, since one packet may yield several frames or none.
        const int received = avcodec_receive_frame(codec_, frame_);
        if (received == 0) {
            const std::int64_t pts = frame_->best_effort_timestamp;
            if (pts != AV_NOPTS_VALUE) {
                // The timestamp counts units of the stream's time base: 3000 at 1/90000 is 0.033
                // seconds. A frame without one keeps the previous time.
                frameTime_ = static_cast<double>(pts) * av_q2d(format_->streams[stream_]->time_base);
            }
            ++framesDecoded_;
            return true;
        }
        if (received == AVERROR_EOF || (received == AVERROR(EAGAIN) && draining_)) {
            return false;
        }
        if (received != AVERROR(EAGAIN)) {
            throw MediaError("the video cannot be decoded");
        }
        if (av_read_frame(format_, packet_) < 0) {
            // A null packet starts draining: the decoder hands out the frames it still holds back
            // before it reports the end.
            avcodec_send_packet(codec_, nullptr);
            draining_ = true;
            continue;
        }
        if (packet_->stream_index == stream_) {
            avcodec_send_packet(codec_, packet_);
        }
        // Each packet read must be unreferenced, including those of other streams, before the next
        // read reuses it.
        av_packet_unref(packet_);
    }
}

PlatformImage AvVideoDecoder::FrameImage(std::int32_t width, std::int32_t height) {
    PlatformImage image;
    if (framesDecoded_ == 0 || width <= 0 || height <= 0) {
        return image;
    }
    // Reuses the scaler while sizes and pixel format stay the same, and replaces it when they
    // change.
    scale_ = sws_getCachedContext(scale_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
                                  width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scale_ == nullptr) {
        return image;
    }
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    std::uint8_t* planes[1] = {image.rgba.data()};
    const int strides[1] = {width * 4};
    sws_scale(scale_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
    return image;
}

void AvVideoDecoder::Rewind() {
    av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD);
    // Drops frames buffered from the old position and lets a drained decoder accept packets again.
    avcodec_flush_buffers(codec_);
    draining_ = false;
    frameTime_ = 0.0;
}

}  // namespace platform
