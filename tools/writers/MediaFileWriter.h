#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace testsupport {

// Writes small media files with FFmpeg's own encoders and muxers, for the media stand-ins' tests:
// a song of a sine tone (the container from the extension: .wav as 16-bit PCM, .flac), with tags
// and, optionally, an embedded cover picture of one colour.
class MediaFileWriter {
public:
    struct Song {
        double seconds = 1.0;
        std::int32_t sampleRate = 44100;
        std::int32_t channels = 2;
        double amplitude = 0.25;
        std::map<std::string, std::string> tags;  // title, artist, album_artist, album, genre
        std::int32_t coverWidth = 0;              // 0: no cover
        std::int32_t coverHeight = 0;
        std::uint32_t coverRgb = 0x3366CC;
    };

    struct Video {
        double seconds = 0.5;
        std::int32_t fps = 10;
        std::int32_t width = 64;
        std::int32_t height = 48;
        bool withSound = true;
        // Every picture's top half red and its bottom half blue, instead of moving grey bars.
        bool redOverBlue = false;
    };

    // Throws std::runtime_error when FFmpeg refuses.
    static void WriteSong(const std::string& path, const Song& song);
    // A Matroska file of MPEG-4 pictures (moving colour bars) and a 16-bit PCM tone.
    static void WriteVideo(const std::string& path, const Video& video);
};

}  // namespace testsupport
