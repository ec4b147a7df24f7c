/*
 * Synthesises short media files by feeding computed samples and pixels through FFmpeg encoders
 * into a muxer. Both writers keep the same order: create the output context, open the encoders and
 * copy their parameters into streams, open the file, write the header, send frames, flush the
 * encoders, write the trailer, release everything. The streams have to exist before the header,
 * because the header describes them. Encoded packets leave through a local drain step that takes
 * what the encoder has ready, converts its timestamps to the stream's time base and passes it to
 * the muxer.
 */
#include "tools/writers/MediaFileWriter.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
}

namespace testsupport {
namespace {

// FFmpeg reports errors as negative numbers, so zero and positive results pass. A failure throws
// with the caller's label followed by FFmpeg's own text for the code.
void Check(int result, const char* what) {
    if (result < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(result, text, sizeof text);
        throw std::runtime_error(std::string(what) + ": " + text);
    }
}

// One PNG picture of a single colour.
std::vector<std::uint8_t> EncodePicture(int width, int height, std::uint32_t rgb) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PNG);
    if (!codec) throw std::runtime_error("no PNG encoder");
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->width = width;
    ctx->height = height;
    ctx->pix_fmt = AV_PIX_FMT_RGB24;
    // An encoder needs a time base before it can open, even for a single still picture.
    ctx->time_base = AVRational{1, 1};
    Check(avcodec_open2(ctx, codec, nullptr), "open PNG encoder");
    AVFrame* frame = av_frame_alloc();
    frame->width = width;
    frame->height = height;
    frame->format = AV_PIX_FMT_RGB24;
    Check(av_frame_get_buffer(frame, 0), "picture buffer");
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are found through linesize because FFmpeg may pad them beyond width * 3 bytes.
            std::uint8_t* p = frame->data[0] + y * frame->linesize[0] + x * 3;
            // The colour is packed as 0xRRGGBB: 0x3366CC gives the bytes 0x33, 0x66, 0xCC.
            p[0] = static_cast<std::uint8_t>(rgb >> 16);
            p[1] = static_cast<std::uint8_t>(rgb >> 8);
            p[2] = static_cast<std::uint8_t>(rgb);
        }
    }
    AVPacket* packet = av_packet_alloc();
    Check(avcodec_send_frame(ctx, frame), "encode picture");
    // A null frame marks the end of input, so the receive below gets the picture even from an
    // encoder that would otherwise wait for more frames.
    Check(avcodec_send_frame(ctx, nullptr), "flush picture");
    Check(avcodec_receive_packet(ctx, packet), "picture packet");
    // The bytes are copied out here because the packet's buffer goes away with the packet.
    std::vector<std::uint8_t> bytes(packet->data, packet->data + packet->size);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    return bytes;
}

}  // namespace

