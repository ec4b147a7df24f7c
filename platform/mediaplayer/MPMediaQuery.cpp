#include "platform/mediaplayer/MPMediaQuery.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace platform {
namespace {

bool IsMusicFile(const std::filesystem::path& path) {
    static const std::set<std::string> extensions{".mp3", ".m4a", ".aac", ".flac", ".ogg", ".oga",
                                                  ".opus", ".wav", ".wma", ".aif", ".aiff", ".mka"};
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extensions.contains(extension);
}

}  // namespace

std::string MPMediaQuery::MusicFolder() {
    if (const char* music = std::getenv("XDG_MUSIC_DIR"); music != nullptr && music[0] != '\0') {
        return music;
    }
    const char* home = std::getenv("HOME");
    return (std::filesystem::path(home != nullptr ? home : "") / "Music").string();
}

std::vector<MPMediaItemCollection> MPMediaQuery::AlbumsQuery() {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code error;
    const fs::path root = MusicFolder();
    if (fs::is_directory(root, error)) {
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
        for (; !error && it != fs::recursive_directory_iterator() && files.size() < MaxFiles; it.increment(error)) {
            if (it.depth() >= static_cast<int>(MaxDepth)) {
                it.disable_recursion_pending();
            }
            if (it->is_regular_file(error) && IsMusicFile(it->path())) {
                files.push_back(it->path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    std::map<std::string, MPMediaItemCollection> albums;
    for (const fs::path& file : files) {
        if (auto item = MPMediaItem::FromFile(file.string())) {
            albums[item->albumTitle.value_or(std::string())].items.push_back(std::move(*item));
        }
    }
    std::vector<MPMediaItemCollection> collections;
    for (auto& [title, album] : albums) {
        std::stable_sort(album.items.begin(), album.items.end(),
                         [](const MPMediaItem& a, const MPMediaItem& b) { return a.trackNumber < b.trackNumber; });
        collections.push_back(std::move(album));
    }
    return collections;
}

}  // namespace platform
