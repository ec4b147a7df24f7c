#pragma once

namespace platform {

// The stand-ins report what fails themselves; the libraries' own log lines only add noise.
void QuietFfmpegLog();

}  // namespace platform
