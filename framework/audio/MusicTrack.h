#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/audio/MediaArtist.h"
#include "framework/audio/MediaGenre.h"
#include "framework/base/Event.h"

namespace platform {
class AvPlayer;
class AvPlayerItem;
}  // namespace platform

namespace fw {

class MediaAlbum;

// One piece of music streamed through the platform player: a song file of the title (from the
// content pipeline) or an item of the music library (which gets its player at its first start).
class MusicTrack {
public:
    // The song reader's form: a bundle-relative path (refused when it leaves the bundle) and a length.
    MusicTrack(const std::string& bundlePath, std::int32_t lengthMs);
    // A file path as given.
    explicit MusicTrack(const std::string& path);
    // A library song: its player is made from the asset path at its first start.
    MusicTrack(std::shared_ptr<MediaAlbum> album, MediaArtist artist, MediaGenre genre, std::string title,
               std::int64_t durationTicks, std::string assetPath);
    ~MusicTrack();
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;

    static std::shared_ptr<MusicTrack> FromUri(const std::string& name, const std::string* uri);

    // The library title, else the file name without directory and extension.
    std::string Name() const;
    std::int64_t Duration() const noexcept;
    // Held weakly: the album holds its songs.
    std::shared_ptr<MediaAlbum> Album() const noexcept { return album_.lock(); }
    const MediaArtist& Artist() const noexcept { return artist_; }
    const MediaGenre& Genre() const noexcept { return genre_; }
    std::int32_t PlayCount() const noexcept { return playCount_; }
    bool IsProtected() const noexcept { return false; }
    bool IsRated() const noexcept { return false; }
    std::int32_t Rating() const noexcept { return 0; }
    std::int32_t TrackNumber() const noexcept { return 0; }
    bool IsDisposed() const noexcept { return disposed_; }

    float Volume() const noexcept;
    void SetVolume(float value);
    // Ticks of 100 ns; zero without a player.
    std::int64_t Position() const;
    // Seeks with millisecond precision.
    void SetPosition(std::int64_t ticks);

    // Starts from the given position in whole seconds, or from the beginning.
    void Play(std::optional<std::int64_t> startTicks = std::nullopt);
    void Resume();
    void Pause();
    void Stop();

    // Raised when this song's own item has played to its end.
    Event<MusicTrack*>& Completed() noexcept { return completed_; }
    // Attaches the handler only when none is attached yet.
    void SetCompletionHandler(std::function<void(MusicTrack*)> handler);

    // Equal names make equal songs (ordinal comparison); the hash follows the name.
    bool operator==(const MusicTrack& other) const { return Name() == other.Name(); }
    std::size_t GetHashCode() const { return std::hash<std::string>{}(Name()); }

    void Dispose();

    platform::AvPlayer* Player() const noexcept { return player_.get(); }

private:
    void CreatePlatformObjects(const std::string& path);
    void ReleasePlatformObjects() noexcept;

    std::string name_;
    Event<MusicTrack*> completed_;
    Subscription completionSubscription_;
    std::weak_ptr<MediaAlbum> album_;
    MediaArtist artist_;
    MediaGenre genre_;
    std::string libraryTitle_;
    bool fromLibrary_ = false;
    std::shared_ptr<platform::AvPlayerItem> playerItem_;
    std::shared_ptr<platform::AvPlayer> player_;
    std::string assetPath_;
    std::uint64_t completionObserver_ = 0;
    std::int32_t playCount_ = 0;
    std::int64_t fileDuration_ = 0;
    bool disposed_ = false;
    std::int64_t libraryDuration_ = 0;
    std::shared_ptr<MusicTrack*> alive_ = std::make_shared<MusicTrack*>(this);
};

}  // namespace fw
