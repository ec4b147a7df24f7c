/*
 * Decodes one audio stream of a media file through FFmpeg and converts it to the fixed output
 * format. Decode asks Pull for more until enough frames wait in pending_; Pull feeds packets to
 * the codec and passes each decoded frame to Convert, which resamples it and appends it there. A
 * seek resets every stage and leaves a target, which the first frame decoded afterwards turns into
 * a count of frames to drop.
 */
#include "platform/avfoundation/AvAudioDecoder.h"

#include <algorithm>

#include "platform/avfoundation/MediaInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace platform {

// A constructor that throws gets no destructor call, so the catch block frees whatever was already
// opened before passing the error on.
AvAudioDecoder::AvAudioDecoder(const std::string& path) {
    try {
        if (OpenMediaInput(&format_, path) < 0) {
            throw MediaError("cannot open media file " + path);
        }
        if (avformat_find_stream_info(format_, nullptr) < 0) {
            throw MediaError("cannot read the streams of " + path);
        }
        const AVCodec* decoder = nullptr;
        stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (stream_ < 0 || decoder == nullptr) {
            throw MediaError("no sound to decode in " + path);
        }
        codec_ = avcodec_alloc_context3(decoder);
        if (codec_ == nullptr ||
            avcodec_parameters_to_context(codec_, format_->streams[stream_]->codecpar) < 0 ||
            avcodec_open2(codec_, decoder, nullptr) < 0) {
            throw MediaError("cannot start the sound decoder for " + path);
        }
        // Some streams give only a channel count. The resampler needs to know which channel is
        // which, so the usual layout for that count is taken, such as left and right for two.
        if (codec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            const int channels = codec_->ch_layout.nb_channels;
            av_channel_layout_uninit(&codec_->ch_layout);
            av_channel_layout_default(&codec_->ch_layout, channels);
        }
        OpenResampler();
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        if (packet_ == nullptr || frame_ == nullptr) {
            throw MediaError("out of memory");
        }
        // The container's duration is in units of 1/AV_TIME_BASE second: 2500000 becomes 2.5. An
        // unknown duration leaves 0.
        if (format_->duration > 0) {
            duration_ = static_cast<double>(format_->duration) / AV_TIME_BASE;
        }
    } catch (...) {
        Release();
        throw;
    }
}

AvAudioDecoder::~AvAudioDecoder() { Release(); }

// Each of these calls accepts a pointer that is still null and resets it to null, so this works
// after a partly finished constructor.
void AvAudioDecoder::Release() noexcept {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    swr_free(&resampler_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
}

// Also called after a seek: a fresh resampler holds no samples from the old position.
void AvAudioDecoder::OpenResampler() {
    swr_free(&resampler_);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_S16, SampleRate, &codec_->ch_layout,
                            codec_->sample_fmt, codec_->sample_rate, 0, nullptr) < 0 ||
        swr_init(resampler_) < 0) {
        throw MediaError("cannot convert this sound to 44100 Hz stereo");
    }
}

void AvAudioDecoder::Convert(const AVFrame* frame) {
    // An upper bound that counts samples the resampler still holds, so the block below is large
    // enough. A null frame means no new input and only empties that remainder.
    const int capacity = swr_get_out_samples(resampler_, frame ? frame->nb_samples : 0);
    if (capacity <= 0) {
        return;
    }
    std::vector<std::int16_t> block(static_cast<std::size_t>(capacity) * 2);
    auto* out = reinterpret_cast<std::uint8_t*>(block.data());
    const int converted = swr_convert(resampler_, &out, capacity,
                                      frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr,
                                      frame ? frame->nb_samples : 0);
    if (converted <= 0) {
        return;
    }
    auto begin = block.begin();
    auto end = block.begin() + static_cast<std::ptrdiff_t>(converted) * 2;
    // A drop can span several batches: with 1500 to drop and 1024 converted, this whole batch goes
    // and 476 remain for the next.
    const std::int64_t drop = std::min<std::int64_t>(dropFrames_, converted);
    dropFrames_ -= drop;
    begin += static_cast<std::ptrdiff_t>(drop) * 2;
    pending_.insert(pending_.end(), begin, end);
}

