/*
 * Lowers FFmpeg's process-wide log level to fatal once, however many callers ask.
 */
#include "platform/avfoundation/FfmpegLog.h"

#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace platform {

void QuietFfmpegLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

}  // namespace platform
