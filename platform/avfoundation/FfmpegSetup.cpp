/*
 * Applies FFmpeg's process-wide log level and allocation limit once; concurrent first callers wait
 * until both are set.
 */
#include "platform/avfoundation/FfmpegSetup.h"

#include <mutex>

extern "C" {
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace platform {

void ConfigureFfmpeg() {
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_FATAL);
        av_max_alloc(FfmpegAllocationLimit);
    });
}

}  // namespace platform
