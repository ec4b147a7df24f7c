/*
 * Finds the user's music folder and turns its files into sorted albums. AlbumsQuery asks
 * MusicFolder for the root, which may consult FolderNamedIn, then collects candidates by
 * extension, reads each with MPMediaItem::FromFile and groups them by album title. Files that turn
 * out to hold no sound drop out at the reading step.
 */
#include "platform/mediaplayer/MPMediaQuery.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string_view>

namespace platform {
namespace {

bool IsMusicFile(const std::filesystem::path& path) {
    static const std::set<std::string> extensions{".mp3", ".m4a", ".aac", ".flac", ".ogg", ".oga",
                                                  ".opus", ".wav", ".wma", ".aif", ".aiff", ".mka"};
    std::string extension = path.extension().string();
    // Lower-casing lets ".MP3" match; the unsigned char parameter keeps bytes above 127 valid for
    // tolower.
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
    const std::string homeFolder = home != nullptr ? home : "";
    namespace fs = std::filesystem;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules ask.
    const fs::path configFolder =
        config != nullptr && config[0] == '/' ? fs::path(config) : fs::path(homeFolder) / ".config";
    if (auto named = FolderNamedIn((configFolder / "user-dirs.dirs").string(), "XDG_MUSIC_DIR", homeFolder)) {
        return *named;
    }
    return (fs::path(homeFolder) / "Music").string();
}

std::optional<std::string> MPMediaQuery::FolderNamedIn(const std::string& userDirsFile, const std::string& key,
                                                      const std::string& home) {
    std::ifstream file(userDirsFile);
    std::optional<std::string> found;
    std::string line;
    for (std::size_t lines = 0; lines < MaxUserDirsLines && std::getline(file, line); ++lines) {
        // KEY="$HOME/relative" or KEY="/absolute"; comments and other forms are not for us.
        std::string_view rest(line);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
            rest.remove_prefix(1);
        }
        // Requiring =" right after the key rejects longer names that merely begin with it, and a
        // comment line fails on its leading '#'.
        if (!rest.starts_with(key) || !rest.substr(key.size()).starts_with("=\"")) {
            continue;
        }
        rest.remove_prefix(key.size() + 2);
        std::string value;
        bool closed = false;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] == '\\' && i + 1 < rest.size()) {
                // A backslash makes the next character literal, so an escaped quote does not end
                // the value.
                value += rest[++i];
            } else if (rest[i] == '"') {
                closed = true;
                break;
            } else {
                value += rest[i];
            }
        }
        if (!closed) {
            continue;
        }
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            if (home.empty()) {
                continue;
            }
            // Dropping the five characters of $HOME keeps the slash: "$HOME/Tunes" with home
            // "/home/user" becomes "/home/user/Tunes", and "$HOME" alone becomes home itself.
            found = home + value.substr(5);
        } else if (value.starts_with("/")) {
            found = value;
        }
        // The last valid line wins, as when the file is read by a shell.
    }
    return found;
}

std::vector<MPMediaItemCollection> MPMediaQuery::AlbumsQuery() {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code error;
    const fs::path root = MusicFolder();
    if (fs::is_directory(root, error)) {
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
        // An error while walking ends the scan without throwing, and the files found so far are
        // kept.
        for (; !error && it != fs::recursive_directory_iterator() && files.size() < MaxFiles; it.increment(error)) {
            // Entries directly in the root have depth 0, so a folder at depth 8 is seen but not
            // entered. This must be set before the increment that would descend.
            if (it.depth() >= static_cast<int>(MaxDepth)) {
                it.disable_recursion_pending();
            }
            if (it->is_regular_file(error) && IsMusicFile(it->path())) {
                files.push_back(it->path());
            }
        }
    }
    // Directory order is unspecified. Sorting by path fixes it, and the stable sort by track below
    // keeps this order among equal track numbers.
    std::sort(files.begin(), files.end());
    std::map<std::string, MPMediaItemCollection> albums;
    for (const fs::path& file : files) {
        if (auto item = MPMediaItem::FromFile(file.string())) {
            // Songs without an album tag share one collection. An album is created only together
            // with its first song, so RepresentativeItem has an item to return.
            albums[item->albumTitle.value_or(std::string())].items.push_back(std::move(*item));
        }
    }
    std::vector<MPMediaItemCollection> collections;
    for (auto& [title, album] : albums) {
        // Songs without a track number carry 0 and come first.
        std::stable_sort(album.items.begin(), album.items.end(),
                         [](const MPMediaItem& a, const MPMediaItem& b) { return a.trackNumber < b.trackNumber; });
        collections.push_back(std::move(album));
    }
    return collections;
}

}  // namespace platform