// True means that the state moved on, not that samples were added: the call that reaches the end
// still answers true, and the next one false.
bool AvAudioDecoder::Pull() {
    while (!ended_) {
        const int received = avcodec_receive_frame(codec_, frame_);
        if (received == 0) {
            if (seekTarget_ >= 0) {
                // The demuxer lands on or before the target: drop the frames before it.
                const std::int64_t pts = frame_->best_effort_timestamp;
                if (pts != AV_NOPTS_VALUE) {
                    const std::int64_t at =
                        av_rescale_q(pts, format_->streams[stream_]->time_base, AVRational{1, SampleRate});
                    // Both are in output frames: a target of 44100 and a frame starting at 43000
                    // drop 1100. A frame that starts after the target drops none.
                    dropFrames_ = std::max<std::int64_t>(0, seekTarget_ - at);
                }
                // Only the first frame after a seek is measured. Without a timestamp, nothing is
                // dropped.
                seekTarget_ = -1;
            }
            Convert(frame_);
            av_frame_unref(frame_);
            return true;
        }
        if (received == AVERROR_EOF) {
            Convert(nullptr);  // what the resampler still holds
            ended_ = true;
            return true;
        }
        if (received != AVERROR(EAGAIN)) {
            throw MediaError("the sound cannot be decoded");
        }
        if (draining_) {
            ended_ = true;
            return true;
        }
        const int read = av_read_frame(format_, packet_);
        if (read < 0) {
            // A null packet tells the codec that input is over, so it hands out the frames it kept
            // back and then reports the end. Any failed read is taken as the end of input.
            avcodec_send_packet(codec_, nullptr);
            draining_ = true;
            continue;
        }
        if (packet_->stream_index == stream_) {
            avcodec_send_packet(codec_, packet_);
        }
        // The packet is reused, so its data is released even when it belongs to another stream.
        av_packet_unref(packet_);
    }
    return false;
}

bool AvAudioDecoder::Decode(std::vector<std::int16_t>& out, std::int64_t maxFrames) {
    // A batch may add nothing, as when all of it is dropped, so the count is tested again after
    // each one.
    while (static_cast<std::int64_t>((pending_.size() - pendingRead_) / 2) < maxFrames && Pull()) {
    }
    const std::size_t available = (pending_.size() - pendingRead_) / 2;
    const auto frames = static_cast<std::size_t>(std::min<std::int64_t>(maxFrames, static_cast<std::int64_t>(available)));
    const auto first = pending_.begin() + static_cast<std::ptrdiff_t>(pendingRead_);
    out.insert(out.end(), first, first + static_cast<std::ptrdiff_t>(frames * 2));
    // Reading moves an offset, counted in samples and not frames, instead of erasing from the
    // front; the storage is reset once everything is read.
    pendingRead_ += frames * 2;
    if (pendingRead_ == pending_.size()) {
        pending_.clear();
        pendingRead_ = 0;
    }
    // False can come with the last frames, so the caller must use what was appended before it
    // stops.
    return !(ended_ && pending_.empty());
}

void AvAudioDecoder::SeekToFrame(std::int64_t frame) {
    frame = std::max<std::int64_t>(0, frame);
    // The demuxer seeks in the stream's own units: with a time base of 1/1000, frame 44100 becomes
    // 1000.
    const std::int64_t ts = av_rescale_q(frame, AVRational{1, SampleRate}, format_->streams[stream_]->time_base);
    av_seek_frame(format_, stream_, ts, AVSEEK_FLAG_BACKWARD);
    // Drops frames from the old position and also lets a codec that was already drained take
    // packets again.
    avcodec_flush_buffers(codec_);
    OpenResampler();
    pending_.clear();
    pendingRead_ = 0;
    seekTarget_ = frame;
    dropFrames_ = 0;
    draining_ = false;
    ended_ = false;
}

}  // namespace platform
