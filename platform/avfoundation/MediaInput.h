#pragma once

#include <string>

struct AVFormatContext;

namespace platform {

// The containers songs and videos may come in, as FFmpeg names its demuxers: the music library's
// formats (MP3, MP4/M4A, AAC, FLAC, Ogg with Vorbis or Opus, WAV, WMA, AIFF, Matroska) and the
// videos' (MP4/QuickTime, Matroska/WebM, AVI), whose soundtracks are read as songs.
inline constexpr const char* MediaContainerList = "mp3,mov,aac,flac,ogg,wav,asf,aiff,matroska,avi";

// Opens a local media file for reading. Files come from the user's music folder and from content,
// so FFmpeg is held to the listed containers and to plain files: a file named like a song cannot
// make it read as a playlist, follow a URL or open other files, and FFmpeg's allocations are
// bounded (ConfigureFfmpeg). Answers avformat_open_input's
// result; *format stays null on failure.
int OpenMediaInput(AVFormatContext** format, const std::string& path);

}  // namespace platform