void MediaFileWriter::WriteSong(const std::string& path, const Song& song) {
    // The log level is global to the process and stays changed after the return.
    av_log_set_level(AV_LOG_FATAL);
    AVFormatContext* format = nullptr;
    // With neither a format nor a format name given, FFmpeg picks the muxer from the path's
    // extension.
    Check(avformat_alloc_output_context2(&format, nullptr, nullptr, path.c_str()), "output format");
    const bool flac = path.size() > 5 && path.substr(path.size() - 5) == ".flac";
    const AVCodec* codec = avcodec_find_encoder(flac ? AV_CODEC_ID_FLAC : AV_CODEC_ID_PCM_S16LE);
    if (!codec) throw std::runtime_error("no audio encoder");
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->sample_fmt = AV_SAMPLE_FMT_S16;
    ctx->sample_rate = song.sampleRate;
    av_channel_layout_default(&ctx->ch_layout, song.channels);
    // One tick per sample, so a frame's pts is simply the index of its first sample.
    ctx->time_base = AVRational{1, song.sampleRate};
    Check(avcodec_open2(ctx, codec, nullptr), "open audio encoder");
    // Has to follow avcodec_open2, which fills in codec data the muxer needs, such as FLAC's
    // stream information.
    Check(avcodec_parameters_from_context(stream->codecpar, ctx), "audio parameters");
    // This is only a request: writing the header may replace the stream's time base, which is why
    // drain rescales every packet.
    stream->time_base = ctx->time_base;

    AVStream* cover = nullptr;
    std::vector<std::uint8_t> picture;
    // The width alone decides whether there is a cover; the height must then be positive too.
    if (song.coverWidth > 0) {
        picture = EncodePicture(song.coverWidth, song.coverHeight, song.coverRgb);
        cover = avformat_new_stream(format, nullptr);
        // Marks the stream as a still cover instead of a playable video track. Its parameters are
        // filled in by hand, since EncodePicture has already released its encoder.
        cover->disposition = AV_DISPOSITION_ATTACHED_PIC;
        cover->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        cover->codecpar->codec_id = AV_CODEC_ID_PNG;
        cover->codecpar->width = song.coverWidth;
        cover->codecpar->height = song.coverHeight;
        cover->time_base = AVRational{1, 90000};
    }
    // Tags must be in place before the header is written, as muxers may store them there.
    for (const auto& [key, value] : song.tags) {
        av_dict_set(&format->metadata, key.c_str(), value.c_str(), 0);
    }
    Check(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), "open output file");
    Check(avformat_write_header(format, nullptr), "write header");

    AVPacket* packet = av_packet_alloc();
    const auto drain = [&] {
        // Any nonzero result ends the loop; in normal running that means the encoder wants more
        // input or, after the flush, has finished.
        while (avcodec_receive_packet(ctx, packet) == 0) {
            av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, so one packet
            // serves the whole file.
            Check(av_interleaved_write_frame(format, packet), "write audio");
        }
    };
    if (cover) {
        AVPacket* pic = av_packet_alloc();
        // The PNG is already encoded, so it bypasses drain and goes to the muxer as one packet
        // with its own copy of the bytes.
        Check(av_new_packet(pic, static_cast<int>(picture.size())), "picture packet");
        std::copy(picture.begin(), picture.end(), pic->data);
        pic->stream_index = cover->index;
        pic->flags |= AV_PKT_FLAG_KEY;
        Check(av_interleaved_write_frame(format, pic), "write picture");
        av_packet_free(&pic);
    }
    const auto total = static_cast<std::int64_t>(std::llround(song.seconds * song.sampleRate));
    // PCM encoders report a frame size of 0 and take any length, hence 1024; FLAC sets its own
    // size, which all frames but the last must have.
    const int frameSize = ctx->frame_size > 0 ? ctx->frame_size : 1024;
    AVFrame* frame = av_frame_alloc();
    for (std::int64_t start = 0; start < total; start += frameSize) {
        // The last frame takes the remainder: 44100 samples in frames of 1024 make 43 full frames
        // and one of 68.
        frame->nb_samples = static_cast<int>(std::min<std::int64_t>(frameSize, total - start));
        // These fields are set on every pass because av_frame_unref clears them, and
        // av_frame_get_buffer sizes the buffer from them.
        frame->format = ctx->sample_fmt;
        frame->sample_rate = ctx->sample_rate;
        Check(av_channel_layout_copy(&frame->ch_layout, &ctx->ch_layout), "layout");
        Check(av_frame_get_buffer(frame, 0), "audio buffer");
        auto* samples = reinterpret_cast<std::int16_t*>(frame->data[0]);
        for (int i = 0; i < frame->nb_samples; ++i) {
            // Time comes from the absolute sample index, so the sine runs on across frame borders
            // without a jump.
            const double t = static_cast<double>(start + i) / song.sampleRate;
            // An amplitude of 0.25 peaks near 8192; beyond 1.0 the value would no longer fit 16
            // bits.
            const auto value = static_cast<std::int16_t>(std::lround(song.amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * 440.0 * t)));
            // Channels are interleaved and identical: in stereo, sample 3 fills slots 6 and 7.
            for (int c = 0; c < song.channels; ++c) samples[i * song.channels + c] = value;
        }
        frame->pts = start;
        Check(avcodec_send_frame(ctx, frame), "encode audio");
        av_frame_unref(frame);
        drain();
    }
    // Ends the input so that the drain below also collects packets the encoder was still holding.
    Check(avcodec_send_frame(ctx, nullptr), "flush audio");
    drain();
    // Comes after the last packet and while the file is still open, because muxers complete their
    // sizes and indexes here.
    Check(av_write_trailer(format), "write trailer");
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    avio_closep(&format->pb);
    avformat_free_context(format);
}

