/*
 * Opens a file through FFmpeg after the process-wide setup, with demuxers and protocols narrowed
 * by options, and hands the open context to the caller, who must close it.
 */
#include "platform/avfoundation/MediaInput.h"

#include "platform/avfoundation/FfmpegSetup.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

namespace platform {

int OpenMediaInput(AVFormatContext** format, const std::string& path) {
    ConfigureFfmpeg();
    *format = nullptr;
    AVFormatContext* context = avformat_alloc_context();
    if (context == nullptr) {
        return AVERROR(ENOMEM);
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", MediaContainerList, 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // On failure avformat_open_input frees the context itself.
    const int result = avformat_open_input(&context, path.c_str(), nullptr, &options);
    // avformat_open_input leaves the options it did not use in the dictionary, so it is freed on
    // success and failure alike.
    av_dict_free(&options);
    if (result >= 0) {
        *format = context;
    }
    return result;
}

}  // namespace platform
