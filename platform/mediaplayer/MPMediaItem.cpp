/*
 * Builds a song's description from its media file. FromFile opens the container, requires a sound
 * stream, and collects tags through Tag, then the length and the first embedded picture. What it
 * keeps is copied out before the container is closed.
 */
#include "platform/mediaplayer/MPMediaItem.h"

#include <cstdlib>
#include <filesystem>

#include "platform/avfoundation/MediaInput.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace platform {
namespace {

std::optional<std::string> Tag(const AVFormatContext* format, const char* key) {
    // With no flags the key must match whole, but letter case does not matter.
    const AVDictionaryEntry* entry = av_dict_get(format->metadata, key, nullptr, 0);
    if (entry == nullptr) {
        // Some containers keep their tags on the sound stream.
        for (unsigned i = 0; i < format->nb_streams && entry == nullptr; ++i) {
            entry = av_dict_get(format->streams[i]->metadata, key, nullptr, 0);
        }
    }
    // An empty tag counts as absent, so an empty title also falls back to the file name.
    if (entry == nullptr || entry->value == nullptr || entry->value[0] == '\0') {
        return std::nullopt;
    }
    return std::string(entry->value);
}

}  // namespace

std::optional<MPMediaItem> MPMediaItem::FromFile(const std::string& path) {
    AVFormatContext* format = nullptr;
    if (OpenMediaInput(&format, path) < 0) {
        return std::nullopt;
    }
    std::optional<MPMediaItem> result;
    if (avformat_find_stream_info(format, nullptr) >= 0 &&
        av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0) {
        MPMediaItem item;
        // Untagged files are common in a music folder: their file name serves as their title.
        item.title = Tag(format, "title");
        if (!item.title) {
            item.title = std::filesystem::path(path).stem().string();
        }
        item.artist = Tag(format, "artist");
        item.albumArtist = Tag(format, "album_artist");
        item.albumTitle = Tag(format, "album");
        item.genre = Tag(format, "genre");
        if (const auto track = Tag(format, "track")) {
            // Reads the leading digits only: "3/12" gives 3, and text without a leading number
            // gives 0.
            item.trackNumber = std::atoi(track->c_str());
        }
        item.assetPath = path;
        // The length is in microseconds, so 180,500,000 becomes 180.5 seconds; an unknown length
        // is not positive and stays absent.
        if (format->duration > 0) {
            item.playbackDuration = static_cast<double>(format->duration) / AV_TIME_BASE;
        }
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVStream* stream = format->streams[i];
            // Cover art appears as a stream of its own that carries one ready packet. The bytes
            // are copied because the packet belongs to the container closed below.
            if ((stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0 && stream->attached_pic.size > 0) {
                const AVPacket& pic = stream->attached_pic;
                item.artwork = std::make_shared<MPMediaItemArtwork>(
                    std::vector<std::uint8_t>(pic.data, pic.data + pic.size), stream->codecpar->width,
                    stream->codecpar->height);
                break;
            }
        }
        result = std::move(item);
    }
    avformat_close_input(&format);
    return result;
}

}  // namespace platform