// Matroska is named explicitly, so the extension of the path doesn't matter. All pictures are sent
// before any sound; the interleaving write call queues packets to order them by timestamp.
void MediaFileWriter::WriteVideo(const std::string& path, const Video& video) {
    av_log_set_level(AV_LOG_FATAL);
    AVFormatContext* format = nullptr;
    Check(avformat_alloc_output_context2(&format, nullptr, "matroska", path.c_str()), "output format");

    const AVCodec* pictureCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!pictureCodec) throw std::runtime_error("no MPEG-4 encoder");
    AVStream* pictureStream = avformat_new_stream(format, nullptr);
    AVCodecContext* picture = avcodec_alloc_context3(pictureCodec);
    picture->width = video.width;
    picture->height = video.height;
    picture->pix_fmt = AV_PIX_FMT_YUV420P;
    picture->time_base = AVRational{1, video.fps};
    picture->framerate = AVRational{video.fps, 1};
    // A group of one picture makes every picture a key frame, decodable without its neighbours.
    picture->gop_size = 1;
    // Such a container keeps codec headers once, outside the packets; the encoder must know this
    // before it opens.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) picture->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(picture, pictureCodec, nullptr), "open picture encoder");
    Check(avcodec_parameters_from_context(pictureStream->codecpar, picture), "picture parameters");
    pictureStream->time_base = picture->time_base;

    AVStream* soundStream = nullptr;
    AVCodecContext* sound = nullptr;
    if (video.withSound) {
        const AVCodec* soundCodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        soundStream = avformat_new_stream(format, nullptr);
        sound = avcodec_alloc_context3(soundCodec);
        sound->sample_fmt = AV_SAMPLE_FMT_S16;
        sound->sample_rate = 44100;
        av_channel_layout_default(&sound->ch_layout, 2);
        sound->time_base = AVRational{1, 44100};
        Check(avcodec_open2(sound, soundCodec, nullptr), "open sound encoder");
        Check(avcodec_parameters_from_context(soundStream->codecpar, sound), "sound parameters");
        soundStream->time_base = sound->time_base;
    }
    Check(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), "open output file");
    Check(avformat_write_header(format, nullptr), "write header");

    AVPacket* packet = av_packet_alloc();
    const auto drain = [&](AVCodecContext* ctx, AVStream* stream) {
        while (avcodec_receive_packet(ctx, packet) == 0) {
            av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
            packet->stream_index = stream->index;
            Check(av_interleaved_write_frame(format, packet), "write packet");
        }
    };
    AVFrame* frame = av_frame_alloc();
    // The defaults, 0.5 s at 10 fps, give 5 pictures.
    const auto frames = static_cast<int>(std::lround(video.seconds * video.fps));
    for (int n = 0; n < frames; ++n) {
        frame->format = picture->pix_fmt;
        frame->width = picture->width;
        frame->height = picture->height;
        // Each picture gets a new buffer, since the encoder may still hold a reference to the
        // previous one.
        Check(av_frame_get_buffer(frame, 0), "picture buffer");
        // Limited-range BT.601: red is (81, 90, 240), blue (41, 240, 110).
        const auto top = [&](int y) { return video.redOverBlue && y < frame->height / 2; };
        for (int y = 0; y < frame->height; ++y) {
            for (int x = 0; x < frame->width; ++x) {
                // The grey ramp wraps every 64 pixels and moves 4 pixels left per picture: x = 10
                // in picture 1 and x = 14 in picture 0 are both 56.
                frame->data[0][y * frame->linesize[0] + x] =
                    !video.redOverBlue ? static_cast<std::uint8_t>((x * 4 + n * 16) & 0xFF) : top(y) ? 81 : 41;
            }
        }
        // Chroma planes have half the size in both directions, which presumes even dimensions.
        // Doubling y finds the matching luma row: at height 48, chroma row 12 is luma row 24, the
        // first blue one.
        for (int y = 0; y < frame->height / 2; ++y) {
            for (int x = 0; x < frame->width / 2; ++x) {
                // 128 is neutral chroma, which leaves the ramp grey.
                frame->data[1][y * frame->linesize[1] + x] = !video.redOverBlue ? 128 : top(2 * y) ? 90 : 240;
                frame->data[2][y * frame->linesize[2] + x] = !video.redOverBlue ? 128 : top(2 * y) ? 240 : 110;
            }
        }
        frame->pts = n;
        Check(avcodec_send_frame(picture, frame), "encode picture");
        av_frame_unref(frame);
        drain(picture, pictureStream);
    }
    Check(avcodec_send_frame(picture, nullptr), "flush pictures");
    drain(picture, pictureStream);
    if (sound) {
        const auto total = static_cast<std::int64_t>(std::llround(video.seconds * 44100));
        for (std::int64_t start = 0; start < total; start += 1024) {
            // For 0.5 s, 22050 samples make 21 full frames and a last one of 546.
            frame->nb_samples = static_cast<int>(std::min<std::int64_t>(1024, total - start));
            frame->format = sound->sample_fmt;
            frame->sample_rate = 44100;
            Check(av_channel_layout_copy(&frame->ch_layout, &sound->ch_layout), "layout");
            Check(av_frame_get_buffer(frame, 0), "sound buffer");
            auto* samples = reinterpret_cast<std::int16_t*>(frame->data[0]);
            for (int i = 0; i < frame->nb_samples; ++i) {
                const double t = static_cast<double>(start + i) / 44100.0;
                const auto value = static_cast<std::int16_t>(std::lround(8000.0 * std::sin(2.0 * std::numbers::pi * 330.0 * t)));
                samples[2 * i] = value;
                samples[2 * i + 1] = value;
            }
            frame->pts = start;
            Check(avcodec_send_frame(sound, frame), "encode sound");
            av_frame_unref(frame);
            drain(sound, soundStream);
        }
        Check(avcodec_send_frame(sound, nullptr), "flush sound");
        drain(sound, soundStream);
    }
    Check(av_write_trailer(format), "write trailer");
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&picture);
    // Without sound this pointer is null, which avcodec_free_context accepts.
    avcodec_free_context(&sound);
    // Freeing the format context doesn't close the file, so it is closed first.
    avio_closep(&format->pb);
    avformat_free_context(format);
}

}  // namespace testsupport
