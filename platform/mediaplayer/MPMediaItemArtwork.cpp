/*
 * Decodes an embedded cover picture from memory and scales it to RGBA. Each call to ImageWithSize
 * decodes afresh and keeps nothing, and any failed step yields the default-constructed image.
 */
#include "platform/mediaplayer/MPMediaItemArtwork.h"

#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace platform {
namespace {

// Guesses the picture codec from its first bytes: PNG or JPEG, the two that music files embed.
AVCodecID PictureCodec(const std::vector<std::uint8_t>& bytes) {
    // The size test comes first so that the indexed bytes exist.
    if (bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G') {
        return AV_CODEC_ID_PNG;
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        return AV_CODEC_ID_MJPEG;
    }
    return AV_CODEC_ID_NONE;
}

}  // namespace

PlatformImage MPMediaItemArtwork::ImageWithSize(std::int32_t width, std::int32_t height) const {
    PlatformImage image;
    const AVCodec* codec = avcodec_find_decoder(PictureCodec(encoded_));
    // An unrecognised picture has no decoder and ends here. The 8192 limit bounds the result to
    // 8192 x 8192 x 4 = 268,435,456 bytes, and the encoded size must fit the int that
    // av_new_packet takes.
    if (codec == nullptr || width <= 0 || height <= 0 || width > 8192 || height > 8192 ||
        encoded_.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return image;
    }
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    if (ctx && packet && frame && avcodec_open2(ctx, codec, nullptr) >= 0 &&
        av_new_packet(packet, static_cast<int>(encoded_.size())) >= 0) {
        // The packet gets its own copy because av_new_packet adds the padding after the data that
        // decoders may read into.
        std::copy(encoded_.begin(), encoded_.end(), packet->data);
        if (avcodec_send_packet(ctx, packet) >= 0 && avcodec_receive_frame(ctx, frame) >= 0) {
            // Width and height are scaled separately, so a size of another shape stretches the
            // picture.
            SwsContext* scale = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                               width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (scale != nullptr) {
                image.width = width;
                image.height = height;
                image.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
                std::uint8_t* planes[1] = {image.rgba.data()};
                const int strides[1] = {width * 4};
                sws_scale(scale, frame->data, frame->linesize, 0, frame->height, planes, strides);
                sws_freeContext(scale);
            }
        }
    }
    // These calls accept null pointers, so one exit serves every partial failure above.
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    return image;
}

}  // namespace platform
